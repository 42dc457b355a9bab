#include "wholenumber.hpp"

#include <limits>
#include <stdexcept>
#include <string>

namespace cubrelwengui {

namespace {

bool isspace_ascii(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::int64_t readwholenumber(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isspace_ascii(text[begin]))
        ++begin;
    while (end > begin && isspace_ascii(text[end - 1]))
        --end;
    std::string_view digits = text.substr(begin, end - begin);

    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        throw std::invalid_argument("not a whole number: \"" + std::string(text) + "\"");

    // Accumulate toward the sign's end of the range, so that the smallest
    // value, which has no positive twin, is reached exactly.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    bool saturated = false;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("not a whole number: \"" + std::string(text) + "\"");
        if (saturated)
            continue;
        const int digit = c - '0';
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
