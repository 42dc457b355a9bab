// Whole numbers typed into the window's fields.
#pragma once

#include <cstdint>
#include <string_view>

namespace cubrelwengui {

// White space at both ends, an optional "+" or "-", then one or more ASCII
// digits. Any number of digits is accepted: a value beyond the 64-bit range
// saturates to its ends, which every caller treats alike. Other text fails
// with std::invalid_argument.
std::int64_t readwholenumber(std::string_view text);

} // namespace cubrelwengui
