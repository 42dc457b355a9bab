#include "messagebox.hpp"

#include "tclbridge.hpp"

namespace cubrelwengui {

void showinfo(Tcl_Interp* interp, const std::string& title, const std::string& message)
{
    callcommand(interp, {"tk_messageBox", "-icon", "info", "-type", "ok", "-title", title,
                         "-message", message});
}

std::string askyesnocancel(Tcl_Interp* interp, const std::string& title,
                           const std::string& message)
{
    return callcommand(interp, {"tk_messageBox", "-icon", "question", "-type", "yesnocancel",
                                "-title", title, "-message", message});
}

} // namespace cubrelwengui
