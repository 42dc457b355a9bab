// The window icon, from its Base64 text to the window manager.
#pragma once

#include "guistate.hpp"

#include <string>
#include <string_view>

namespace cubrelwengui {

// The bytes of the icon file in `text`, Base64 with its line feeds skipped.
// Fails with std::runtime_error when the text is no Base64.
std::string decodeicontext(std::string_view text);

// Decodes `text` as an icon file, makes it state.imgphotoicon and gives it to
// the window manager for the main window only (no -default).
void seticon(guistate& state, std::string_view text);

} // namespace cubrelwengui
