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
#include <string>

namespace {

// A failure is reported on one line: a Tcl message may span several.
void report(std::string message)
{
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << "cubrelwengui: " << message << std::endl;
}

} // namespace

int main(int /*argc*/, char** argv)
{
    cubrelwengui::makedpiaware();
    cubrelwengui::guistate state;
    Tcl_Interp* interp = nullptr;
    try {
        interp = cubrelwengui::starttk(argv[0], "cubrelwengui");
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
