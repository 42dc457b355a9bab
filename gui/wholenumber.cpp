#include "wholenumber.hpp"

#include "utf8text.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace cubrelwengui {

namespace {

// The zero of every run of decimal digits (general category Nd) in Unicode
// 15.0. Each run is ten consecutive code points, zero to nine.
constexpr char32_t decimalzeros[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,
    0x0C66,  0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

// Unicode's White_Space property.
bool iswhitespace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// The digit's value, or -1 for a character that is no decimal digit.
int decimalvalue(char32_t c)
{
    const char32_t* after = std::upper_bound(std::begin(decimalzeros), std::end(decimalzeros), c);
    if (after == std::begin(decimalzeros))
        return -1;
    const char32_t zero = *(after - 1);
    return c - zero < 10 ? static_cast<int>(c - zero) : -1;
}

[[noreturn]] void notanumber(std::string_view text)
{
    throw std::invalid_argument("not a whole number: \"" + std::string(text) + "\"");
}

} // namespace

std::int64_t readwholenumber(std::string_view text)
{
    // Text that is no UTF-8 is no number either.
    const std::optional<std::vector<char32_t>> decoded = codepoints(text);
    if (!decoded)
        notanumber(text);
    const std::vector<char32_t>& points = *decoded;
    auto begin = points.begin();
    auto end = points.end();
    while (begin != end && iswhitespace(*begin))
        ++begin;
    while (end != begin && iswhitespace(*(end - 1)))
        --end;

    bool negative = false;
    if (begin != end && (*begin == U'+' || *begin == U'-')) {
        negative = *begin == U'-';
        ++begin;
    }
    if (begin == end)
        notanumber(text);

    // Accumulate toward the sign's end of the range, so that the smallest
    // value, which has no positive twin, is reached exactly.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool saturated = false;
    for (auto it = begin; it != end; ++it) {
        const int digit = decimalvalue(*it);
        if (digit < 0)
            notanumber(text);
        if (saturated)
            continue;
        if (negative) {
            if (value < (lowest + digit) / 10)
                saturated = true, value = lowest;
            else
                value = value * 10 - digit;
        } else {
            if (value > (highest - digit) / 10)
                saturated = true, value = highest;
            else
                value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace cubrelwengui
