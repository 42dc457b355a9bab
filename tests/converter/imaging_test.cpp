#include "imaging.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

std::string encode(const char* format)
{
    unsigned char pixels[4 * 3 * 4];
    for (unsigned k = 0; k < sizeof pixels; ++k)
        pixels[k] = static_cast<unsigned char>(k * 5);
    Magick::Image image(4, 3, "RGBA", Magick::CharPixel, pixels);
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

class AllowedFormat : public testing::TestWithParam<const char*> {};

TEST_P(AllowedFormat, DecodesFromItsBytes)
{
    // The fixture is written under the policy too.
    cubrelwen::setupimaging();

    const std::string bytes = encode(GetParam());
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

struct Refused {
    const char* what;
    std::string bytes;
};

TEST(DecodePicture, RefusesEverythingElse)
{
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

TEST(ReadFileBytes, ReadsTheWholeFile)
{
    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path path = dir / "imaging_test_bytes.bin";
    std::string content(100000, '\0');
    for (std::size_t k = 0; k < content.size(); ++k)
        content[k] = static_cast<char>(k * 7);
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(cubrelwen::readfilebytes(path.string()), content);
    std::filesystem::remove(path);
}

TEST(ReadFileBytes, FailsWithTheFileSystemsError)
{
    const std::filesystem::path dir = testing::TempDir();
    EXPECT_THROW(cubrelwen::readfilebytes((dir / "no such file.png").string()), std::system_error);
    EXPECT_THROW(cubrelwen::readfilebytes(dir.string()), std::system_error);
    EXPECT_THROW(cubrelwen::readfilebytes(""), std::system_error);
}

} // namespace
