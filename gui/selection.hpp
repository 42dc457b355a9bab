// Bringing a picture path into the path field by drop or by the open dialog.
#pragma once

#include "guistate.hpp"

#include <string>

namespace cubrelwengui {

// "<<Drop>>" on the path field, the preview frame and the preview canvas;
// `data` is the dropped text exactly as the drop layer delivers it, a Tcl
// list of paths of which the first is taken (on X11 with its letters beyond ASCII
// mended, see bytesasutf8).
void drop1(guistate& state, const std::string& data);

// "<Button-1>" on the "..." button: the open-file dialog.
void filedlg1(guistate& state);

} // namespace cubrelwengui
