/*
 * Decodes UTF-8 strictly, one sequence per pass: the lead byte gives the length, the following
 * bytes add six bits each, and the finished value is checked before it is kept. The first fault
 * discards the whole result.
 */
#include "utf8text.hpp"

namespace cubrelwengui {

std::optional<std::vector<char32_t>> codepoints(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const std::size_t length =
            b < 0x80 ? 1 : b >= 0xF8 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > text.size())
            return std::nullopt;
        // The mask keeps the lead byte's payload: for E3 80 80 it is 0x0F, leaving 3, and the two
        // shifts below make U+3000.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = c << 6 | (next & 0x3F);
        }
        // Indexed by length. C0 80 decodes to 0, below the 0x80 that two bytes require, so it is
        // refused as overlong.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        points.push_back(c);
        i += length;
    }
    return points;
}

} // namespace cubrelwengui
