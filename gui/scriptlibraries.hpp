// Where Tcl and Tk find their script libraries (init.tcl, tk.tcl, ...).
#pragma once

#include <tcl.h>

namespace cubrelwengui {

// Call before Tcl_Init and Tk_Init. On Windows the program is unpacked into
// any folder, so the libraries are taken from lib/tcl8.6 and lib/tk8.6 beside
// the executable, never from a path of the machine that built it, and a
// TCL_LIBRARY or TK_LIBRARY left by another Tcl is not followed. Elsewhere
// the installed Tcl and Tk know their own.
void locatescriptlibraries(Tcl_Interp* interp);

} // namespace cubrelwengui
