#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

using bytes = std::vector<std::uint8_t>;

bytes field(char t, std::int64_t n)
{
    bytes buf;
    cubrelwen::bytes16(buf, t, n);
    return buf;
}

TEST(Bytes16, LittleEndianFieldsWithinTheirRange)
{
    struct Case {
        char t;
        std::int64_t n;
        bytes expected;
    };
    const Case cases[] = {
        {'I', 0, {0, 0, 0, 0}},
        {'I', 150, {0x96, 0, 0, 0}},
        {'I', 1080, {0x38, 0x04, 0, 0}},
        {'I', 256, {0, 1, 0, 0}},
        {'I', 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
        {'B', 0, {0}},
        {'B', 255, {0xFF}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field(c.t, c.n), c.expected) << c.t << " " << c.n;

    const Case refused[] = {
        {'I', std::int64_t{0xFFFFFFFF} + 1, {}}, {'I', -1, {}}, {'I', -99999998, {}},
        {'I', std::numeric_limits<std::int64_t>::min(), {}},    {'B', 256, {}},
        {'B', -1, {}},
    };
    for (const Case& c : refused)
        EXPECT_THROW(field(c.t, c.n), std::range_error) << c.t << " " << c.n;
    EXPECT_THROW(field('H', 1), std::invalid_argument);
}

TEST(Tobary2, ChunkHeaderWithNoChildren)
{
    bytes buf;
    cubrelwen::tobary2(buf, 1024, 'R', 'G', 'B', 'A');
    EXPECT_EQ(buf, (bytes{0x52, 0x47, 0x42, 0x41, 0x00, 0x04, 0, 0, 0, 0, 0, 0}));
}

TEST(VoxBytes, OneVoxelFileByteForByte)
{
    const cubrelwen::context ctx = fixtures::withcolours({{1, 2, 3, 255}, {4, 5, 6, 40}});
    const bytes buf = cubrelwen::voxbytes(ctx, {{0, 0, 0, 2}}, 1, 1, 1, 1);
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
    expected.resize(1100, 0); // palette records 2 to 255 are zero
    EXPECT_EQ(buf, expected);
}

TEST(VoxBytes, PaletteHoldsTheTableThenZeros)
{
    std::vector<cubrelwen::rgba> colours;
    for (int k = 0; k < 255; ++k)
        colours.push_back({static_cast<std::uint8_t>(k), 1, 2, static_cast<std::uint8_t>(255 - k)});
    for (const std::size_t n : {std::size_t{3}, std::size_t{255}}) {
        const cubrelwen::context ctx =
            fixtures::withcolours(std::vector<cubrelwen::rgba>(colours.begin(), colours.begin() + n));
        const bytes buf = cubrelwen::voxbytes(ctx, {{0, 0, 0, 1}}, 1, 1, 1, 1);
        const fixtures::voxfile f = fixtures::readvox(std::string(buf.begin(), buf.end()));
        for (std::size_t i = 0; i < 256; ++i)
            EXPECT_EQ(f.palette[i], i < n ? colours[i] : (cubrelwen::rgba{0, 0, 0, 0}))
                << "record " << i << " of a table of " << n;
    }
}

TEST(VoxBytes, ModelOf256FitsAnd257DoesNot)
{
    const cubrelwen::context ctx = fixtures::withcolours({{1, 2, 3, 255}});
    const bytes buf = cubrelwen::voxbytes(ctx, {{0, 255, 0, 1}, {0, 0, 0, 1}}, 2, 1, 256, 1);
    ASSERT_EQ(buf.size(), 1104u);
    EXPECT_EQ(bytes(buf.begin() + 36, buf.begin() + 40), (bytes{0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(bytes(buf.begin() + 60, buf.begin() + 64), (bytes{0x00, 0xFF, 0x00, 0x01}));

    EXPECT_THROW(cubrelwen::voxbytes(ctx, {{0, 256, 0, 1}, {0, 0, 0, 1}}, 2, 1, 257, 1),
                 std::range_error);
    EXPECT_THROW(cubrelwen::voxbytes(ctx, {}, 0, -99999998, -99999998, -99999998),
                 std::range_error)
        << "the empty model";
    EXPECT_THROW(cubrelwen::voxbytes(ctx, {}, std::numeric_limits<std::int64_t>::max(), 1, 1, 1),
                 std::range_error);
}

} // namespace
