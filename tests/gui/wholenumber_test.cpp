/*
 * Checks how text becomes a signed 64-bit integer: which texts are accepted and with what value,
 * and which are refused. The helper read turns the refusal, an exception, into an empty optional,
 * so tables and loops can compare a single value. Two tables cover whole texts, among them signs,
 * white space, digits of many scripts and malformed UTF-8. The last test builds single characters
 * with utf8 and walks through the code points below 0x20000, checking that digits come in complete
 * runs from 0 to 9. The tests share no mutable state.
 */
#include "wholenumber.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

// Encodes one code point by hand. It rejects nothing, so callers must leave out surrogates and
// values above 0x10FFFF themselves.
std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+0661 shifted right by 6 is 0x19, giving 0xD9; its low six bits are 0x21, giving 0xA1.
        // The shift binds tighter than the OR.
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+FF11 becomes EF BC 91: the top four bits are 0xF, followed by the groups 0x3C and
        // 0x11.
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // U+1D7CF becomes F0 9D 9F 8F: the lead byte carries the bits above 18, here zero, and
        // three groups of six follow.
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Only invalid_argument counts as a refusal; another exception escapes and fails the test.
std::optional<std::int64_t> read(const std::string& text)
{
    try {
        return cubrelwengui::readwholenumber(text);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

struct NumberCase {
    std::string text;
    std::int64_t value;
    const char* why;
};

TEST(WholeNumber, Reads)
{
    // Values out of range are clamped, not refused: 9223372036854775808 is one too many and yields
    // the maximum. Some literals are split because a hex escape would swallow the digits after it,
    // as in "\xc2\xa0" "12".
    const NumberCase cases[] = {
        {"0", 0, ""},
        {"255", 255, ""},
        {" 12 ", 12, ""},
        {"\t12\r\n", 12, ""},
        {"+12", 12, ""},
        {"-3", -3, ""},
        {"-0", 0, ""},
        {"007", 7, ""},
        {"9223372036854775807", highest, ""},
        {"9223372036854775808", highest, "saturates"},
        {"99999999999999999999", highest, "saturates"},
        {"-9223372036854775808", lowest, "the smallest value exactly"},
        {"-9223372036854775809", lowest, "saturates"},
        {"-99999999999999999999", lowest, "saturates"},
        {"123456789012345678901234567890", highest, "saturates"},
        {"\xef\xbc\x91\xef\xbc\x92", 12, "full-width digits"},
        {"12\xe3\x80\x80", 12, "an ideographic space after"},
        {"\xc2\xa0" "12\xc2\xa0", 12, "no-break spaces"},
        {"\xe2\x80\x83\xe2\x80\xaf-\xef\xbc\x93\xe2\x81\x9f\xe3\x80\x80", -3,
         "an em space, a narrow no-break space, a medium mathematical space"},
        {"\xd9\xa1\xd9\xa2", 12, "Arabic-Indic digits"},
        {"\xe0\xa5\xa7\xe0\xa5\xa8", 12, "Devanagari digits"},
        {"1\xd9\xa2\xef\xbc\x93", 123, "digits of several scripts together"},
        {"\xf0\x9d\x9f\x8f\xf0\x9d\x9f\xbf", 19, "mathematical bold one, monospace nine"},
        {"+\xef\xbc\x92\xef\xbc\x95\xef\xbc\x96", 256, ""},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(read(c.text), c.value) << '"' << c.text << "\" " << c.why;
}

TEST(WholeNumber, RefusesOtherText)
{
    // At least one digit is needed, a sign must stand directly before the digits, and nothing may
    // come between them. Digits of other scripts are accepted, but signs and separators of other
    // scripts are not.
    const char* const cases[] = {
        "", " ", "\xe3\x80\x80", "+", "-", "12px", "1.5", "0x10", "1 2", "+-1", "- 1", "1_000", "1,000",
        "\xef\xbc\x91,\xef\xbc\x90\xef\xbc\x90\xef\xbc\x90",  // full-width with a comma
        "\xd9\xa1\xd9\xac\xd9\xa0",                          // Arabic thousands separator
        "\xd9\xa1\xd9\xab\xd9\xa5",                          // Arabic decimal separator
        "\xc2\xbd",                                          // one half
        "\xc2\xb2",                                          // superscript two: no decimal digit
        "\xe2\x91\xa0",                                      // circled one
        "\xe2\x85\xab",                                      // Roman numeral twelve
        "\xe4\xb8\x80\xe4\xba\x8c",                          // CJK numerals one, two
        "\xef\xbc\x8b\xef\xbc\x91",                          // full-width plus sign
        "\xe2\x88\x92" "1",                                  // minus sign
        "\xe2\x80\x8b" "12",                                 // zero width space: no white space
        "\xef\xbb\xbf" "12",                                 // byte order mark
        "1\xe3\x80\x80" "2",                                 // white space inside
        "\xff" "12", "12\xc3", "\xc0\xb1", "\xed\xa0\x80",   // no UTF-8
        "\xf8\x88\x80\x80\x80",
    };
    for (const char* text : cases)
        EXPECT_EQ(read(text), std::nullopt) << '"' << text << '"';
}

TEST(WholeNumber, TakesEveryDecimalDigitOfUnicodeWithItsValue)
{
    // Digits come in runs of ten from a zero; Unicode 15.0 has 68 such runs,
    // all in the first two planes.
    std::size_t digits = 0;
    // The value of the code point before, or empty if that was no digit.
    std::optional<std::int64_t> previous;
    for (char32_t c = 0; c < 0x20000; ++c) {
        // Surrogates have no valid UTF-8 form. Skipping them leaves `previous` as it was.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::optional<std::int64_t> value = read(utf8(c));
        if (value) {
            ++digits;
            // A run starts after a non-digit or directly after a 9. U+1D7D7 reads as 9, so its
            // neighbour U+1D7D8 must read as 0 again.
            const bool startsrun = !previous || *previous == 9;
            EXPECT_EQ(*value, startsrun ? 0 : *previous + 1) << std::hex << "U+" << static_cast<std::uint32_t>(c);
        } else if (previous) {
            EXPECT_EQ(*previous, 9) << std::hex << "a run cut short before U+" << static_cast<std::uint32_t>(c);
        }
        previous = value;
    }
    // 68 runs of ten digits each.
    EXPECT_EQ(digits, 680u);

    struct digitcase {
        char32_t c;
        std::optional<std::int64_t> value;
    };
    // Spot checks with fixed values at the edges of runs and just outside them. They also reach
    // beyond the range of the loop above.
    const digitcase cases[] = {
        {0x2F, std::nullopt},  {0x30, 0},  {0x39, 9},  {0x3A, std::nullopt},
        {0xFF0F, std::nullopt}, {0xFF10, 0}, {0xFF19, 9}, {0xFF1A, std::nullopt},
        {0x11F50, 0}, {0x11F59, 9}, {0x1E4F0, 0}, {0x1E4F9, 9},  // new in Unicode 15.0
        {0x1D7CE, 0}, {0x1D7D8, 0}, {0x1D7FF, 9},  // five runs side by side
        {0x1FBF0, 0}, {0x1FBF9, 9}, {0x1FBFA, std::nullopt},
        {0x20000, std::nullopt}, {0xE0030, std::nullopt},  // a CJK ideograph, a tag digit
    };
    for (const digitcase& c : cases)
        EXPECT_EQ(read(utf8(c.c)), c.value) << std::hex << "U+" << static_cast<std::uint32_t>(c.c);
}

} // namespace
