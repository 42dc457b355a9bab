// The main window: its module state, icon, title, size and widgets, each
// widget at its place with its options, bindings and drop registration.
#pragma once

#include "guistate.hpp"

#include <tcl.h>

#include <string>
#include <string_view>

namespace cubrelwengui {

// Start-up up to the event loop, in `interp`, which already has Tk and its
// main window ".": resets `state`, loads tkdnd, sets the icon, the title and
// the size, makes the handler commands and creates the widgets. The commands
// refer to `state`, so it must outlive them (or the interpreter). Fails with
// a standard exception at the first step that fails; the steps after it do
// not run.
void buildwindow(guistate& state, Tcl_Interp* interp);

// Replaces the whole text of the entry `entry` with `text`.
void settext(Tcl_Interp* interp, const std::string& entry, std::string_view text);

// Makes `widget` a drop target for files whose "<<Drop>>" runs drop1 with the
// dropped data as one word.
void registerdrop(Tcl_Interp* interp, const std::string& widget);

} // namespace cubrelwengui
