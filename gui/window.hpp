// The main window: its module state, icon, title, size and widgets, each
// widget at its place with its options, bindings and drop registration.
#pragma once

#include "guistate.hpp"

#include <tcl.h>

namespace cubrelwengui {

// Start-up up to the event loop, in `interp`, which already has Tk and its
// main window ".": resets `state`, loads the drop layer, sets the icon, the title and
// the size, makes the handler commands and creates the widgets. The commands
// refer to `state`, so it must outlive them (or the interpreter). Fails with
// a standard exception at the first step that fails; the steps after it do
// not run.
void buildwindow(guistate& state, Tcl_Interp* interp);

} // namespace cubrelwengui
