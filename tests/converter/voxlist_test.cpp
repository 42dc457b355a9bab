/*
 * Checks the two passes that turn a grid of colour indices into a voxel list: voxmake counts the
 * solid cells and finds their box, and minusmin appends a four-byte record for each, shifted by
 * the box's minimum. Both passes decide separately which cells are listed, so the tests run them
 * on the same grid and context and compare the results. Small grids worked out by hand come first;
 * at the end, random grids are compared with a plain cell-by-cell reading.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <stdexcept>

namespace {

using cubrelwen::grid;
using record = std::array<int, 4>; // x, y, z, colour index

// Index 1 solid (alpha 32), 2 empty (alpha 31), 3 and 4 solid.
const std::vector<cubrelwen::rgba> colours = {
    {10, 20, 30, 32}, {40, 50, 60, 31}, {70, 80, 90, 255}, {5, 5, 5, 200}};

grid solidgrid(std::size_t xlen, std::size_t ylen, std::size_t zlen)
{
    grid g = cubrelwen::makegrid(xlen, ylen, zlen);
    std::fill(g.cells.begin(), g.cells.end(), 1);
    return g;
}

// The records minusmin writes for g, shifted by the given minimum.
std::vector<record> records(const cubrelwen::context& ctx, const grid& g, std::int64_t minx,
                            std::int64_t miny, std::int64_t minz)
{
    // Calls minusmin and splits its bytes back into records. The marker byte must survive in
    // front, and the size must be one more than a multiple of four, or a record is incomplete.
    std::vector<std::uint8_t> buf = {0xAA}; // records are appended after what is there
    cubrelwen::minusmin(ctx, buf, g, g.xlen, g.ylen, g.zlen, minx, miny, minz);
    EXPECT_EQ(buf[0], 0xAA);
    EXPECT_EQ(buf.size() % 4, 1u);
    std::vector<record> out;
    for (std::size_t k = 1; k + 4 <= buf.size(); k += 4)
        out.push_back({buf[k], buf[k + 1], buf[k + 2], buf[k + 3]});
    return out;
}

std::vector<record> shiftedrecords(const cubrelwen::context& ctx, const grid& g)
{
    // The minimum has to come from voxmake first, on the same grid and context; minusmin takes it
    // as given.
    const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, g.xlen, g.ylen, g.zlen);
    return records(ctx, g, made.minx, made.miny, made.minz);
}

TEST(VoxMake, OneSolidCellInTheFilesAxes)
{
    // makegrid takes x, y, z, but at takes z, y, x. Here zlen is 5 and ylen 4, so the first cell
    // lands at (0, 5 - 1 - 1, 4 - 1 - 2) = (0, 3, 1).
    grid g = cubrelwen::makegrid(3, 4, 5);
    g.at(1, 2, 0) = 1; // z = 1, y = 2, x = 0
    // Would lie at (2, 1, 3), so if it counted, the box would grow as well as the number of
    // voxels.
    g.at(3, 0, 2) = 2; // alpha 31: not listed
    const cubrelwen::context ctx = fixtures::withcolours(colours);
    const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, 3, 4, 5);
    EXPECT_EQ(made.numvoxels, 1);
    // (x, zlen - 1 - z, ylen - 1 - y)
    EXPECT_EQ(made.minx, 0);
    EXPECT_EQ(made.miny, 3);
    EXPECT_EQ(made.minz, 1);
    EXPECT_EQ(made.maxx, 0);
    EXPECT_EQ(made.maxy, 3);
    EXPECT_EQ(made.maxz, 1);
    // A minimum of zero leaves the positions as they are; with the real minimum the single voxel
    // moves to the origin.
    EXPECT_EQ(records(ctx, g, 0, 0, 0), (std::vector<record>{{0, 3, 1, 1}}));
    EXPECT_EQ(records(ctx, g, 0, 3, 1), (std::vector<record>{{0, 0, 0, 1}}));
}

TEST(VoxMake, ListsInScanOrder)
{
    const cubrelwen::context ctx = fixtures::withcolours(colours);
    const grid g = solidgrid(2, 1, 2);
    const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, 2, 1, 2);
    EXPECT_EQ(made.numvoxels, 4);
    EXPECT_EQ(made.minx, 0);
    EXPECT_EQ(made.maxx, 1);
    EXPECT_EQ(made.miny, 0);
    EXPECT_EQ(made.maxy, 1);
    EXPECT_EQ(made.minz, 0);
    EXPECT_EQ(made.maxz, 0);
    // The grid is read by z, then y, then x. The first row, z 0, becomes y = 2 - 1 - 0 = 1, which
    // is why the records start with y 1.
    EXPECT_EQ(shiftedrecords(ctx, g),
              (std::vector<record>{{0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}}));
}

TEST(VoxMake, WithoutSolidCellsTheBoxKeepsItsStart)
{
    grid g = cubrelwen::makegrid(3, 3, 3);
    std::fill(g.cells.begin(), g.cells.end(), 2);
    const cubrelwen::context ctx = fixtures::withcolours(colours);
    const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, 3, 3, 3);
    EXPECT_EQ(made.numvoxels, 0);
    // The minimum stays above the maximum when nothing is listed, so the box means something only
    // if numvoxels is above 0.
    EXPECT_EQ(made.minx, 99999999);
    EXPECT_EQ(made.miny, 99999999);
    EXPECT_EQ(made.minz, 99999999);
    EXPECT_EQ(made.maxx, 0);
    EXPECT_EQ(made.maxy, 0);
    EXPECT_EQ(made.maxz, 0);
    EXPECT_TRUE(records(ctx, g, made.minx, made.miny, made.minz).empty());
}

TEST(VoxMake, AnIndexBeyondTheTableFails)
{
    grid g = solidgrid(3, 3, 3);
    // The table has four colours, so 5 is the first index beyond it. Both passes must refuse it,
    // with hidden cells removed or not.
    g.at(2, 1, 2) = 5;
    for (const bool removehide : {false, true}) {
        const cubrelwen::context ctx = fixtures::withcolours(colours, 1, removehide);
        EXPECT_THROW(cubrelwen::voxmake(ctx, g, 3, 3, 3), std::out_of_range) << removehide;
        EXPECT_THROW(records(ctx, g, 0, 0, 0), std::out_of_range) << removehide;
    }
}

TEST(VoxMake, RemoveHideDropsCellsWhoseSixNeighboursAreSolid)
{
    struct Case {
        std::size_t xlen, ylen, zlen;
        bool removehide;
        std::size_t listed;
        const char* why;
    };
    // With the flag, the count is the whole block less its inside: 4 x 3 x 5 = 60 cells less 2 x 1
    // x 3 gives 54, and 21 x 3 x 3 = 189 less 19 gives 170.
    const Case cases[] = {
        {3, 3, 3, true, 26, "only the centre goes"},
        {5, 5, 5, true, 98, "the whole inner 3 x 3 x 3 goes, tested before any is removed"},
        {3, 3, 3, false, 27, "nothing goes without the flag"},
        {2, 5, 5, true, 50, "no cell lies strictly inside"},
        {5, 5, 2, true, 50, "no cell lies strictly inside"},
        {4, 3, 5, true, 54, "a 2 x 1 x 3 inside"},
        {21, 3, 3, true, 170, "rows longer than a word of cells"},
    };
    for (const Case& c : cases) {
        const cubrelwen::context ctx = fixtures::withcolours(colours, 1, c.removehide);
        const grid g = solidgrid(c.xlen, c.ylen, c.zlen);
        const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, c.xlen, c.ylen, c.zlen);
        EXPECT_EQ(made.numvoxels, static_cast<std::int64_t>(c.listed))
            << c.xlen << " x " << c.ylen << " x " << c.zlen << ": " << c.why;
        EXPECT_EQ(shiftedrecords(ctx, g).size(), c.listed) << c.why;
        // Hidden cells lie strictly inside, so dropping them can't shrink the box. The list's y
        // spans the grid's z, and its z spans the grid's y.
        EXPECT_EQ(made.maxx - made.minx + 1, static_cast<std::int64_t>(c.xlen));
        EXPECT_EQ(made.maxy - made.miny + 1, static_cast<std::int64_t>(c.zlen));
        EXPECT_EQ(made.maxz - made.minz + 1, static_cast<std::int64_t>(c.ylen));
    }
}

TEST(VoxMake, AnEmptyNeighbourKeepsTheCell)
{
    // A 5 x 4 x 3 solid block whose centre cell (2, 1, 1) loses one
    // neighbour at a time, the neighbour made empty in two ways.
    const std::size_t neighbours[6][3] = {{0, 1, 2}, {2, 1, 2}, {1, 0, 2},
                                          {1, 2, 2}, {1, 1, 1}, {1, 1, 3}}; // z, y, x
    const cubrelwen::context ctx = fixtures::withcolours(colours, 1, true);
    // Index 0 is no colour and index 2 a colour with alpha 31. Either must count as an open side,
    // so the centre stays visible and listed.
    for (const auto& n : neighbours)
        for (const std::uint8_t empty : {std::uint8_t{0}, std::uint8_t{2}}) {
            grid g = solidgrid(5, 4, 3);
            g.at(n[0], n[1], n[2]) = empty;
            const std::vector<record> listed = records(ctx, g, 0, 0, 0);
            // The records are not shifted here, so the centre is expected at (2, 1, 2) with index
            // 1.
            const record centre = {2, 3 - 1 - 1, 4 - 1 - 1, 1};
            EXPECT_NE(std::find(listed.begin(), listed.end(), centre), listed.end())
                << "neighbour z " << n[0] << " y " << n[1] << " x " << n[2];
        }
}

TEST(MinusMin, ShiftsEveryAxisToZeroInOrder)
{
    // The cells are set in another order than they are read: at z 1 the row y 2 comes before y 4,
    // so index 4 is listed first. Its position (6, 5, 3) less the minimum (5, 4, 1) is (1, 1, 2).
    grid g = cubrelwen::makegrid(9, 6, 7);
    g.at(1, 4, 5) = 3; // model (5, 5, 1)
    g.at(1, 2, 6) = 4; // model (6, 5, 3)
    g.at(2, 4, 5) = 1; // model (5, 4, 1)
    // Sits at y = 7 - 1 - 3 = 3, below the others, so the expected minimum of 4 also shows that
    // empty cells are left out of the box.
    g.at(3, 3, 8) = 2; // empty
    const cubrelwen::context ctx = fixtures::withcolours(colours);
    const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, 9, 6, 7);
    EXPECT_EQ(made.minx, 5);
    EXPECT_EQ(made.miny, 4);
    EXPECT_EQ(made.minz, 1);
    EXPECT_EQ(records(ctx, g, made.minx, made.miny, made.minz),
              (std::vector<record>{{1, 1, 2, 4}, {0, 1, 0, 3}, {0, 0, 0, 1}}));
}

// The voxels read cell by cell, each neighbour tested on its own, as the
// steps describe them: the list voxmake counts and minusmin writes.
std::vector<record> cellbycell(const cubrelwen::context& ctx, const grid& g)
{
    const auto solid = [&](std::size_t z, std::size_t y, std::size_t x) {
        return cubrelwen::geta(ctx, g.at(z, y, x)) > ctx.limitalpha;
    };
    std::vector<record> out;
    for (std::size_t z = 0; z < g.zlen; ++z)
        for (std::size_t y = 0; y < g.ylen; ++y)
            for (std::size_t x = 0; x < g.xlen; ++x) {
                if (!solid(z, y, x))
                    continue;
                // Cells on the border stay even if all the neighbours they have are solid. The
                // test also comes before the neighbours are read, since z - 1 at z 0 would wrap
                // round to a huge number.
                const bool inside = x > 0 && x + 1 < g.xlen && y > 0 && y + 1 < g.ylen && z > 0 &&
                                    z + 1 < g.zlen;
                if (ctx.removehide && inside && solid(z - 1, y, x) && solid(z + 1, y, x) &&
                    solid(z, y - 1, x) && solid(z, y + 1, x) && solid(z, y, x - 1) &&
                    solid(z, y, x + 1))
                    continue;
                out.push_back({static_cast<int>(x), static_cast<int>(g.zlen - 1 - z),
                               static_cast<int>(g.ylen - 1 - y), g.at(z, y, x)});
            }
    return out;
}

TEST(VoxMake, AgreesWithACellByCellReadingOnRandomGrids)
{
    // The fixed seed gives the same grids in each run, so a round number in a failure can be
    // looked at again.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const std::size_t xlen = 1 + random() % 20, ylen = 1 + random() % 6,
                          zlen = 1 + random() % 6;
        grid g = cubrelwen::makegrid(xlen, ylen, zlen);
        // Mostly solid, so that many cells are hidden and many are not.
        const std::uint8_t pick[] = {1, 3, 4, 1, 3, 4, 1, 3, 0, 2};
        const unsigned holes = random() % 3; // 0: solid throughout
        for (std::uint8_t& cell : g.cells)
            cell = holes == 0 ? 3 : pick[random() % (holes == 1 ? 8 : 10)];
        const cubrelwen::context ctx = fixtures::withcolours(colours, 1, random() % 4 != 0);
        const std::vector<record> expected = cellbycell(ctx, g);
        const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, xlen, ylen, zlen);
        ASSERT_EQ(made.numvoxels, static_cast<std::int64_t>(expected.size())) << "round " << round;
        // Without voxels there is no box to compare and nothing to shift.
        if (expected.empty())
            continue;
        // The same start values as voxmake's own, narrowed over the expected records to give the
        // box.
        std::array<int, 3> low = {99999999, 99999999, 99999999}, high = {0, 0, 0};
        for (const record& r : expected)
            for (std::size_t axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], r[axis]);
                high[axis] = std::max(high[axis], r[axis]);
            }
        EXPECT_EQ((std::array<std::int64_t, 6>{made.minx, made.miny, made.minz, made.maxx,
                                                made.maxy, made.maxz}),
                  (std::array<std::int64_t, 6>{low[0], low[1], low[2], high[0], high[1], high[2]}))
            << "round " << round;
        // Shifts the expected list by its own minimum, so the comparison covers the positions, the
        // indices and the order of the records together.
        std::vector<record> shifted = expected;
        for (record& r : shifted)
            for (std::size_t axis = 0; axis < 3; ++axis)
                r[axis] -= low[axis];
        ASSERT_EQ(records(ctx, g, made.minx, made.miny, made.minz), shifted) << "round " << round;
    }
}

} // namespace
