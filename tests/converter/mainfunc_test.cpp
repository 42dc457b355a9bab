/*
 * Runs the whole conversion from a picture file to a VOX file and checks the model that is read
 * back. A strip holds front, right and rear view side by side; with a picture width W and a front
 * width w1, the right view gets the W - 2 * w1 columns between the other two and sets the model's
 * depth. Tests write the strip into a temporary folder, convert it and parse the output for sizes,
 * voxels and palette. Failures are checked by exception type, message and an unchanged folder.
 */
#include "cubrelwen.hpp"
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

namespace {

using cubrelwen::rgba;
using fixtures::pixels;
using fixtures::voxrecord;
namespace fs = std::filesystem;

constexpr std::int64_t int64min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t int64max = std::numeric_limits<std::int64_t>::max();

// Each view has its own colour, so a voxel's colour index tells which view it was taken from.
const rgba front{200, 0, 0, 255}, clear{0, 0, 0, 0}, side{0, 200, 0, 255}, back{0, 0, 200, 255};
const std::map<char, rgba> legend = {{'F', front}, {'t', clear}, {'R', side}, {'K', back}};

// Front view 4 wide with a transparent pixel at its top right, right view 3, rear 4.
const std::vector<std::string> strip = {"FFFtRRRKKKK", "FFFFRRRKKKK"};

// Writes the picture, converts it and returns the raw bytes of the model. Repeated calls with one
// folder replace both files.
std::string convert(const fixtures::tempfolder& dir, const pixels& p, std::int64_t w1,
                    std::int64_t d1 = 1, bool removehide = false)
{
    fixtures::writefile(dir.file("strip.png"), fixtures::encode(p));
    const std::string voxpath = dir.file("strip.vox");
    EXPECT_EQ(cubrelwen::mainfunc(dir.file("strip.png"), voxpath, w1, d1, removehide), voxpath);
    return fixtures::readfile(voxpath);
}

TEST(MainFunc, ConvertsAStripToItsModel)
{
    const fixtures::tempfolder dir;
    // The strip is 11 wide, so a front width of 4 leaves 11 - 2 * 4 = 3 columns for the right
    // view.
    const fixtures::voxfile f = fixtures::readvox(convert(dir, fixtures::frommap(strip, legend), 4));
    EXPECT_EQ(f.sizex, 4u);
    EXPECT_EQ(f.sizey, 3u) << "the depth";
    EXPECT_EQ(f.sizez, 2u) << "the height";
    // Colour indexes by first appearance: front 1, clear 2, side 3, rear 4.
    // x = 0 is the front view's rightmost column; model y runs from the rear.
    const std::vector<voxrecord> expected = {
        {1, 2, 1, 3}, {2, 2, 1, 1}, {3, 2, 1, 3},               // front end, top row
        {0, 2, 0, 3}, {1, 2, 0, 1}, {2, 2, 0, 1}, {3, 2, 0, 3}, // front end, bottom row
        {1, 1, 1, 3}, {2, 1, 1, 1}, {3, 1, 1, 3},
        {0, 1, 0, 3}, {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 1, 0, 3},
        {1, 0, 1, 4}, {2, 0, 1, 4}, {3, 0, 1, 4},               // rear end: the rear colour
        {0, 0, 0, 4}, {1, 0, 0, 4}, {2, 0, 0, 4}, {3, 0, 0, 4},
    };
    // The order counts as well: front to rear, top to bottom, then rising x. The clear pixel
    // removes x = 0 in the top row at each of the three depths, which leaves 4 * 3 * 2 - 3 = 21
    // voxels. The side border moves inwards there, to x = 1.
    EXPECT_EQ(f.voxels, expected);
    // The clear colour has an entry although no voxel uses it.
    const std::vector<rgba> table = {front, clear, side, back};
    // Palette record i belongs to colour index i + 1; records beyond the colours in use are zero.
    for (std::size_t i = 0; i < 256; ++i)
        EXPECT_EQ(f.palette[i], i < table.size() ? table[i] : (rgba{0, 0, 0, 0})) << "record " << i;
}

TEST(MainFunc, BorderWidthAtItsExtremes)
{
    struct Case {
        std::int64_t d1;
        int colour; // of every voxel
        const char* why;
    };
    // The model is 3 deep, so a rear border of 3 reaches the front and covers the side borders
    // too.
    const Case cases[] = {
        {0, 1, "no border: the front colour everywhere"},
        {int64min, 1, "as 0"},
        {3, 4, "as deep as the model: the rear colour everywhere"},
        {int64max, 4, "as deep"},
    };
    const fixtures::tempfolder dir;
    for (const Case& c : cases) {
        const fixtures::voxfile f =
            fixtures::readvox(convert(dir, fixtures::frommap(strip, legend), 4, c.d1));
        // The border changes colours only, never the number of voxels.
        EXPECT_EQ(f.voxels.size(), 21u);
        for (const voxrecord& v : f.voxels)
            ASSERT_EQ(v.cid, c.colour) << "d1 = " << c.d1 << ": " << c.why;
    }
}

TEST(MainFunc, TheColourTableIsTheSameForEveryFrontWidth)
{
    const fixtures::tempfolder dir;
    const pixels p = fixtures::frommap(strip, legend);
    EXPECT_EQ(fixtures::readvox(convert(dir, p, 4)).palette,
              fixtures::readvox(convert(dir, p, 3)).palette);
    // With a front width of 3 the right view gets 11 - 6 = 5 columns. The views are cut elsewhere,
    // but the colours are those of the same picture.
    EXPECT_EQ(fixtures::readvox(convert(dir, p, 3)).sizey, 5u) << "a deeper model";
}

TEST(MainFunc, RemoveHideOnASolidCube)
{
    const fixtures::tempfolder dir;
    // A picture 9 wide with a front width of 3 gives three 3 x 3 views and so a cube of 27 cells.
    // Only the centre cell has neighbours on all six sides, so hiding removes just that one.
    const pixels cube(9, 3, {50, 60, 70, 255});
    EXPECT_EQ(fixtures::readvox(convert(dir, cube, 3, 1, false)).voxels.size(), 27u);
    EXPECT_EQ(fixtures::readvox(convert(dir, cube, 3, 1, true)).voxels.size(), 26u);
}

TEST(MainFunc, AModel256DeepIsWritten)
{
    const fixtures::tempfolder dir;
    // The right view is 258 - 2 = 256 wide, the greatest depth allowed.
    const fixtures::voxfile f = fixtures::readvox(convert(dir, pixels(258, 1), 1));
    EXPECT_EQ(f.sizey, 256u);
    // The frontmost voxel has y = 255, the highest value one byte can hold.
    EXPECT_EQ(f.voxels.front(), (voxrecord{0, 255, 0, 1}));
}

TEST(MainFunc, ManyColoursBecomeAtMost255)
{
    // The 3600 pixels all differ: red repeats after 256 pixels, and green has another value in
    // each of the 15 runs. The colours therefore have to be reduced.
    pixels p(90, 40);
    for (std::size_t k = 0; k < p.px.size(); ++k)
        p.px[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k / 256 * 70),
                   static_cast<std::uint8_t>(k * 3), 255};
    const fixtures::tempfolder dir;
    const fixtures::voxfile f = fixtures::readvox(convert(dir, p, 30));
    EXPECT_EQ(f.voxels.size(), 30u * 40u * 30u);
    // Voxel colours start at 1, so 255 indexes use records 0 to 254 and the last one stays zero.
    EXPECT_EQ(f.palette[255], (rgba{0, 0, 0, 0}));
    for (const voxrecord& v : f.voxels)
        ASSERT_NE(f.palette[static_cast<std::size_t>(v.cid) - 1].a, 0) << "a voxel's colour is set";
}

TEST(MainFunc, ReturnsTheOutputPathAsGivenAndReplacesAnOldFile)
{
    const fixtures::tempfolder dir;
    fixtures::writefile(dir.file("strip.png"), fixtures::encode(fixtures::frommap(strip, legend)));
    fs::create_directories(dir.path / "out");
    // The "/./", the space and the accented letter would show if the path were normalised or
    // re-encoded before it's returned.
    const std::string voxpath = dir.file("out") + "/./rôbot model.vox";
    fixtures::writefile(voxpath, "an older model");
    EXPECT_EQ(cubrelwen::mainfunc(dir.file("strip.png"), voxpath, 4, 1, false), voxpath);
    // Parsing the file as a model also shows that nothing of the older content is left.
    EXPECT_EQ(fixtures::readvox(fixtures::readfile(voxpath)).voxels.size(), 21u);
}

// Tests an exception's type through a pointer, so a mismatch gives null instead of a throw.
// Derived types count as well: a filesystem_error passes as a system_error.
template <typename E>
bool is(const std::exception& e)
{
    return dynamic_cast<const E*>(&e) != nullptr;
}

// The picture is made by a function, not stored, because each case runs twice in a new folder.
struct FailureCase {
    const char* what;
    std::function<void(const fixtures::tempfolder&)> picture; // makes strip.png, or not
    std::int64_t w1;
    bool (*expected)(const std::exception&);
    const char* kind;
    const char* message; // words the message holds; none for the imaging library's own
};

void png(const fixtures::tempfolder& dir, const pixels& p)
{
    fixtures::writefile(dir.file("strip.png"), fixtures::encode(p));
}

TEST(MainFunc, EveryFailureSaysWhatWentWrongAndLeavesTheOutputPathAlone)
{
    // The sizes follow from the widths: 259 - 2 = 257 deep, 515 - 2 * 257 = 1 deep but 257 wide.
    // The last case has 500 * 255 * 1000 = 127500000 cells. Its width and depth also exceed 256,
    // so the length_error shows that the limit on cells takes precedence over the limit of a VOX
    // model.
    const std::vector<FailureCase> cases = {
        {"no picture file", [](const fixtures::tempfolder&) {}, 2, is<std::system_error>,
         "system_error", "strip.png"},
        {"a folder as picture",
         [](const fixtures::tempfolder& d) { fs::create_directory(d.path / "strip.png"); }, 2,
         is<std::system_error>, "system_error", "strip.png"},
        {"text, not a picture",
         [](const fixtures::tempfolder& d) { fixtures::writefile(d.file("strip.png"), "hello\n"); },
         2, is<Magick::Exception>, "Magick::Exception", nullptr},
        {"an SVG named .png",
         [](const fixtures::tempfolder& d) {
             // The drawing is 7 x 2, a size that would convert with this front width, so it's
             // refused for its format and not for its measures.
             fixtures::writefile(d.file("strip.png"),
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"7\" "
                                 "height=\"2\"><rect width=\"7\" height=\"2\"/></svg>");
         },
         2, is<Magick::Exception>, "Magick::Exception", nullptr},
        {"2 w1 = W: no right view", [](const fixtures::tempfolder& d) { png(d, pixels(6, 2)); }, 3,
         is<std::out_of_range>, "out_of_range",
         "a front width of 3 leaves no right view in a picture 6 wide"},
        {"w1 beyond W", [](const fixtures::tempfolder& d) { png(d, pixels(7, 2)); }, 9,
         is<std::out_of_range>, "out_of_range",
         "a front width of 9 leaves no right view in a picture 7 wide"},
        {"the largest w1", [](const fixtures::tempfolder& d) { png(d, pixels(7, 2)); }, int64max,
         is<std::out_of_range>, "out_of_range",
         "a front width of 9223372036854775807 leaves no right view in a picture 7 wide"},
        {"w1 = -1: no rear view", [](const fixtures::tempfolder& d) { png(d, pixels(7, 2)); }, -1,
         is<std::out_of_range>, "out_of_range",
         "a front width of -1 leaves no rear view in a picture 7 wide"},
        {"w1 = 1 - W: a rear view of none", [](const fixtures::tempfolder& d) { png(d, pixels(7, 2)); },
         -6, is<std::out_of_range>, "out_of_range",
         "a front width of -6 leaves no rear view in a picture 7 wide"},
        {"w1 = 0: an empty model", [](const fixtures::tempfolder& d) { png(d, pixels(7, 2)); }, 0,
         is<std::range_error>, "range_error",
         "a front width of 0 leaves no front or rear view in a picture 7 wide"},
        {"w1 = -W: an empty model", [](const fixtures::tempfolder& d) { png(d, pixels(7, 2)); }, -7,
         is<std::range_error>, "range_error",
         "a front width of -7 leaves no front or rear view in a picture 7 wide"},
        {"the smallest w1", [](const fixtures::tempfolder& d) { png(d, pixels(7, 2)); }, int64min,
         is<std::range_error>, "range_error",
         "a front width of -9223372036854775808 leaves no front or rear view in a picture 7 wide"},
        {"every alpha 31: no voxel",
         [](const fixtures::tempfolder& d) { png(d, pixels(7, 2, {10, 10, 10, 31})); }, 2,
         is<std::range_error>, "range_error", "no cell is solid in all three views"},
        {"a model 257 deep", [](const fixtures::tempfolder& d) { png(d, pixels(259, 1)); }, 1,
         is<std::range_error>, "range_error",
         "the model is 257 cells deep; at most 256 fit a VOX model"},
        {"a model 257 wide", [](const fixtures::tempfolder& d) { png(d, pixels(515, 1)); }, 257,
         is<std::range_error>, "range_error",
         "the model is 257 cells wide; at most 256 fit a VOX model"},
        {"a model 257 tall", [](const fixtures::tempfolder& d) { png(d, pixels(3, 257)); }, 1,
         is<std::range_error>, "range_error",
         "the model is 257 cells tall; at most 256 fit a VOX model"},
        {"grids beyond 2^26 cells", [](const fixtures::tempfolder& d) { png(d, pixels(2000, 255)); },
         500, is<std::length_error>, "length_error",
         "a model space of 500 x 255 x 1000 cells (front width, height, depth) is more than the "
         "67108864 a conversion may use"},
    };
    for (const FailureCase& c : cases) {
        // Once without an output file, which must not appear, and once with one, which must
        // survive.
        for (const bool existing : {false, true}) {
            const fixtures::tempfolder dir;
            c.picture(dir);
            const std::string voxpath = dir.file("strip.vox");
            if (existing)
                fixtures::writefile(voxpath, "an older model");
            // Listed after the setup, so that a partial or temporary file left by the conversion
            // would show as a difference.
            const std::vector<std::string> before = dir.names();
            try {
                cubrelwen::mainfunc(dir.file("strip.png"), voxpath, c.w1, 1, false);
                // Reached only if the conversion returned, which is a failure for each of these
                // cases.
                ADD_FAILURE() << c.what << ": no failure";
            } catch (const std::exception& e) {
                // The type is tested inside the handler so that a wrong one is reported by name
                // and the remaining cases still run.
                EXPECT_TRUE(c.expected(e))
                    << c.what << ": expected " << c.kind << ", got " << typeid(e).name() << " "
                    << e.what();
                // The wording of the imaging library's own errors isn't fixed here, so those cases
                // have no message to look for.
                if (c.message) {
                    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                        << c.what << ": \"" << e.what() << "\" lacks \"" << c.message << "\"";
                }
            }
            EXPECT_EQ(dir.names(), before) << c.what;
            if (existing) {
                // The list of names wouldn't reveal an overwritten file, so the content is
                // compared too.
                EXPECT_EQ(fixtures::readfile(voxpath), "an older model") << c.what;
            }
        }
    }
}

TEST(MainFunc, AnUnwritableOutputPathFailsWithTheFileSystemsError)
{
    const fixtures::tempfolder dir;
    // The picture and the front width are sound, so the missing parent folder is the one thing
    // that can fail.
    png(dir, fixtures::frommap(strip, legend));
    EXPECT_THROW(cubrelwen::mainfunc(dir.file("strip.png"), dir.file("missing/strip.vox"), 4, 1,
                                     false),
                 std::filesystem::filesystem_error);
    // Neither the missing folder nor a temporary file may have been created.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"strip.png"});
}

} // namespace
