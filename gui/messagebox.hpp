// The window's modal boxes: the message boxes and the open-file dialog. They
// have no parent and no default button. Each sets state.boxshown: it takes
// the mouse release of a button press that opened it.
#pragma once

#include "guistate.hpp"

#include <string>

namespace cubrelwengui {

// An information box with one OK button; errors too are shown this way.
void showinfo(guistate& state, const std::string& title, const std::string& message);

// A question with Yes, No and Cancel: "yes", "no" or "cancel".
std::string askyesnocancel(guistate& state, const std::string& title, const std::string& message);

// The open-file dialog with these file types (a Tcl list of {description
// pattern} lists), starting in `initialdir`: the chosen path, or "" when
// none was chosen.
std::string askopenfile(guistate& state, const std::string& filetypes, const std::string& initialdir);

} // namespace cubrelwengui
