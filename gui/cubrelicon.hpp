// The window icon, kept in the program as Base64 text.
#pragma once

#include <span>
#include <string>

namespace cubrelwengui {

// An ICO file with one 32-bit image, as Base64 (standard alphabet, "="
// padding) in lines of 64 characters, the last one possibly shorter. The lines
// are stored without their line feeds so that no literal grows huge.
extern const std::span<const char* const> icondata;

// The icon text with every line ended by a line feed.
std::string geticondata();

} // namespace cubrelwengui
