// The window's message boxes. They have no parent and no default button.
#pragma once

#include <tcl.h>

#include <string>

namespace cubrelwengui {

// An information box with one OK button; errors too are shown this way.
void showinfo(Tcl_Interp* interp, const std::string& title, const std::string& message);

// A question with Yes, No and Cancel: "yes", "no" or "cancel".
std::string askyesnocancel(Tcl_Interp* interp, const std::string& title,
                           const std::string& message);

} // namespace cubrelwengui
