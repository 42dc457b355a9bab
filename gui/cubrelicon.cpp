/*
 * Joins the icon's Base64 lines, reserving 65 bytes for each: 64 characters plus line feed.
 */
#include "cubrelicon.hpp"

namespace cubrelwengui {

std::string geticondata()
{
    std::string text;
    text.reserve(icondata.size() * 65);
    for (const char* line : icondata) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace cubrelwengui
