#include "fixtures.hpp"

#include <gtest/gtest.h>

namespace {

using cubrelwen::grid;
using cubrelwen::voxel;

// Index 1 solid (alpha 32), 2 empty (alpha 31).
const std::vector<cubrelwen::rgba> colours = {{10, 20, 30, 32}, {40, 50, 60, 31}};

grid solidgrid(std::size_t xlen, std::size_t ylen, std::size_t zlen)
{
    grid g = cubrelwen::makegrid(xlen, ylen, zlen);
    std::fill(g.cells.begin(), g.cells.end(), 1);
    return g;
}

std::vector<std::array<int, 4>> entries(const cubrelwen::voxlist& vtx)
{
    std::vector<std::array<int, 4>> out;
    for (const voxel& v : vtx)
        out.push_back({v.x, v.y, v.z, v.cid});
    return out;
}

TEST(VoxMake, OneSolidCellInTheFilesAxes)
{
    grid g = cubrelwen::makegrid(3, 4, 5);
    g.at(1, 2, 0) = 1; // z = 1, y = 2, x = 0
    g.at(3, 0, 2) = 2; // alpha 31: not listed
    const cubrelwen::voxresult made = cubrelwen::voxmake(fixtures::withcolours(colours), g, 3, 4, 5);
    // (x, zlen - 1 - z, ylen - 1 - y)
    EXPECT_EQ(entries(made.vtx), (std::vector<std::array<int, 4>>{{0, 3, 1, 1}}));
    EXPECT_EQ(made.minx, 0);
    EXPECT_EQ(made.miny, 3);
    EXPECT_EQ(made.minz, 1);
    EXPECT_EQ(made.maxx, 0);
    EXPECT_EQ(made.maxy, 3);
    EXPECT_EQ(made.maxz, 1);
    const cubrelwen::voxlist shifted = cubrelwen::minusmin(made.vtx, 0, 3, 1);
    EXPECT_EQ(entries(shifted), (std::vector<std::array<int, 4>>{{0, 0, 0, 1}}));
    EXPECT_EQ(made.vtx[0].y, 3) << "minusmin leaves the caller's list as it was";
}

TEST(VoxMake, ListsInScanOrder)
{
    const cubrelwen::voxresult made =
        cubrelwen::voxmake(fixtures::withcolours(colours), solidgrid(2, 1, 2), 2, 1, 2);
    EXPECT_EQ(entries(made.vtx),
              (std::vector<std::array<int, 4>>{{0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}}));
    EXPECT_EQ(made.minx, 0);
    EXPECT_EQ(made.maxx, 1);
    EXPECT_EQ(made.miny, 0);
    EXPECT_EQ(made.maxy, 1);
    EXPECT_EQ(made.minz, 0);
    EXPECT_EQ(made.maxz, 0);
}

TEST(VoxMake, WithoutSolidCellsTheBoxKeepsItsStart)
{
    grid g = cubrelwen::makegrid(3, 3, 3);
    std::fill(g.cells.begin(), g.cells.end(), 2);
    const cubrelwen::voxresult made = cubrelwen::voxmake(fixtures::withcolours(colours), g, 3, 3, 3);
    EXPECT_TRUE(made.vtx.empty());
    EXPECT_EQ(made.minx, 99999999);
    EXPECT_EQ(made.miny, 99999999);
    EXPECT_EQ(made.minz, 99999999);
    EXPECT_EQ(made.maxx, 0);
    EXPECT_EQ(made.maxy, 0);
    EXPECT_EQ(made.maxz, 0);
}

TEST(VoxMake, RemoveHideDropsCellsWhoseSixNeighboursAreSolid)
{
    struct Case {
        std::size_t xlen, ylen, zlen;
        bool removehide;
        std::size_t listed;
        const char* why;
    };
    const Case cases[] = {
        {3, 3, 3, true, 26, "only the centre goes"},
        {5, 5, 5, true, 98, "the whole inner 3 x 3 x 3 goes, tested before any is removed"},
        {3, 3, 3, false, 27, "nothing goes without the flag"},
        {2, 5, 5, true, 50, "no cell lies strictly inside"},
        {5, 5, 2, true, 50, "no cell lies strictly inside"},
        {4, 3, 5, true, 54, "a 2 x 1 x 3 inside"},
    };
    for (const Case& c : cases) {
        const cubrelwen::voxresult made =
            cubrelwen::voxmake(fixtures::withcolours(colours, 1, c.removehide),
                               solidgrid(c.xlen, c.ylen, c.zlen), c.xlen, c.ylen, c.zlen);
        EXPECT_EQ(made.vtx.size(), c.listed)
            << c.xlen << " x " << c.ylen << " x " << c.zlen << ": " << c.why;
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
    for (const auto& n : neighbours)
        for (const std::uint8_t empty : {std::uint8_t{0}, std::uint8_t{2}}) {
            grid g = solidgrid(5, 4, 3);
            g.at(n[0], n[1], n[2]) = empty;
            const cubrelwen::voxresult made =
                cubrelwen::voxmake(fixtures::withcolours(colours, 1, true), g, 5, 4, 3);
            bool centre = false;
            for (const voxel& v : made.vtx)
                centre = centre || (v.x == 2 && v.y == 3 - 1 - 1 && v.z == 4 - 1 - 1);
            EXPECT_TRUE(centre) << "neighbour z " << n[0] << " y " << n[1] << " x " << n[2];
        }
}

TEST(MinusMin, ShiftsEveryAxisToZeroInOrder)
{
    const cubrelwen::voxlist vtx = {{5, 7, 9, 3}, {6, 7, 11, 4}, {5, 8, 9, 5}};
    EXPECT_EQ(entries(cubrelwen::minusmin(vtx, 5, 7, 9)),
              (std::vector<std::array<int, 4>>{{0, 0, 0, 3}, {1, 0, 2, 4}, {0, 1, 0, 5}}));
    EXPECT_TRUE(cubrelwen::minusmin({}, 99999999, 99999999, 99999999).empty());
    EXPECT_THROW(cubrelwen::minusmin(vtx, std::numeric_limits<std::int64_t>::min(), 0, 0),
                 std::range_error);
}

} // namespace
