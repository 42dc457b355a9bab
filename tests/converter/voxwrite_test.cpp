/*
 * Checks the VOX writer from the bottom up: single integer fields, then a chunk header, then whole
 * files compared byte by byte or at fixed offsets. The whole-file tests build a tiny grid, pass it
 * through voxfrom, which runs voxmake and then voxbytes, and look at the returned bytes, so
 * nothing is written to disk. Values that do not fit the format must end in std::range_error.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using bytes = std::vector<std::uint8_t>;

using cubrelwen::layout;

// Starts from an empty buffer, so comparing the result also checks how many bytes were written:
// four for layout::I, one for layout::B.
bytes field(layout t, std::int64_t n)
{
    bytes buf;
    cubrelwen::bytes16(buf, t, n);
    return buf;
}

TEST(Bytes16, LittleEndianFieldsWithinTheirRange)
{
    struct Case {
        layout t;
        std::int64_t n;
        bytes expected;
    };
    const Case cases[] = {
        {layout::I, 0, {0, 0, 0, 0}},
        {layout::I, 150, {0x96, 0, 0, 0}},
        {layout::I, 1080, {0x38, 0x04, 0, 0}},
        {layout::I, 256, {0, 1, 0, 0}},
        {layout::I, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
        {layout::B, 0, {0}},
        {layout::B, 255, {0xFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.t, c.n), c.expected) << c.n;

    const Case refused[] = {
        {layout::I, std::int64_t{0xFFFFFFFF} + 1, {}},
        {layout::I, -1, {}},
        {layout::I, -99999998, {}},
        {layout::I, std::numeric_limits<std::int64_t>::min(), {}},
        {layout::B, 256, {}},
        {layout::B, -1, {}},
    };
    for (const Case& c : refused)
        EXPECT_THROW(field(c.t, c.n), std::range_error) << c.n;
}

TEST(Tobary2, ChunkHeaderWithNoChildren)
{
    bytes buf;
    cubrelwen::tobary2(buf, 1024, {'R', 'G', 'B', 'A'});
    // 1024 is 0x400, so its low byte comes first as 00 04 00 00; the last four bytes are the zero
    // size of the children.
    EXPECT_EQ(buf, (bytes{0x52, 0x47, 0x42, 0x41, 0x00, 0x04, 0, 0, 0, 0, 0, 0}));
}

// The file's bytes for the model of g, its size taken from voxmake's box.
bytes voxfrom(const cubrelwen::context& ctx, const cubrelwen::grid& g)
{
    const cubrelwen::voxresult made = cubrelwen::voxmake(ctx, g, g.xlen, g.ylen, g.zlen);
    // The box's bounds are inclusive, hence the + 1: a single cell has equal minimum and maximum
    // and a size of 1.
    return cubrelwen::voxbytes(ctx, g, g.xlen, g.ylen, g.zlen, made, made.maxx - made.minx + 1,
                               made.maxy - made.miny + 1, made.maxz - made.minz + 1);
}

cubrelwen::grid onecell(std::uint8_t cid)
{
    cubrelwen::grid g = cubrelwen::makegrid(1, 1, 1);
    g.at(0, 0, 0) = cid;
    return g;
}

TEST(VoxBytes, OneVoxelFileByteForByte)
{
    const cubrelwen::context ctx = fixtures::withcolours({{1, 2, 3, 255}, {4, 5, 6, 40}});
    bytes expected = {
        0x56, 0x4F, 0x58, 0x20, 0x96, 0, 0, 0,                   // "VOX ", 150
        0x4D, 0x41, 0x49, 0x4E, 0, 0, 0, 0, 0x38, 0x04, 0, 0,    // MAIN, 0, 1080
        0x53, 0x49, 0x5A, 0x45, 0x0C, 0, 0, 0, 0, 0, 0, 0,       // SIZE, 12, 0
        1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,                      // 1 x 1 x 1
        0x58, 0x59, 0x5A, 0x49, 8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, // XYZI, 8, 0, one voxel
        0, 0, 0, 2,                                              // the voxel, colour 2
        0x52, 0x47, 0x42, 0x41, 0x00, 0x04, 0, 0, 0, 0, 0, 0,    // RGBA, 1024, 0
        1, 2, 3, 255, 4, 5, 6, 40,                               // colours 1 and 2
    };
    // The 84 bytes listed above end after two of the 256 four-byte palette records; the other 254
    // take 1016 bytes, which gives 1100.
    expected.resize(1100, 0); // palette records 2 to 255 are zero
    EXPECT_EQ(voxfrom(ctx, onecell(2)), expected);
}

TEST(VoxBytes, PaletteHoldsTheTableThenZeros)
{
    std::vector<cubrelwen::rgba> colours;
    // Alpha runs from 255 down to 1, so no colour equals the zero filler and a shifted or missing
    // record shows.
    for (int k = 0; k < 255; ++k)
        colours.push_back({static_cast<std::uint8_t>(k), 1, 2, static_cast<std::uint8_t>(255 - k)});
    // With 255 colours only the last record, 255, is left to be zero.
    for (const std::size_t n : {std::size_t{3}, std::size_t{255}}) {
        const cubrelwen::context ctx =
            fixtures::withcolours(std::vector<cubrelwen::rgba>(colours.begin(), colours.begin() + n));
        const bytes buf = voxfrom(ctx, onecell(1));
        const fixtures::voxfile f = fixtures::readvox(std::string(buf.begin(), buf.end()));
        for (std::size_t i = 0; i < 256; ++i)
            EXPECT_EQ(f.palette[i], i < n ? colours[i] : (cubrelwen::rgba{0, 0, 0, 0}))
                << "record " << i << " of a table of " << n;
    }
}

// A line of n cells along one axis, solid at both ends only.
cubrelwen::grid line(std::size_t n, int axis)
{
    cubrelwen::grid g = cubrelwen::makegrid(axis == 0 ? n : 1, axis == 1 ? n : 1, axis == 2 ? n : 1);
    // The other two sizes are 1, so the first and last stored cells are the two ends whichever
    // axis is used.
    g.cells.front() = 1;
    g.cells.back() = 1;
    return g;
}

TEST(VoxBytes, ModelOf256FitsAnd257DoesNot)
{
    const cubrelwen::context ctx = fixtures::withcolours({{1, 2, 3, 255}});
    const bytes buf = voxfrom(ctx, line(256, 2)); // 256 deep
    // One voxel makes 1100 bytes and each further one adds 4, so 1104 means that only the two ends
    // were written.
    ASSERT_EQ(buf.size(), 1104u);
    // Bytes 36 to 39 are the second size in the SIZE chunk: the grid's depth becomes the model's
    // y. 256 fits there because sizes have four bytes, while a voxel's coordinate has one and
    // stops at 255.
    EXPECT_EQ(bytes(buf.begin() + 36, buf.begin() + 40), (bytes{0x00, 0x01, 0x00, 0x00}));
    // Voxels start at byte 60 as x, y, z, colour. Depth is mirrored: z 0 lands at y 255 and z 255
    // at y 0.
    EXPECT_EQ(bytes(buf.begin() + 60, buf.begin() + 64), (bytes{0x00, 0xFF, 0x00, 0x01}))
        << "the front end comes first, at the model's far y";
    EXPECT_EQ(bytes(buf.begin() + 64, buf.begin() + 68), (bytes{0x00, 0x00, 0x00, 0x01}));

    struct Case {
        int axis;
        const char* message;
    };
    const Case cases[] = {
        {0, "the model is 257 cells wide; at most 256 fit a VOX model"},
        {1, "the model is 257 cells tall; at most 256 fit a VOX model"},
        {2, "the model is 257 cells deep; at most 256 fit a VOX model"},
    };
    for (const Case& c : cases) {
        // Caught by hand because the message has to name the right axis, which EXPECT_THROW would
        // not check.
        try {
            voxfrom(ctx, line(257, c.axis));
            ADD_FAILURE() << c.message << ": no failure";
        } catch (const std::range_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(voxfrom(ctx, onecell(0)), std::range_error) << "the empty model";
}

} // namespace
