#include "widgets.hpp"

#include "tclbridge.hpp"

namespace cubrelwengui {

std::string entrytext(Tcl_Interp* interp, const std::string& entry)
{
    return callcommand(interp, {entry, "get"});
}

void settext(Tcl_Interp* interp, const std::string& entry, std::string_view text)
{
    callcommand(interp, {entry, "delete", "0", "end"});
    callcommand(interp, {entry, "insert", "0", std::string(text)});
}

void registerdrop(Tcl_Interp* interp, const std::string& widget)
{
    callcommand(interp, {"tkdnd::drop_target", "register", widget, "DND_Files"});
    // tkdnd puts the dropped data in place of %D as one list-quoted word.
    callcommand(interp, {"bind", widget, "<<Drop>>", "drop1 %D"});
}

} // namespace cubrelwengui
