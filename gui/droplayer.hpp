// The drop layer: widgets that take files dropped from the system's file
// manager. A drop on a registered widget fires "<<Drop>>" on it; in that
// event's binding `droppeddata` stands for the dropped paths as one Tcl list.
//
// On X11 the layer is tkdnd. tkdnd can't be built for Windows, so there the
// main window takes the shell's file drops itself and hands each one to the
// registered widget under the pointer.
#pragma once

#include <tcl.h>

#include <string>

namespace cubrelwengui {

// The percent code that a "<<Drop>>" binding script uses for the data.
extern const char* const droppeddata;

// Once, in an interpreter with Tk and its main window ".". Fails with a
// standard exception when the layer can't be had (tkdnd missing, say).
void loaddroplayer(Tcl_Interp* interp);

// Makes the existing widget `widget` a drop target for files.
void acceptdrops(Tcl_Interp* interp, const std::string& widget);

// The path of one dropped file as the layer delivered it, mended where the
// layer garbles it: tkdnd on X11 gives letters beyond ASCII one character
// per byte (see bytesasutf8).
std::string droppedfilepath(const std::string& delivered);

} // namespace cubrelwengui
