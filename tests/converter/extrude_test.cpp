/*
 * Checks how a strip picture is cut into front, right and rear views and how these views are
 * extruded into grids of colour indexes. cutstrip resolves the columns; img3di, img3dj and img3dk
 * then take a view with the wanted xlen, ylen and zlen. Strip gives each pixel its own index, so a
 * cell's value tells which pixel it was read from. The later tests cover empty sizes, reads beyond
 * a view and the limit on cells.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using cubrelwen::grid;
using cubrelwen::rgba;
using fixtures::pixels;

// The ends of the range test the arithmetic on W - w1: 7 - int64max still fits in 64 bits, 7 -
// int64min does not.
constexpr std::int64_t int64min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64max = std::numeric_limits<std::int64_t>::max();

struct Span {
    std::size_t first, width; // first is only compared when width > 0
};

// Expected columns for one w1. With W = 7 and w1 = -3, [:-3] is columns 0 to 3, [-3:10] starts at
// 4 and clamps to 7, and [10:] is empty.
struct CutCase {
    std::int64_t w1;
    Span front, right, rear;
    const char* why;
};

// Picture 7 wide: the views are the column slices [:w1], [w1:W-w1] and [W-w1:].
const CutCase cutcases[] = {
    {2, {0, 2}, {2, 3}, {5, 2}, "the plain case"},
    {3, {0, 3}, {3, 1}, {4, 3}, "a right view of one column"},
    {4, {0, 4}, {0, 0}, {3, 4}, "2 w1 >= W: no right view"},
    {7, {0, 7}, {0, 0}, {0, 7}, "w1 = W"},
    {100, {0, 7}, {0, 0}, {0, 7}, "bounds beyond W clamp"},
    {int64max, {0, 7}, {0, 0}, {0, 7}, "the largest w1"},
    {0, {0, 0}, {0, 7}, {0, 0}, "no front or rear view"},
    {-1, {0, 6}, {6, 1}, {0, 0}, "a negative bound counts from the right"},
    {-3, {0, 4}, {4, 3}, {0, 0}, "negative, right view 3 wide"},
    {-6, {0, 1}, {1, 6}, {0, 0}, "negative, front view 1 wide"},
    {-7, {0, 0}, {0, 7}, {0, 0}, "w1 = -W"},
    {-8, {0, 0}, {0, 7}, {0, 0}, "below -W the bound clamps to 0"},
    {int64min, {0, 0}, {0, 7}, {0, 0}, "the smallest w1"},
};

void expectspan(const cubrelwen::view& v, Span s, const CutCase& c, const char* which)
{
    // The width is compared even for an empty view. The message carries w1 and the reason because
    // all cases run in one test.
    EXPECT_EQ(v.width, s.width) << which << " view, w1 = " << c.w1 << ": " << c.why;
    if (s.width > 0) {
        EXPECT_EQ(v.first, s.first) << which << " view, w1 = " << c.w1 << ": " << c.why;
    }
}

TEST(CutStrip, ResolvesBoundsAsSlices)
{
    const cubrelwen::picture pic = fixtures::topicture(pixels(7, 2));
    for (const CutCase& c : cutcases) {
        const cubrelwen::views v = cubrelwen::cutstrip(pic, c.w1);
        expectspan(v.front, c.front, c, "front");
        expectspan(v.right, c.right, c, "right");
        expectspan(v.rear, c.rear, c, "rear");
        // Cutting selects columns only, so even an empty view keeps the picture's two rows.
        EXPECT_EQ(v.front.rows(), 2u);
    }
}

// A 7 x 2 strip in which every pixel has its own colour: row y, column c is
// colour index 1 + 7y + c, since the table numbers them in row order.
struct Strip {
    cubrelwen::picture pic;
    cubrelwen::context ctx;
    Strip()
    {
        // Red rises by 30 a column and green by 90 a row, so the 14 colours all differ, from (0,
        // 0) to (180, 90). Column 3 gets alpha 10, to show that extrusion does not skip faint
        // pixels.
        pixels p(7, 2);
        for (std::size_t y = 0; y < 2; ++y)
            for (std::size_t c = 0; c < 7; ++c)
                p.at(y, c) = {static_cast<std::uint8_t>(c * 30), static_cast<std::uint8_t>(y * 90),
                              0, static_cast<std::uint8_t>(c == 3 ? 10 : 255)};
        pic = fixtures::topicture(p);
        ctx.table = cubrelwen::getpalette(pic);
    }
    static std::uint8_t index(std::size_t y, std::size_t column)
    {
        // Indexes start at 1: row 1, column 2 gives 1 + 7 + 2 = 10.
        return static_cast<std::uint8_t>(1 + 7 * y + column);
    }
};

TEST(Extrude, SevenWideStripWithFrontWidth2)
{
    const Strip s;
    // The views are columns 0-1, 2-4 and 5-6, so xlen is 2 and zlen, the right view's width, is 3.
    const cubrelwen::views v = cubrelwen::cutstrip(s.pic, 2);
    const grid front = cubrelwen::img3di(s.ctx, v.front, 2, 2, 3);
    const grid right = cubrelwen::img3dj(s.ctx, v.right, 2, 2, 3);
    const grid rear = cubrelwen::img3dk(s.ctx, v.rear, 2, 2, 3);
    for (const grid* g : {&front, &right, &rear}) {
        EXPECT_EQ(g->xlen, 2u);
        EXPECT_EQ(g->ylen, 2u);
        EXPECT_EQ(g->zlen, 3u);
        // ASSERT ends the test here, before the loops below read cells that a short grid would not
        // have.
        ASSERT_EQ(g->cells.size(), 12u);
    }
    // Front and rear repeat the same rows on each page z, while right changes with z and is
    // constant along x.
    for (std::size_t z = 0; z < 3; ++z)
        for (std::size_t y = 0; y < 2; ++y) {
            // Front mirrored: x = 0 is its rightmost column, picture column 1.
            EXPECT_EQ(front.at(z, y, 0), Strip::index(y, 1));
            EXPECT_EQ(front.at(z, y, 1), Strip::index(y, 0));
            // Right: picture column 2 + z on the whole row, the transparent column 3 included.
            EXPECT_EQ(right.at(z, y, 0), Strip::index(y, 2 + z));
            EXPECT_EQ(right.at(z, y, 1), Strip::index(y, 2 + z));
            // Rear unmirrored: picture columns 5 and 6.
            EXPECT_EQ(rear.at(z, y, 0), Strip::index(y, 5));
            EXPECT_EQ(rear.at(z, y, 1), Strip::index(y, 6));
        }
}

TEST(Extrude, MirroredRearViewGivesTheFrontGrid)
{
    const rgba a{255, 0, 0, 255}, b{0, 255, 0, 255}, c{0, 0, 255, 255}, t{0, 0, 0, 0};
    // With w1 = 3 the top row gives front "abc" and rear "cba"; mirroring the front makes it "cba"
    // as well. In the second row "t.a" mirrored likewise equals the rear's "a.t".
    const pixels p = fixtures::frommap({"abc..cba", "t.a..a.t"},
                                       {{'a', a}, {'b', b}, {'c', c}, {'t', t}, {'.', {9, 9, 9, 255}}});
    cubrelwen::picture pic = fixtures::topicture(p);
    cubrelwen::context ctx;
    ctx.table = cubrelwen::getpalette(pic);
    const cubrelwen::views v = cubrelwen::cutstrip(pic, 3);
    const grid front = cubrelwen::img3di(ctx, v.front, 3, 2, 2);
    const grid rear = cubrelwen::img3dk(ctx, v.rear, 3, 2, 2);
    EXPECT_EQ(front.cells, rear.cells);
}

TEST(Extrude, NoPixelIsReadWhenASizeIsZero)
{
    const Strip s;
    const cubrelwen::views v = cubrelwen::cutstrip(s.pic, 0); // front and rear without columns
    const grid front = cubrelwen::img3di(s.ctx, v.front, 0, 2, 7);
    // The lengths are kept as asked even though the grid has no cells.
    EXPECT_EQ(front.zlen, 7u);
    EXPECT_EQ(front.ylen, 2u);
    EXPECT_TRUE(front.cells.empty());
    EXPECT_TRUE(cubrelwen::img3dk(s.ctx, v.rear, 0, 2, 7).cells.empty());
    // No right view: every grid comes out without pages.
    const cubrelwen::views narrow = cubrelwen::cutstrip(s.pic, 4);
    EXPECT_EQ(cubrelwen::img3dj(s.ctx, narrow.right, 4, 2, 0).zlen, 0u);
    // An xlen of 4 lies beyond this view without columns, but with zlen 0 there is no cell to
    // fill, so nothing is read and nothing is thrown.
    EXPECT_EQ(cubrelwen::img3dk(s.ctx, narrow.right, 4, 2, 0).zlen, 0u);
    // The same with the sizes swapped: zlen 7 exceeds the empty front view, and xlen 0 leaves no
    // cell.
    EXPECT_TRUE(cubrelwen::img3dj(s.ctx, v.front, 0, 2, 7).cells.empty());
}

TEST(Extrude, ReadsBeyondTheViewFail)
{
    const Strip s;
    const cubrelwen::views v = cubrelwen::cutstrip(s.pic, 2);
    struct Case {
        // The three extruders share one signature, so a plain function pointer can select among
        // them.
        grid (*op)(const cubrelwen::context&, const cubrelwen::view&, std::size_t, std::size_t,
                   std::size_t);
        cubrelwen::view view;
        std::size_t xlen, ylen, zlen;
        const char* why;
    };
    // Front and rear views are read across xlen, the right view across zlen. In the first case w1
    // = -1 leaves 6, 1 and 0 columns, so even the first rear column is outside; the last case asks
    // for a third row of two.
    const Case cases[] = {
        {cubrelwen::img3dk, cubrelwen::cutstrip(s.pic, -1).rear, 6, 2, 1,
         "a rear view without columns, as a negative w1 leaves it"},
        {cubrelwen::img3dk, v.rear, 3, 2, 3, "a rear view narrower than xlen"},
        {cubrelwen::img3di, v.front, 3, 2, 3, "a front view narrower than xlen"},
        {cubrelwen::img3dj, v.right, 2, 2, 4, "a right view narrower than zlen"},
        {cubrelwen::img3di, v.front, 2, 3, 3, "more rows than the picture has"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.op(s.ctx, c.view, c.xlen, c.ylen, c.zlen), std::out_of_range) << c.why;
}

TEST(MakeGrid, RefusesMoreThan2To26Cells)
{
    // Needs a 64-bit size_t. The product of three such sizes is 2^120, which wraps to 0 and would
    // pass a check made after multiplying.
    const std::size_t huge = std::size_t{1} << 40;
    struct Case {
        std::size_t xlen, ylen, zlen;
        bool refused;
    };
    // 8192 x 8192 is exactly 2^26 and still allowed. 2049 x 128 x 256 is 67141632, only 32768
    // cells over the limit.
    const Case cases[] = {
        {8192, 8192, 1, false},
        {8192, 8192, 2, true},
        {2049, 128, 256, true},
        {huge, huge, huge, true}, // the product would wrap around
        {huge, huge, 0, false},   // no cell at all
    };
    for (const Case& c : cases) {
        if (c.refused) {
            EXPECT_THROW(cubrelwen::makegrid(c.xlen, c.ylen, c.zlen), std::length_error)
                << c.xlen << " x " << c.ylen << " x " << c.zlen;
        } else {
            const grid g = cubrelwen::makegrid(c.xlen, c.ylen, c.zlen);
            // For the case with zlen 0 the product on the right may wrap, but the final factor
            // makes it 0 all the same.
            EXPECT_EQ(g.cells.size(), c.xlen * c.ylen * c.zlen);
        }
    }
}

} // namespace
