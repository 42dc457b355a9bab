// Whole numbers typed into the window's fields.
#pragma once

#include <cstdint>
#include <string_view>

namespace cubrelwengui {

// UTF-8 text: white space at both ends (any Unicode white space, such as the
// ideographic space an input method types), an optional "+" or "-", then one
// or more decimal digits of any script (Unicode's Nd, full-width digits
// included), each with its value. Any number of digits is accepted: a value
// beyond the 64-bit range saturates to its ends, which every caller treats
// alike. Other text (group separators, fractions, other numerals) fails with
// std::invalid_argument.
std::int64_t readwholenumber(std::string_view text);

} // namespace cubrelwengui
