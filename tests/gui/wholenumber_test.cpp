#include "wholenumber.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t highest = std::numeric_limits<std::int64_t>::max();

struct NumberCase {
    const char* text;
    std::int64_t value;
};

TEST(WholeNumber, Reads)
{
    const NumberCase cases[] = {
        {"0", 0},
        {"255", 255},
        {" 12 ", 12},
        {"\t12\r\n", 12},
        {"+12", 12},
        {"-3", -3},
        {"-0", 0},
        {"007", 7},
        {"9223372036854775807", highest},
        {"9223372036854775808", highest},
        {"99999999999999999999", highest},
        {"-9223372036854775808", lowest},
        {"-9223372036854775809", lowest},
        {"-99999999999999999999", lowest},
        {"123456789012345678901234567890", highest},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(cubrelwengui::readwholenumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(WholeNumber, RefusesOtherText)
{
    const char* const cases[] = {
        "", " ", "+", "-", "12px", "1.5", "0x10", "1 2", "+-1", "- 1", "1_000", "1,000",
        "١٢", "12\xef\xbc\x91", "\xc2\xa0" "12",
    };
    for (const char* text : cases)
        EXPECT_THROW(cubrelwengui::readwholenumber(text), std::invalid_argument) << '"' << text << '"';
}

} // namespace
