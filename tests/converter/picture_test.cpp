/*
 * Writes small generated pictures to a temporary folder, reads them back with imgload and compares
 * the result, byte by byte where the format is lossless. The later tests need no image file: they
 * turn pixels or a list of colours straight into a colour table and query it. Two rules run
 * through both halves: alpha above 31 counts as solid, and a picture ends up with at most 255
 * colours, numbered from 1 because index 0 stands for no colour.
 */
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <stdexcept>
#include <system_error>

namespace {

using cubrelwen::rgba;
using fixtures::pixels;

// Steps through the bytes four at a time, one pixel per step, and packs each pixel into one
// integer so that a set can count it. Alpha is part of the key, so two colours that differ only
// there count as two.
std::set<std::uint32_t> distinct(const cubrelwen::picture& pic)
{
    std::set<std::uint32_t> seen;
    for (std::size_t k = 0; k < pic.bytes.size(); k += 4)
        seen.insert(cubrelwen::packkey(cubrelwen::tocol(&pic.bytes[k])));
    return seen;
}

// Rows lie one after the other: in a picture 8 wide, row 4, column 4 is pixel 36 and starts at
// byte 144. The row comes before the column, and both must lie inside the picture.
rgba pixelof(const cubrelwen::picture& pic, std::size_t y, std::size_t x)
{
    return cubrelwen::tocol(&pic.bytes[(y * pic.w + x) * 4]);
}

// The format alone decides how the bytes are encoded; the name is free to disagree with it. Calls
// that share a folder and give no name use the same file.
cubrelwen::picture load(const fixtures::tempfolder& dir, const pixels& p, const char* format,
                        const char* name = "strip.png")
{
    fixtures::writefile(dir.file(name), fixtures::encode(p, format));
    return cubrelwen::imgload(dir.file(name));
}

TEST(ImgLoad, KeepsUpTo255ColoursExactlyAlphaIncluded)
{
    // 255 distinct values, among them the alphas either side of the solid threshold.
    const std::uint8_t alphas[] = {0, 31, 32, 128, 255};
    // 17 x 15 gives exactly 255 pixels, so the picture is at the limit only if no two of them are
    // equal.
    pixels p(17, 15);
    // Red is unique within a run of 51 pixels, and green tells the five runs apart. Pixel 52, for
    // example, is red 5, green 3, blue 364 - 256 = 108, alpha 31.
    for (std::size_t k = 0; k < p.px.size(); ++k)
        p.px[k] = {static_cast<std::uint8_t>(k % 51 * 5), static_cast<std::uint8_t>(k / 51 * 3),
                   static_cast<std::uint8_t>(k * 7), alphas[k / 51]};
    const fixtures::tempfolder dir;
    const cubrelwen::picture pic = load(dir, p, "PNG");
    ASSERT_EQ(pic.w, 17u);
    ASSERT_EQ(pic.h, 15u);
    // The first 51 pixels have alpha 0 and differ only in their colour bytes, so the count reaches
    // 255 only if colours under full transparency survive too.
    EXPECT_EQ(distinct(pic).size(), 255u);
    EXPECT_EQ(pic.bytes, fixtures::topicture(p).bytes);
}

TEST(ImgLoad, ReducesMoreThan255ColoursAndKeepsTheirAlpha)
{
    // 48 x 64 colours, each on two pixels side by side, in four bands of
    // alpha: two empty, two solid.
    const std::uint8_t alphas[] = {0, 20, 128, 255};
    pixels p(96, 64);
    // Halving x makes the pairs of equal pixels. At x 50, y 20 the colour is red 125, green 80,
    // blue 500 & 255 = 244, and alpha 128 from the third band of 24 columns.
    for (std::size_t y = 0; y < p.h; ++y)
        for (std::size_t x = 0; x < p.w; ++x)
            p.at(y, x) = {static_cast<std::uint8_t>(x / 2 * 5), static_cast<std::uint8_t>(y * 4),
                          static_cast<std::uint8_t>((x / 2 * y) & 255), alphas[x / 24]};
    const fixtures::tempfolder dir;
    const cubrelwen::picture pic = load(dir, p, "PNG");
    ASSERT_EQ(pic.w, 96u);
    ASSERT_EQ(pic.h, 64u);
    // The upper bound is what getpalette accepts; the lower one catches a reduction that fits the
    // limit by throwing away nearly all detail.
    const std::size_t n = distinct(pic).size();
    EXPECT_LE(n, 255u);
    EXPECT_GT(n, 64u) << "the reduction should keep a useful number of colours";
    std::set<int> alphaseen;
    for (std::size_t y = 0; y < p.h; ++y)
        for (std::size_t x = 0; x < p.w; ++x) {
            const int a = pixelof(pic, y, x).a;
            alphaseen.insert(a);
            // An alpha may move during the reduction, but not across the threshold: 20 may not
            // rise above 31, nor 128 fall to 31 or below, as either would add or remove voxels.
            ASSERT_EQ(a > 31, p.at(y, x).a > 31) << "pixel " << y << ", " << x << " alpha " << a;
            // An odd column and the one before it share x / 2, and as bands are 24 wide they share
            // the alpha as well, so the source pixels are equal.
            if (x % 2) {
                ASSERT_EQ(pixelof(pic, y, x), pixelof(pic, y, x - 1))
                    << "no dithering: equal colours stay equal, at " << y << ", " << x;
            }
        }
    EXPECT_TRUE(alphaseen.count(0)) << "fully transparent pixels stay transparent";
    EXPECT_TRUE(alphaseen.count(255)) << "opaque pixels stay opaque";
    // With 0 and 255 already required, a third value means the alphas in between were not all
    // pushed to one of the ends.
    EXPECT_GE(alphaseen.size(), 3u);
}

TEST(ImgLoad, PicturesWithoutAlphaComeOutOpaque)
{
    pixels p(5, 3, {200, 100, 50, 255});
    p.at(1, 2) = {10, 10, 10, 255};
    const fixtures::tempfolder dir;
    struct Case {
        const char* format;
        const char* why;
    };
    const Case cases[] = {
        {"JPEG", "JPEG has no alpha"},
        {"PPM", "PNM has no alpha"},
        {"BMP3", "24-bit BMP has no alpha"},
    };
    for (const Case& c : cases) {
        const cubrelwen::picture pic = load(dir, p, c.format);
        // Byte 3 is the first pixel's alpha, and every fourth byte after it is the next one's. The
        // colours go unchecked here because JPEG may alter them.
        for (std::size_t k = 3; k < pic.bytes.size(); k += 4)
            ASSERT_EQ(pic.bytes[k], 255) << c.format << ": " << c.why;
    }
    // A lossless one also keeps the colours as they were.
    EXPECT_EQ(load(dir, p, "PPM").bytes, fixtures::topicture(p).bytes);
}

// A 32-bit BMP without alpha: the fourth byte of each pixel is padding, here 0.
std::string paddedbmp(const pixels& p)
{
    std::string b;
    // Appends the low n bytes of v, lowest first, as BMP stores its numbers: le(54, 4) gives 54,
    // 0, 0, 0. The shift count is 8 * k, since multiplication binds tighter than the shift.
    const auto le = [&b](std::uint32_t v, int n) {
        for (int k = 0; k < n; ++k)
            b += static_cast<char>(v >> 8 * k);
    };
    // At four bytes a pixel each row is already a multiple of four bytes long, so rows need no
    // filling up. For 9 x 3 pixels this is 108.
    const auto data = static_cast<std::uint32_t>(p.w * p.h * 4);
    b += "BM";
    // The whole file's size: a 14-byte file header, a 40-byte picture header and the pixels, 162
    // bytes for 9 x 3. The same 54 further down is the offset at which the pixels start.
    le(54 + data, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);                               // header size
    le(static_cast<std::uint32_t>(p.w), 4);
    le(static_cast<std::uint32_t>(p.h), 4);  // positive: bottom row first
    le(1, 2);                                // planes
    le(32, 2);                               // bits per pixel
    le(0, 4);                                // no compression, no bit fields
    le(data, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    // Testing before decrementing visits p.h - 1 down to 0 and then stops; an unsigned y would
    // never fail a test for y >= 0.
    for (std::size_t y = p.h; y-- > 0;)
        for (std::size_t x = 0; x < p.w; ++x) {
            const rgba c = p.at(y, x);
            // BMP keeps blue first and red last. The pixel's own alpha is dropped, so a comparison
            // with p holds only if p is opaque.
            b += {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), '\0'};
        }
    return b;
}

TEST(ImgLoad, BmpsWithoutAlphaComeOutOpaqueInTheirColours)
{
    // 9 x 3, with as many colours as the palette's bits allow.
    const auto strip = [](std::size_t colours) {
        pixels p(9, 3);
        for (std::size_t k = 0; k < p.px.size(); ++k) {
            const std::size_t c = k % colours;
            p.px[k] = {static_cast<std::uint8_t>(c * 9), static_cast<std::uint8_t>(200 - c * 5),
                       static_cast<std::uint8_t>(c % 3 * 100), 255};
        }
        return p;
    };
    // The outer call fixes the compression and returns the function that encodewith takes to
    // prepare the image. Alpha is switched off there, so that the palette picture has none.
    const auto palette = [](Magick::CompressionType compression) {
        return [compression](Magick::Image& image) {
            image.matte(false);
            image.type(Magick::PaletteType);
            image.compressType(compression);
        };
    };
    struct Case {
        const char* what;
        pixels p;
        std::string bytes;
    };
    // The number of colours sets the palette's depth: 2 fit one bit, 16 fit four, and 27 need
    // eight.
    const pixels two = strip(2), sixteen = strip(16), many = strip(27);
    const Case cases[] = {
        {"1-bit palette", two, fixtures::encodewith(two, "BMP3", palette(Magick::NoCompression))},
        {"4-bit palette", sixteen,
         fixtures::encodewith(sixteen, "BMP3", palette(Magick::NoCompression))},
        {"8-bit palette", many, fixtures::encodewith(many, "BMP3", palette(Magick::NoCompression))},
        {"8-bit palette, run-length coded", many,
         fixtures::encodewith(many, "BMP3", palette(Magick::RLECompression))},
        {"OS/2 palette", many, fixtures::encodewith(many, "BMP2", palette(Magick::NoCompression))},
        {"32 bits, the fourth padding", many, paddedbmp(many)},
    };
    const fixtures::tempfolder dir;
    for (const Case& c : cases) {
        fixtures::writefile(dir.file("strip.bmp"), c.bytes);
        EXPECT_EQ(cubrelwen::imgload(dir.file("strip.bmp")).bytes, fixtures::topicture(c.p).bytes)
            << c.what;
    }
}

TEST(ImgLoad, SixteenBitSamplesKeepTheirHighByte)
{
    struct Case {
        std::uint16_t sample;
        std::uint8_t expected;
        const char* why;
    };
    // The expected value is the sample shifted right by 8. 0x1FFF becomes 0x1F, 31, while rounding
    // 8191 / 257 = 31.9 would give 32 and turn an empty pixel solid.
    const Case cases[] = {
        {0x1FFF, 31, "as alpha: empty, where rounding gives a solid 32"},
        {0x2000, 32, "as alpha: the first solid value"},
        {0x00FF, 0, "rounding gives 1"},
        {0xFF00, 255, "rounding gives 254"},
        {0x8080, 128, ""},
        {0xFFFF, 255, ""},
    };
    // One pixel per case, the sample in every channel.
    std::vector<std::uint16_t> samples;
    for (const Case& c : cases)
        samples.insert(samples.end(), 4, c.sample);
    cubrelwen::setupimaging();
    Magick::Image image(std::size(cases), 1, "RGBA", Magick::ShortPixel, samples.data());
    // Asks for 16-bit samples in the PNG. At 8 bits the low byte would be gone before imgload read
    // the picture, and the test would prove nothing.
    image.depth(16);
    image.magick("PNG");
    Magick::Blob blob;
    image.write(&blob);
    const fixtures::tempfolder dir;
    fixtures::writefile(dir.file("deep.png"), fixtures::bytesof(blob));
    const cubrelwen::picture pic = cubrelwen::imgload(dir.file("deep.png"));
    // Must hold before the loop, as pixelof does not check its position against the picture.
    ASSERT_EQ(pic.w, std::size(cases));
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(pixelof(pic, 0, k), (rgba{cases[k].expected, cases[k].expected,
                                            cases[k].expected, cases[k].expected}))
            << std::hex << cases[k].sample << ": " << cases[k].why;
}

TEST(ImgLoad, GreyPicturesGiveGreyRgb)
{
    // Eight greys from 0 to 210. PGM stores a single sample per pixel, so equal bytes show that it
    // was spread over red, green and blue and that alpha was filled in.
    pixels p(4, 2);
    for (std::size_t k = 0; k < p.px.size(); ++k) {
        const auto v = static_cast<std::uint8_t>(k * 30);
        p.px[k] = {v, v, v, 255};
    }
    const fixtures::tempfolder dir;
    EXPECT_EQ(load(dir, p, "PGM").bytes, fixtures::topicture(p).bytes);
}

TEST(ImgLoad, CmykPicturesComeOutAsRgb)
{
    const fixtures::tempfolder dir;
    const pixels p(8, 8, {200, 30, 30, 255});
    Magick::Image image(p.w, p.h, "RGBA", Magick::CharPixel, p.px.data());
    // Converts the pixels, so that the JPEG is written with four ink channels in place of red,
    // green and blue.
    image.colorSpace(MagickCore::CMYKColorspace);
    image.magick("JPEG");
    Magick::Blob blob;
    image.write(&blob);
    fixtures::writefile(dir.file("cmyk.jpg"),
                        std::string(static_cast<const char*>(blob.data()), blob.length()));
    const cubrelwen::picture pic = cubrelwen::imgload(dir.file("cmyk.jpg"));
    const rgba c = pixelof(pic, 4, 4);
    // Both the trip through CMYK and JPEG's compression cost some precision, hence the margin.
    // Alpha has none: the fourth ink channel must not be taken for it.
    EXPECT_NEAR(c.r, 200, 8);
    EXPECT_NEAR(c.g, 30, 8);
    EXPECT_NEAR(c.b, 30, 8);
    EXPECT_EQ(c.a, 255);
}

TEST(ImgLoad, TheFormatComesFromTheBytesNotTheName)
{
    const pixels p(3, 2, {1, 2, 3, 255});
    const fixtures::tempfolder dir;
    EXPECT_EQ(load(dir, p, "PNG", "strip.gif").bytes, fixtures::topicture(p).bytes);
    // GIF is limited to a palette, but one opaque colour fits it exactly, so the bytes can be
    // compared here as well.
    EXPECT_EQ(load(dir, p, "GIF", "strip.png").bytes, fixtures::topicture(p).bytes);
}

TEST(ImgLoad, FailsWithTheFileSystemsOrTheImagingLibrarysError)
{
    const fixtures::tempfolder dir;
    // A path that can't be read as a file fails before any decoding, with the system's error;
    // readable bytes that are no accepted picture fail with Magick's.
    EXPECT_THROW(cubrelwen::imgload(dir.file("missing.png")), std::system_error);
    EXPECT_THROW(cubrelwen::imgload(dir.path.string()), std::system_error);

    struct Case {
        const char* name;
        std::string bytes;
    };
    // The SVG is a proper picture, yet it must be refused like plain text and like a file without
    // bytes.
    const Case cases[] = {
        {"notes.png", "just some text\n"},
        {"drawing.png", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"3\">"
                        "<rect width=\"9\" height=\"3\" fill=\"red\"/></svg>"},
        {"empty.png", ""},
    };
    for (const Case& c : cases) {
        fixtures::writefile(dir.file(c.name), c.bytes);
        EXPECT_THROW(cubrelwen::imgload(dir.file(c.name)), Magick::Exception) << c.name;
    }
}

// Scanning by columns would meet green second, right after the transparent corner. By rows the
// order is clear 1, red 2, half red 3, blue 4, green 5.
TEST(GetPalette, NumbersColoursByFirstAppearanceInRowOrder)
{
    const rgba clear{9, 9, 9, 0}, red{255, 0, 0, 255}, redhalf{255, 0, 0, 128}, blue{0, 0, 255, 255},
        green{0, 255, 0, 255};
    // Blue first appears at row 0, column 5, green at row 1, column 0.
    const pixels p = fixtures::frommap({"crrhrb", "gcrbbb"}, {{'c', clear},
                                                                {'r', red},
                                                                {'h', redhalf},
                                                                {'b', blue},
                                                                {'g', green}});
    const cubrelwen::colourtable table = cubrelwen::getpalette(fixtures::topicture(p));
    const std::vector<rgba> expected = {clear, red, redhalf, blue, green};
    EXPECT_EQ(table.colindex, expected) << "a transparent top-left pixel is index 1 too; "
                                           "colours differing only in alpha are two";
    ASSERT_EQ(table.col.size(), expected.size());
    // The list counts from 0 and the indices from 1, so blue, at position 3 of the list, has index
    // 4.
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(table.col.at(cubrelwen::packkey(expected[k])), k + 1);
}

TEST(GetPalette, OneColourIsOneEntry)
{
    const pixels p(4, 4, {7, 7, 7, 255});
    const cubrelwen::colourtable table = cubrelwen::getpalette(fixtures::topicture(p));
    EXPECT_EQ(table.colindex, std::vector<rgba>{p.px[0]});
}

TEST(GetPalette, RefusesMoreThan255Colours)
{
    // 256 pixels with 256 reds are one colour too many. Making the last equal to the first leaves
    // 255, so both sides of the limit are tried.
    pixels p(16, 16);
    for (std::size_t k = 0; k < p.px.size(); ++k)
        p.px[k] = {static_cast<std::uint8_t>(k), 0, 0, 255};
    EXPECT_THROW(cubrelwen::getpalette(fixtures::topicture(p)), std::range_error);
    p.px[255] = p.px[0];
    EXPECT_EQ(cubrelwen::getpalette(fixtures::topicture(p)).colindex.size(), 255u);
}

TEST(ColourLookups, AnswerForTheTableAndFailOutsideIt)
{
    const rgba a{1, 2, 3, 31}, b{4, 5, 6, 32};
    const cubrelwen::context ctx = fixtures::withcolours({a, b});
    EXPECT_EQ(cubrelwen::getcolindex(ctx, a), 1);
    EXPECT_EQ(cubrelwen::getcolindex(ctx, b), 2);
    // Differs from a in alpha only, so the lookup must compare all four channels.
    EXPECT_THROW(cubrelwen::getcolindex(ctx, rgba{1, 2, 3, 32}), std::out_of_range);

    // Index 0 belongs to no entry and answers as fully transparent black, not as the first colour.
    EXPECT_EQ(cubrelwen::geta(ctx, 0), 0);
    EXPECT_EQ(cubrelwen::geta(ctx, 2), 32);
    EXPECT_EQ(cubrelwen::getrgba(ctx, 0), (rgba{0, 0, 0, 0}));
    EXPECT_EQ(cubrelwen::getrgba(ctx, 1), a);
    // With two colours, 3 is the first index past the end. -1 must be refused as well and not wrap
    // round to some entry.
    for (const std::int64_t beyond : {std::int64_t{3}, std::int64_t{255}, std::int64_t{-1}}) {
        EXPECT_THROW(cubrelwen::geta(ctx, beyond), std::out_of_range) << beyond;
        EXPECT_THROW(cubrelwen::getrgba(ctx, beyond), std::out_of_range) << beyond;
    }
}

TEST(SolidTest, AlphaAbove31IsSolid)
{
    // The colours get the indices 1 to 4, so with 0 the table answers for five and 5 is the first
    // beyond it.
    const cubrelwen::context ctx =
        fixtures::withcolours({{0, 0, 0, 0}, {1, 1, 1, 31}, {2, 2, 2, 32}, {3, 3, 3, 255}});
    const cubrelwen::solidtable solid = cubrelwen::makesolidtable(ctx);
    EXPECT_FALSE(cubrelwen::issolid(solid, 0)) << "no colour";
    EXPECT_FALSE(cubrelwen::issolid(solid, 1)) << "alpha 0";
    EXPECT_FALSE(cubrelwen::issolid(solid, 2)) << "alpha 31";
    EXPECT_TRUE(cubrelwen::issolid(solid, 3)) << "alpha 32";
    EXPECT_TRUE(cubrelwen::issolid(solid, 4)) << "alpha 255";
    EXPECT_THROW(cubrelwen::issolid(solid, 5), std::out_of_range) << "beyond the table";
}

} // namespace
