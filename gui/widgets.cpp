/*
 * Turns the handlers' few widget operations into Tcl commands, built as argument vectors.
 */
#include "widgets.hpp"

#include "droplayer.hpp"
#include "tclbridge.hpp"

namespace cubrelwengui {

std::string entrytext(Tcl_Interp* interp, const std::string& entry)
{
    return callcommand(interp, {entry, "get"});
}

void settext(Tcl_Interp* interp, const std::string& entry, std::string_view text)
{
    // The old text goes first, since inserting at 0 would otherwise put the new text in front of
    // it.
    callcommand(interp, {entry, "delete", "0", "end"});
    callcommand(interp, {entry, "insert", "0", std::string(text)});
}

void registerdrop(Tcl_Interp* interp, const std::string& widget)
{
    acceptdrops(interp, widget);
    callcommand(interp, {"bind", widget, "<<Drop>>", std::string("drop1 ") + droppeddata});
}

} // namespace cubrelwengui
