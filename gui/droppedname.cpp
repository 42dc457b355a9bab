/*
 * Folds a path's characters back into single bytes, and takes the result only if it differs from
 * the path and codepoints accepts it.
 */
#include "droppedname.hpp"

#include "utf8text.hpp"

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
            // C2 and C3 lead U+0080 to U+00FF, so the result fits a byte: C3 A9 gives C0 | 29 =
            // E9.
            bytes += static_cast<char>((b & 0x03) << 6 | (next & 0x3F));
        } else {
            return std::nullopt;
        }
    }
    return bytes;
}

} // namespace

std::string bytesasutf8(std::string_view path)
{
    const std::optional<std::string> bytes = charactersasbytes(path);
    // A correctly delivered "é" folds to a lone E9, which is not valid UTF-8, so that path stays
    // unchanged.
    if (bytes && *bytes != path && codepoints(*bytes).has_value())
        return *bytes;
    return std::string(path);
}

} // namespace cubrelwengui
