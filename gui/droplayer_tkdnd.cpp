#include "droplayer.hpp"

#include "droppedname.hpp"
#include "tclbridge.hpp"

namespace cubrelwengui {

// tkdnd puts the dropped data in place of %D as one list-quoted word.
const char* const droppeddata = "%D";

void loaddroplayer(Tcl_Interp* interp)
{
    callcommand(interp, {"package", "require", "tkdnd"});
}

void acceptdrops(Tcl_Interp* interp, const std::string& widget)
{
    callcommand(interp, {"tkdnd::drop_target", "register", widget, "DND_Files"});
}

std::string droppedfilepath(const std::string& delivered)
{
    return bytesasutf8(delivered);
}

} // namespace cubrelwengui
