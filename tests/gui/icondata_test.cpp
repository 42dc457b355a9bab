// The embedded icon text: its form, and the one icon file it decodes to.
#include "cubrelicon.hpp"
#include "imaging.hpp"
#include "windowicon.hpp"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

std::uint32_t little(const std::string& bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return value;
}

TEST(IconData, IsBase64InLinesOfSixtyFourEachEndedByALineFeed)
{
    const std::string text = cubrelwengui::geticondata();
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.back(), '\n');
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t length = end - start;
        if (end + 1 < text.size())
            ASSERT_EQ(length, 64u) << "line at " << start;
        else
            ASSERT_TRUE(length > 0 && length <= 64 && length % 4 == 0) << "last line";
        start = end + 1;
    }
}

TEST(IconData, DecodesToOneIconOf32BitsWithOrWithoutItsLineFeeds)
{
    const std::string text = cubrelwengui::geticondata();
    std::string joined;
    for (const char c : text)
        if (c != '\n')
            joined += c;
    const std::string bytes = cubrelwengui::decodeicontext(text);
    EXPECT_EQ(cubrelwengui::decodeicontext(joined), bytes);

    // The ICO directory: one icon, 256 x 256 (stored as 0), 32 bits per pixel,
    // its image right after the directory and reaching the end of the file.
    ASSERT_GE(bytes.size(), 22u);
    EXPECT_EQ(little(bytes, 0, 2), 0u);
    EXPECT_EQ(little(bytes, 2, 2), 1u);
    EXPECT_EQ(little(bytes, 4, 2), 1u);
    EXPECT_EQ(little(bytes, 6, 1), 0u);
    EXPECT_EQ(little(bytes, 7, 1), 0u);
    EXPECT_EQ(little(bytes, 10, 2), 1u);
    EXPECT_EQ(little(bytes, 12, 2), 32u);
    EXPECT_EQ(little(bytes, 18, 4), 22u);
    EXPECT_EQ(little(bytes, 14, 4), bytes.size() - 22);
    // The image is stored as PNG, as icons of this size usually are.
    EXPECT_EQ(bytes.substr(22, 8), "\x89PNG\r\n\x1a\n");

    Magick::Image icon = cubrelwen::decodepicture(bytes.data(), bytes.size());
    EXPECT_EQ(icon.columns(), 256u);
    EXPECT_EQ(icon.rows(), 256u);
    unsigned char corner[4], middle[4];
    icon.write(0, 0, 1, 1, "RGBA", Magick::CharPixel, corner);
    icon.write(128, 128, 1, 1, "RGBA", Magick::CharPixel, middle);
    EXPECT_EQ(corner[3], 0);
    EXPECT_EQ(middle[3], 255);
}

TEST(IconData, TextThatIsNoBase64Fails)
{
    for (const char* text : {"", "\n", "AAAB!AAA", "AAABAA", "AAAB\nAA=\n"})
        EXPECT_THROW(cubrelwengui::decodeicontext(text), std::runtime_error) << text;
}

} // namespace
