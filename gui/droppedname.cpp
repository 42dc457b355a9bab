#include "droppedname.hpp"

#include <optional>

namespace cubrelwengui {

namespace {

bool continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Each character of UTF-8 `text` as one byte; no value when a character
// lies beyond U+00FF.
std::optional<std::string> charactersasbytes(std::string_view text)
{
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            bytes += static_cast<char>(b);
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size() &&
                   continuation(static_cast<unsigned char>(text[i + 1]))) {
            const unsigned char next = static_cast<unsigned char>(text[++i]);
            bytes += static_cast<char>((b & 0x03) << 6 | (next & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

// Well-formed UTF-8: no overlong form, no surrogate, nothing beyond U+10FFFF.
bool validutf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        unsigned char low = 0x80;  // the range of the second byte
        unsigned char high = 0xBF;
        if (b < 0x80) {
            length = 1;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char c = static_cast<unsigned char>(text[i + k]);
            if (k == 1 ? (c < low || c > high) : !continuation(c))
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

std::string bytesasutf8(std::string_view path)
{
    const std::optional<std::string> bytes = charactersasbytes(path);
    if (bytes && *bytes != path && validutf8(*bytes))
        return *bytes;
    return std::string(path);
}

} // namespace cubrelwengui
