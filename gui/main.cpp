// cubrelwengui: the window of "Three(front,right,rear) images to vox".
#include "dpiaware.hpp"
#include "guistate.hpp"
#include "tclbridge.hpp"
#include "window.hpp"

#include <tcl.h>
#include <tk.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

void check(Tcl_Interp* interp, int code)
{
    if (code != TCL_OK)
        throw std::runtime_error(Tcl_GetStringResult(interp));
}

// A failure is reported on one line: a Tcl message may span several.
void report(std::string message)
{
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << "cubrelwengui: " << message << std::endl;
}

} // namespace

int main(int /*argc*/, char** argv)
{
    Tcl_FindExecutable(argv[0]);
    cubrelwengui::makedpiaware();
    cubrelwengui::guistate state;
    Tcl_Interp* interp = Tcl_CreateInterp();
    try {
        // The tool takes no command-line options, so Tk is given none either.
        cubrelwengui::setvar(interp, "argv0", "cubrelwengui");
        cubrelwengui::setvar(interp, "argc", "0");
        cubrelwengui::setvar(interp, "argv", "");
        check(interp, Tcl_Init(interp));
        check(interp, Tk_Init(interp));
        cubrelwengui::buildwindow(state, interp);
    } catch (const std::exception& error) {
        report(error.what());
        return 1;
    } catch (...) {
        report("start-up failed");
        return 1;
    }
    // Returns when the main window has been destroyed.
    Tk_MainLoop();
    Tcl_DeleteInterp(interp);
    return 0;
}
