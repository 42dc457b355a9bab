// UTF-8 text read character by character.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace cubrelwengui {

// The code points of `text`; no value when it is no well-formed UTF-8 (a
// stray or cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
std::optional<std::vector<char32_t>> codepoints(std::string_view text);

} // namespace cubrelwengui
