/*
 * Checks how three views, each a grid of colour indexes, are cut down to the cells solid in all of
 * them and how the borders get the side or rear colour. The first step combines front and right
 * view row by row, and the second takes that result and the rear view column by column. Rows and
 * columns are written as strings with one letter per cell, turned into grids and read back as
 * strings for comparison. The last tests chain both steps on one small model and pass sizes larger
 * than the grids.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using cubrelwen::grid;

// As border widths, these two catch arithmetic that overflows: int64min has no positive
// counterpart, and adding to int64max goes out of range.
constexpr std::int64_t int64min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64max = std::numeric_limits<std::int64_t>::max();

// Colour indexes: 1 front (opaque), 2 side (alpha 32, just solid),
// 3 empty (alpha 31, just not), 4 rear.
const std::vector<cubrelwen::rgba> colours = {
    {200, 0, 0, 255}, {0, 200, 0, 32}, {0, 0, 200, 31}, {90, 90, 90, 255}};
// E is a nonzero index with a colour that isn't solid, so a cell counts as empty by its alpha and
// not just by being 0.
constexpr std::uint8_t F = 1, R = 2, E = 3, K = 4;

// Cell pairs: S solid in both; f only in the first grid; r only in the
// second; 0 index 0 in the first; . empty in both.
struct LineCase {
    // One character per cell, in the same order as in expected.
    const char* line;
    std::int64_t d;
    const char* expected; // F first grid's colour, R or K second grid's, . zero
    const char* why;
};

// The two ends count differently. In "S..S.SS" with d = 3 the start takes the solid cells 0, 3 and
// 5 and passes over the gaps. In "SSSS.S" with d = 2 the end takes positions 5 and 4, and as 4 is
// empty, only 5 is coloured. The end is measured from the last solid cell, not from the edge of
// the row, as "..SSSS.." shows.
const LineCase rowcases[] = {
    {"SSS....S.S", 2, "RRF....F.R", "the end pass covers 8 and 9, and 8 is not solid"},
    {"...SSSSSSSSSS", 2, "...RRFFFFFFRR", "both ends, two cells each"},
    {"..SSSS..", 1, "..RFFR..", "the default border"},
    {"...S...", 1, "...R...", "a single solid cell"},
    {"SfSrS0S.S", 2, "R.R.F.F.R", "cells solid in one grid only are skipped at the start"},
    {"S..S.SS", 3, "R..R.RR", "the start counts solid cells only"},
    {"SSSS.S", 2, "RRFF.R", "the end counts positions, empty ones too"},
    {"SSSS", 0, "FFFF", "no border"},
    {"SSSS", -5, "FFFF", "a negative border is none"},
    {"SSSS", int64min, "FFFF", "the smallest border"},
    {"SfS.rS", 6, "R.R..R", "a border as long as the row"},
    {"SSSSS", int64max, "RRRRR", "the largest border"},
    {"f.r0", 1, "....", "nothing solid in both: no end pass"},
};

TEST(Check3dij, BordersEveryRowAtBothEnds)
{
    for (const LineCase& c : rowcases) {
        const std::size_t n = std::string(c.line).size();
        // makegrid takes width, height and depth, while at takes them in reverse: z, y, x.
        grid front = cubrelwen::makegrid(n, 1, 1), right = cubrelwen::makegrid(n, 1, 1);
        for (std::size_t x = 0; x < n; ++x) {
            const char k = c.line[x];
            // '0' puts index 0 in the first grid against a solid cell in the second; 'r' and '.'
            // put the nonzero empty index there.
            front.at(0, 0, x) = k == 'S' || k == 'f' ? F : k == '0' ? 0 : E;
            right.at(0, 0, x) = k == 'S' || k == 'r' || k == '0' ? R : E;
        }
        const cubrelwen::context ctx = fixtures::withcolours(colours, c.d);
        const grid out = cubrelwen::check3dij(ctx, front, right, n, 1, 1);
        std::string got;
        // Another nonzero index becomes '?', which no expected string holds, so an empty colour
        // left in the result fails the comparison.
        for (std::size_t x = 0; x < n; ++x)
            got += out.at(0, 0, x) == F ? 'F' : out.at(0, 0, x) == R ? 'R' : out.at(0, 0, x) ? '?' : '.';
        EXPECT_EQ(got, c.expected) << c.line << " with d = " << c.d << ": " << c.why;
    }
}

// Only the rear end has a border here. In "SS.S." with d = 2 the rearmost solid cell is 3, so
// positions 3 and 2 are covered; 2 is empty, and cell 1 keeps its front colour.
const LineCase columncases[] = {
    {"SSSS", 1, "FFFK", "only the rearmost cell"},
    {"SS.S.", 2, "FF.K.", "counted by position up to the rearmost solid cell"},
    {"SSS", 3, "KKK", "a border as deep as the column reaches the front end"},
    {"SSS", int64max, "KKK", "the largest border"},
    {"SSS", 0, "FFF", "no border"},
    {"SSS", int64min, "FFF", "the smallest border"},
    {"SfkS.f", 2, "F..K..", "a cell empty in either grid is 0"},
    {"S..", 1, "K..", "a single solid cell"},
};

// The first grid is a combined one (colour or 0), the second the rear grid.
void fillcolumn(grid& combined, grid& rear, std::size_t y, std::size_t x, const char* line)
{
    // Fills from z = 0, the front end, and leaves other columns alone. The string must not be
    // longer than the grids are deep.
    for (std::size_t z = 0; line[z]; ++z) {
        const char k = line[z];
        // 'k' gives 0, as a combined grid has where the first two views left nothing, while '.'
        // gives the nonzero empty index.
        combined.at(z, y, x) = k == 'S' || k == 'f' ? F : k == '.' ? E : 0;
        rear.at(z, y, x) = k == 'S' || k == 'k' ? K : E;
    }
}

// Reads the whole depth of the grid, with '?' for an index that doesn't belong in a result.
std::string readcolumn(const grid& g, std::size_t y, std::size_t x)
{
    std::string got;
    for (std::size_t z = 0; z < g.zlen; ++z)
        got += g.at(z, y, x) == F ? 'F' : g.at(z, y, x) == K ? 'K' : g.at(z, y, x) ? '?' : '.';
    return got;
}

TEST(Check3dijk, BordersTheRearEndOfEveryColumn)
{
    for (const LineCase& c : columncases) {
        const std::size_t n = std::string(c.line).size();
        grid combined = cubrelwen::makegrid(1, 1, n), rear = cubrelwen::makegrid(1, 1, n);
        fillcolumn(combined, rear, 0, 0, c.line);
        const cubrelwen::context ctx = fixtures::withcolours(colours, c.d);
        const grid out = cubrelwen::check3dijk(ctx, combined, rear, 1, 1, n);
        EXPECT_EQ(readcolumn(out, 0, 0), c.expected) << c.line << " with d = " << c.d << ": "
                                                      << c.why;
    }
}

TEST(Check3dijk, ColumnsOfOneGridAreIndependent)
{
    // Columns ending at different depths, side by side in a 2 x 3 plane.
    const char* lines[2][3] = {{"SSSSSS", "S.S...", "......"}, {"..SS..", "SSSSSf", "f....S"}};
    // In "SSSSSf" the rearmost cell solid in both is 4, so 4 and 3 are coloured. A depth carried
    // over from its neighbours would colour other cells, and the column of dots must stay empty.
    const char* expected[2][3] = {{"FFFFKK", "F.K...", "......"}, {"..KK..", "FFFKK.", ".....K"}};
    grid combined = cubrelwen::makegrid(3, 2, 6), rear = cubrelwen::makegrid(3, 2, 6);
    for (std::size_t y = 0; y < 2; ++y)
        for (std::size_t x = 0; x < 3; ++x)
            fillcolumn(combined, rear, y, x, lines[y][x]);
    // A copy, taken before the call, to compare with afterwards.
    const grid before = combined;
    const cubrelwen::context ctx = fixtures::withcolours(colours, 2);
    const grid out = cubrelwen::check3dijk(ctx, combined, rear, 3, 2, 6);
    for (std::size_t y = 0; y < 2; ++y)
        for (std::size_t x = 0; x < 3; ++x)
            EXPECT_EQ(readcolumn(out, y, x), expected[y][x]) << lines[y][x];
    EXPECT_EQ(combined.cells, before.cells) << "the input grids are left as they were";
}

TEST(Intersect, OnlyCellsSolidInAllThreeViewsRemain)
{
    // 3 x 2 x 2, with a side-border cell that the rear view doesn't cover.
    grid front = cubrelwen::makegrid(3, 2, 2), right = front, rear = front;
    std::fill(front.cells.begin(), front.cells.end(), F);
    std::fill(right.cells.begin(), right.cells.end(), R);
    std::fill(rear.cells.begin(), rear.cells.end(), K);
    // The two holes are in different views and at different cells, so each step has one cell to
    // remove.
    rear.at(0, 1, 0) = E;
    right.at(1, 0, 1) = E;
    const grid front0 = front, right0 = right, rear0 = rear;
    const cubrelwen::context ctx = fixtures::withcolours(colours, 1);
    const grid ck3dij = cubrelwen::check3dij(ctx, front, right, 3, 2, 2);
    // The second step gets the first one's result as input, so that is copied too and compared at
    // the end.
    const grid ck3dij0 = ck3dij;
    const grid ck3d = cubrelwen::check3dijk(ctx, ck3dij, rear, 3, 2, 2);

    // The cell is a side border after the first step, so the 0 that follows comes from the rear
    // view.
    EXPECT_EQ(ck3dij.at(0, 1, 0), R);
    EXPECT_EQ(ck3d.at(0, 1, 0), 0) << "a side-border cell empty in the rear view";
    EXPECT_EQ(ck3d.at(0, 1, 1), F);
    EXPECT_EQ(ck3d.at(0, 0, 0), R) << "side border, not at the rear end";
    EXPECT_EQ(ck3d.at(1, 0, 1), 0) << "empty in the right view";
    // At z = 1, the last of two layers, the rear border overrides the side colour set before.
    EXPECT_EQ(ck3d.at(1, 0, 0), K) << "rear and side border: the rear colour";
    EXPECT_EQ(front.cells, front0.cells);
    EXPECT_EQ(right.cells, right0.cells);
    EXPECT_EQ(rear.cells, rear0.cells);
    EXPECT_EQ(ck3dij.cells, ck3dij0.cells);
}

TEST(Intersect, GridsSmallerThanTheSizesFail)
{
    // The first two calls have one grid 2 wide where 3 is asked for, in either position; the
    // others ask for a depth and a height of 3 from grids that have 2.
    const cubrelwen::context ctx = fixtures::withcolours(colours);
    const grid full = cubrelwen::makegrid(3, 2, 2), thin = cubrelwen::makegrid(2, 2, 2);
    EXPECT_THROW(cubrelwen::check3dij(ctx, full, thin, 3, 2, 2), std::out_of_range);
    EXPECT_THROW(cubrelwen::check3dij(ctx, thin, full, 3, 2, 2), std::out_of_range);
    EXPECT_THROW(cubrelwen::check3dijk(ctx, full, full, 3, 2, 3), std::out_of_range);
    EXPECT_THROW(cubrelwen::check3dijk(ctx, full, full, 3, 3, 2), std::out_of_range);
}

} // namespace
