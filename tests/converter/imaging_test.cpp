/*
 * Feeds encoded pictures to the decode and ping functions and checks the sizes, pixels or
 * exceptions that come back; the last two tests cover reading a file's bytes. Sound pictures
 * mostly come from Magick++ itself, while damaged or odd PNGs are assembled by a small writer that
 * builds on checksum, chunk and zlib helpers. Where a picture goes through both decode and ping,
 * the two must agree on its size. The library's resource limits are shared by the whole process,
 * so a test that lowers them has to restore them before the next decode.
 */
#include "fixtures.hpp"
#include "imaging.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <system_error>
#include <vector>

namespace {

using cubrelwen::rgba;

// Returns a 4 x 3 picture in the given format, with varying colour and alpha.
std::string encode(const char* format)
{
    // Twelve pixels of four bytes are 48 bytes, and the largest value is 47 * 5 = 235, so none
    // wraps.
    unsigned char pixels[4 * 3 * 4];
    for (unsigned k = 0; k < sizeof pixels; ++k)
        pixels[k] = static_cast<unsigned char>(k * 5);
    Magick::Image image(4, 3, "RGBA", Magick::CharPixel, pixels);
    // A blob has no file extension, so the encoder has to be chosen by name before the write.
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// The parameter is the Magick++ name of a format that must decode.
class AllowedFormat : public testing::TestWithParam<const char*> {};

TEST_P(AllowedFormat, DecodesFromItsBytes)
{
    // The fixture is written under the policy too.
    cubrelwen::setupimaging();

    const std::string bytes = encode(GetParam());
    // No file name or format goes with the bytes, so the decoder has to recognise the format from
    // the content alone.
    const Magick::Image image = cubrelwen::decodepicture(bytes.data(), bytes.size());
    EXPECT_EQ(image.columns(), 4u);
    EXPECT_EQ(image.rows(), 3u);
    const Magick::Image pinged = cubrelwen::pingpicture(bytes.data(), bytes.size());
    EXPECT_EQ(pinged.columns(), 4u);
    EXPECT_EQ(pinged.rows(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Raster, AllowedFormat,
                         testing::Values("PNG", "GIF", "JPEG", "BMP", "ICO", "WEBP", "TIFF",
                                         "PPM", "PGM", "PBM", "PAM", "PCX"));

// The bytes are a std::string because some inputs hold zero bytes, which would cut a plain C
// string short.
struct Refused {
    const char* what;
    std::string bytes;
};

TEST(DecodePicture, RefusesEverythingElse)
{
    // The truncated PNG keeps the 8-byte signature and the length, type and width of its first
    // chunk (8 + 4 + 4 + 4 = 20 bytes), so it starts like a PNG but ends before the height.
    const Refused cases[] = {
        {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>"},
        {"svg with xml prolog", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                "width=\"4\" height=\"4\"></svg>"},
        {"mvg", "push graphic-context\nviewbox 0 0 4 4\nfill red\nrectangle 0,0 3,3\n"
                "pop graphic-context\n"},
        {"msl", "<?xml version=\"1.0\"?>\n<image><read filename=\"/etc/passwd\"/></image>"},
        {"postscript", "%!PS-Adobe-3.0\n0 0 moveto 4 4 lineto stroke showpage\n"},
        {"xpm", "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n"},
        {"plain text", "hello, world\n"},
        {"empty", ""},
        {"truncated png", encode("PNG").substr(0, 20)},
    };
    for (const Refused& c : cases) {
        EXPECT_THROW(cubrelwen::decodepicture(c.bytes.data(), c.bytes.size()), Magick::Exception)
            << c.what;
    }
}

// PNG by hand, for the files Magick++ would never write.
std::uint32_t crc32(const std::string& bytes)
{
    // This is the CRC that PNG chunks use: it starts with all bits set, takes each byte lowest bit
    // first and is inverted at the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast, a byte of 0x80 or more could be sign-extended where char is signed and
        // would disturb the upper 24 bits.
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Appends the highest byte first, as PNG wants its numbers: 300 becomes 00 00 01 2C.
void be32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(v >> shift);
}

// Builds length, type, data and checksum. With goodcrc false, one bit of the checksum is flipped
// and the rest of the chunk stays correct.
std::string pngchunk(const char* type, const std::string& data, bool goodcrc = true)
{
    std::string chunk;
    // The length counts the data only, while the checksum below covers the type as well.
    be32(chunk, static_cast<std::uint32_t>(data.size()));
    const std::string body = type + data;
    chunk += body;
    be32(chunk, crc32(body) ^ (goodcrc ? 0u : 1u));
    return chunk;
}

// A zlib stream of stored blocks: no compression needed.
std::string zstored(const std::string& data)
{
    std::string z = "\x78\x01";
    std::size_t at = 0;
    // The body runs once even for empty data, because a stream needs a final block.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become a block of 65535 and a last
        // one of 4465.
        const std::size_t n = std::min<std::size_t>(data.size() - at, 65535);
        // The first byte is 1 on the last block and 0 before it. The length follows, low byte
        // first, and then its complement, which a reader compares with it.
        z += static_cast<char>(at + n == data.size() ? 1 : 0);
        z += static_cast<char>(n);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n);
        z += static_cast<char>(~n >> 8);
        z += data.substr(at, n);
        at += n;
    } while (at < data.size());
    // The stream ends with the Adler-32 checksum of the uncompressed data: a is one plus the sum
    // of the bytes, b the sum of the successive values of a, both modulo 65521.
    std::uint32_t a = 1, b = 0;
    for (const char c : data) {
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    be32(z, b << 16 | a);
    return z;
}

// An 8-bit RGB PNG of w x h whose image data holds these rows (filter byte 0 each).
std::string handmadepng(std::uint32_t w, std::uint32_t h, const std::vector<std::string>& rows,
                        const std::string& extrachunks = "")
{
    // The number of rows isn't compared with h, nor their length with w, so a caller can declare a
    // larger picture than the data fills.
    std::string header;
    be32(header, w);
    be32(header, h);
    // These are bit depth 8, colour type 2 (RGB), and zero for compression, filter and interlace.
    // The explicit length keeps the zero bytes, at which the literal would otherwise end.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string data;
    for (const std::string& row : rows)
        data += '\0' + row;
    return "\x89PNG\r\n\x1a\n" + pngchunk("IHDR", header) + extrachunks +
           pngchunk("IDAT", zstored(data)) + pngchunk("IEND", "");
}

// Two rows of three RGB pixels. The 18 bytes all differ, so a swapped channel, pixel or row would
// show.
const std::vector<std::string> pngrows = {std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9),
                                          std::string("\xa0\xb0\xc0\xd0\xe0\xf0\x01\x02\x03", 9)};

// An opaque picture whose channels change at different rates; the casts let the values wrap at
// 256.
fixtures::pixels noise(std::size_t w, std::size_t h)
{
    fixtures::pixels p(w, h);
    for (std::size_t k = 0; k < p.px.size(); ++k)
        p.px[k] = {static_cast<std::uint8_t>(k * 37), static_cast<std::uint8_t>(k * 11),
                   static_cast<std::uint8_t>(k / 3), 255};
    return p;
}

TEST(DecodePicture, FailsOnAPictureItCannotDecodeWhole)
{
    const std::string jpeg = fixtures::encode(noise(64, 48), "JPEG");
    const std::string gif = fixtures::encode(noise(64, 48), "GIF");
    // Checked first, because a mistake in the PNG writer would make the refusals below pass for
    // the wrong reason. The two calls build equal strings, so the size of one fits the data of the
    // other, and both live until the full expression ends.
    ASSERT_EQ(cubrelwen::decodepicture(handmadepng(3, 2, pngrows).data(),
                                       handmadepng(3, 2, pngrows).size())
                  .rows(),
              2u)
        << "the handmade PNG itself is sound";
    // The first PNG declares three rows and holds two. The icon is a bare header whose entry
    // count, the last two bytes, is zero.
    const Refused cases[] = {
        {"png a row short", handmadepng(3, 3, pngrows)},
        {"png wider than its decoder takes", handmadepng(2000000, 1, {})},
        {"icon without entries", std::string("\0\0\1\0\0\0", 6)},
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"gif cut in half", gif.substr(0, gif.size() / 2)},
    };
    for (const Refused& c : cases) {
        EXPECT_THROW(cubrelwen::decodepicture(c.bytes.data(), c.bytes.size()), Magick::Exception)
            << c.what;
    }
    // This relies on the icon being the third case; a case added before it would change what is
    // pinged.
    const std::string noentries = cases[2].bytes;
    EXPECT_THROW(cubrelwen::pingpicture(noentries.data(), noentries.size()), Magick::Exception);
}

// Sets the library's limits for one test and puts them back.
struct limits {
    // The values are read when the object is built, so it has to exist before a limit is changed.
    // A test that lowers a limit not listed here must add it, or the change leaks into later
    // tests.
    const MagickCore::MagickSizeType width = Magick::ResourceLimits::width();
    const MagickCore::MagickSizeType memory = Magick::ResourceLimits::memory();
    const MagickCore::MagickSizeType map = Magick::ResourceLimits::map();
    const MagickCore::MagickSizeType disk = Magick::ResourceLimits::disk();
    // Runs when the scope ends, also if an exception leaves it.
    ~limits()
    {
        Magick::ResourceLimits::width(width);
        Magick::ResourceLimits::memory(memory);
        Magick::ResourceLimits::map(map);
        Magick::ResourceLimits::disk(disk);
    }
};

TEST(DecodePicture, FailsOnAPictureBeyondTheLibrarysLimits)
{
    // The PNG reader gives up on a picture too wide without a word.
    for (const char* format : {"PNG", "BMP"}) {
        // Encoded while the normal limits hold, since writing the picture needs the library's
        // pixel memory too.
        const std::string bytes = fixtures::encode(noise(300, 20), format);
        {
            // The object needs a name: an unnamed temporary would restore the limits at the end of
            // this statement.
            const limits saved;
            Magick::ResourceLimits::width(200);
            EXPECT_THROW(cubrelwen::decodepicture(bytes.data(), bytes.size()), Magick::Exception)
                << format << " wider than the library's limit";
        }
        {
            const limits saved;
            // The pixel cache can move from memory to a mapped file and then to disk, so all three
            // are lowered. The 6000 pixels of 300 x 20, with at least three bytes each, don't fit
            // in 10000.
            Magick::ResourceLimits::memory(10000);
            Magick::ResourceLimits::map(10000);
            Magick::ResourceLimits::disk(10000);
            EXPECT_THROW(cubrelwen::decodepicture(bytes.data(), bytes.size()), Magick::Exception)
                << format << " larger than the pixel cache";
        }
        // The same bytes now decode, which ties the failures above to the limits and shows that
        // these were put back.
        EXPECT_EQ(cubrelwen::decodepicture(bytes.data(), bytes.size()).columns(), 300u)
            << format << " within the limits";
    }
}

TEST(DecodePicture, WarningsThatLeaveThePixelsWholePass)
{
    const fixtures::pixels expected = [] {
        fixtures::pixels p(3, 2);
        for (std::size_t k = 0; k < p.px.size(); ++k) {
            // Pixel k = 4 is in row 4 / 3 = 1 at byte 4 % 3 * 3 = 3, which gives d0, e0, f0.
            const std::string& row = pngrows[k / 3];
            const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(row[k % 3 * 3 + i]); };
            p.px[k] = {at(0), at(1), at(2), 255};
        }
        return p;
    }();
    // The profile chunk is a name, a zero byte, a compression method of 0 and a valid zlib stream,
    // so only the profile inside it is bad. The text chunk is wrong in its checksum alone.
    const Refused cases[] = {
        {"a colour profile the library rejects",
         handmadepng(3, 2, pngrows, pngchunk("iCCP", std::string("icc\0\0", 5) + zstored("junk")))},
        {"a text chunk with a wrong checksum",
         handmadepng(3, 2, pngrows, pngchunk("tEXt", std::string("Comment\0hi", 10), false))},
    };
    for (const Refused& c : cases) {
        const Magick::Image image = cubrelwen::decodepicture(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(fixtures::pixelsof(image).px, expected.px) << c.what;
    }
}

TEST(DecodePicture, AGifIsItsCanvasWithItsFirstFrameAtItsOffset)
{
    // A 4 x 3 frame at (2, 1) of a 10 x 6 canvas.
    struct Case {
        const char* what;
        bool hole;
    };
    const Case cases[] = {
        {"an opaque frame: the rest is transparent black", false},
        {"a frame with a transparent colour: the rest is in that colour", true},
    };
    for (const Case& c : cases) {
        // Twelve colours fit a GIF palette, so the pixels can be compared exactly.
        fixtures::pixels frame = noise(4, 3);
        // Row 1, column 2 of the frame is row 2, column 4 of the canvas once the offset is added.
        if (c.hole)
            frame.at(1, 2) = {0, 0, 0, 0};
        const std::string bytes = fixtures::encodewith(frame, "GIF", [](Magick::Image& image) {
            image.page(Magick::Geometry(10, 6, 2, 1));
        });
        const Magick::Image image = cubrelwen::decodepicture(bytes.data(), bytes.size());
        const Magick::Image header = cubrelwen::pingpicture(bytes.data(), bytes.size());
        ASSERT_EQ(image.columns(), 10u) << c.what;
        ASSERT_EQ(image.rows(), 6u) << c.what;
        EXPECT_EQ(header.columns(), 10u) << c.what << ": the ping agrees";
        EXPECT_EQ(header.rows(), 6u) << c.what << ": the ping agrees";
        const fixtures::pixels got = fixtures::pixelsof(image);
        // The colour behind the transparent entry isn't fixed by the test, so it's read from the
        // hole itself; only its alpha must be 0.
        const rgba outside = c.hole ? got.at(1 + 1, 2 + 2) : rgba{0, 0, 0, 0};
        EXPECT_EQ(outside.a, 0) << c.what;
        for (std::size_t y = 0; y < 6; ++y)
            for (std::size_t x = 0; x < 10; ++x) {
                const bool inframe = x >= 2 && x < 6 && y >= 1 && y < 4;
                const bool hole = c.hole && y == 2 && x == 4;
                const rgba want = inframe && !hole ? frame.at(y - 1, x - 2) : outside;
                EXPECT_EQ(got.at(y, x), want) << c.what << " at " << y << ", " << x;
            }
    }
}

TEST(DecodePicture, AnIconGivesItsLargestEntry)
{
    struct Entry {
        std::size_t size;
        rgba colour;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::size_t size;
        rgba colour;
    };
    const rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255};
    // Each entry has its own colour, since the size alone couldn't tell which of two equally large
    // entries was taken.
    const Case cases[] = {
        {"largest in the middle", {{16, red}, {48, green}, {32, blue}}, 48, green},
        {"largest first", {{32, blue}, {16, red}}, 32, blue},
        {"two of the largest size: the first", {{16, red}, {32, white}, {32, blue}}, 32, white},
        {"one entry", {{24, green}}, 24, green},
    };
    // Called here because the icons are written with Magick++ before the first decode.
    cubrelwen::setupimaging();
    for (const Case& c : cases) {
        std::list<Magick::Image> entries;
        for (const Entry& e : c.entries) {
            const fixtures::pixels p(e.size, e.size, e.colour);
            // The pixels are passed as raw bytes, which relies on rgba being four packed bytes in
            // the order red, green, blue, alpha.
            entries.emplace_back(p.w, p.h, "RGBA", Magick::CharPixel, p.px.data());
            entries.back().magick("ICO");
        }
        Magick::Blob blob;
        Magick::writeImages(entries.begin(), entries.end(), &blob);
        const std::string bytes = fixtures::bytesof(blob);
        const Magick::Image image = cubrelwen::decodepicture(bytes.data(), bytes.size());
        const Magick::Image header = cubrelwen::pingpicture(bytes.data(), bytes.size());
        EXPECT_EQ(image.columns(), c.size) << c.what;
        EXPECT_EQ(image.rows(), c.size) << c.what;
        EXPECT_EQ(header.columns(), c.size) << c.what << ": the ping agrees";
        EXPECT_EQ(fixtures::pixelsof(image).px, fixtures::pixels(c.size, c.size, c.colour).px)
            << c.what;
    }
}

TEST(ReadFileBytes, ReadsTheWholeFile)
{
    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path path = dir / "imaging_test_bytes.bin";
    std::string content(100000, '\0');
    // As 7 is odd, the values run through all 256 bytes, among them zero and both line-end
    // characters, so a read in text mode or one that stops at zero would show.
    for (std::size_t k = 0; k < content.size(); ++k)
        content[k] = static_cast<char>(k * 7);
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before it's read back.
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(cubrelwen::readfilebytes(path.string()), content);
    std::filesystem::remove(path);
}

TEST(ReadFileBytes, FailsWithTheFileSystemsError)
{
    const std::filesystem::path dir = testing::TempDir();
    EXPECT_THROW(cubrelwen::readfilebytes((dir / "no such file.png").string()), std::system_error);
    // On POSIX systems a folder can often be opened for reading and fails only at the first read,
    // so that error has to be reported too.
    EXPECT_THROW(cubrelwen::readfilebytes(dir.string()), std::system_error);
    EXPECT_THROW(cubrelwen::readfilebytes(""), std::system_error);
}

} // namespace
