/*
 * Checks the arithmetic of the preview size and of its two guide lines on plain numbers, with no
 * window involved. The sizes show how a picture is scaled into 800 x 400, the lines how a front
 * width becomes two canvas positions. Fractions are cut toward zero, which the rows near a whole
 * number or below zero pin down.
 */
#include "previewgeometry.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct SizeCase {
    int width, height;
    int sw, sh;
    const char* why;
};

TEST(PreviewGeometry, FitsTheBoxWithTruncatedSides)
{
    // 194 x 97 is exactly 2 to 1, so the scale is 400 / 97; in floating point both products end
    // just under 800 and 400 and are cut to 799 and 399.
    const SizeCase cases[] = {
        {765, 255, 800, 266, "the largest accepted picture"},
        {200, 100, 800, 400, "exactly twice as wide as high takes the height branch"},
        {97, 40, 799, 329, "800/97*97 falls just below 800"},
        {194, 97, 799, 399, "both sides fall just below"},
        {511, 255, 800, 399, ""},
        {100, 255, 156, 400, ""},
        {1, 255, 1, 400, ""},
        {765, 1, 800, 1, ""},
        {300, 100, 800, 266, ""},
        {1, 1, 400, 400, ""},
    };
    for (const SizeCase& c : cases) {
        const cubrelwengui::previewsize size = cubrelwengui::previewgeometry(c.width, c.height);
        EXPECT_EQ(size.sw, c.sw) << c.width << "x" << c.height << " " << c.why;
        EXPECT_EQ(size.sh, c.sh) << c.width << "x" << c.height << " " << c.why;
    }
}

struct LineCase {
    std::int64_t w1;
    long long blue, green;
    const char* why;
};

TEST(PreviewGeometry, GuideLinesOnA300By100Picture)
{
    const LineCase cases[] = {
        {100, 265, 532, ""},
        {0, -1, 799, "the blue line lies off the left edge"},
        {300, 799, -1, ""},
        {150, 399, 399, "both lines meet"},
        {-10, -27, 825, ""},
        {350, 932, -134, "-133.33 truncates toward zero to -133"},
    };
    for (const LineCase& c : cases) {
        const cubrelwengui::guidelines lines = cubrelwengui::guidelinepositions(c.w1, 300, 800);
        EXPECT_EQ(lines.w1p, c.blue) << "w1 = " << c.w1 << " " << c.why;
        EXPECT_EQ(lines.w2p, c.green) << "w1 = " << c.w1 << " " << c.why;
    }
}

TEST(PreviewGeometry, HugeFrontWidthsStayFarOffTheCanvas)
{
    const std::int64_t extremes[] = {std::numeric_limits<std::int64_t>::max(),
                                     std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t w1 : extremes) {
        // 1 minus the smallest 64-bit number does not fit in 64 bits, so a difference taken in
        // std::int64_t would overflow here.
        const cubrelwengui::guidelines lines = cubrelwengui::guidelinepositions(w1, 1, 800);
        EXPECT_GT(lines.w1p > 0 ? lines.w1p : -lines.w1p, 1000000);
        EXPECT_GT(lines.w2p > 0 ? lines.w2p : -lines.w2p, 1000000);
        EXPECT_NE(lines.w1p > 0, lines.w2p > 0);
    }
}

} // namespace
