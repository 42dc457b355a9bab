// Pictures handed to Tk, and the window icon that must decode.
#include "cubrelicon.hpp"
#include "guiharness.hpp"
#include "tkphoto.hpp"
#include "windowicon.hpp"

#include <Magick++.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using PhotoTest = GuiTest;

TEST_F(PhotoTest, APhotoImageKeepsEveryPixelAndItsTransparency)
{
    // 3 x 2: opaque colours, one fully transparent pixel, one half transparent.
    const unsigned char pixels[] = {
        255, 0, 0, 255,   0, 128, 255, 255,   0, 0, 0, 0,
        10, 20, 30, 255,  200, 100, 50, 128,  1, 2, 3, 255,
    };
    // Magick++ reads the bytes row by row, four to a pixel in the order of the map "RGBA", so
    // pixel (1, 1) starts at byte (1 * 3 + 1) * 4 = 16.
    const Magick::Image picture(3, 2, "RGBA", Magick::CharPixel, pixels);
    const std::string photo = cubrelwengui::makephotoimage(interp, picture);

    EXPECT_EQ(call({"image", "width", photo}), "3");
    EXPECT_EQ(call({"image", "height", photo}), "2");
    struct pixelcase {
        const char* x;
        const char* y;
        const char* rgb;
        const char* transparent;
    };
    // Tk's transparency query answers 1 just for a pixel with alpha 0. The half transparent pixel
    // (1, 1), alpha 128, therefore counts as 0, and its colour must come back unblended as 200 100
    // 50.
    const pixelcase cases[] = {
        {"0", "0", "255 0 0", "0"},
        {"1", "0", "0 128 255", "0"},
        {"2", "0", "0 0 0", "1"},
        {"0", "1", "10 20 30", "0"},
        {"1", "1", "200 100 50", "0"},
        {"2", "1", "1 2 3", "0"},
    };
    for (const pixelcase& c : cases) {
        EXPECT_EQ(call({photo, "get", c.x, c.y}), c.rgb) << c.x << "," << c.y;
        EXPECT_EQ(call({photo, "transparency", "get", c.x, c.y}), c.transparent) << c.x << "," << c.y;
    }
}

TEST_F(PhotoTest, AnIconThatDoesNotDecodeFailsAndSetsNothing)
{
    const std::string icontext = cubrelwengui::geticondata();
    struct iconcase {
        std::string text;
        const char* why;
    };
    const iconcase cases[] = {
        {"", "empty"},
        {"AAAB!AAA\n", "not Base64"},
        {"AAABAAEAAAAA\n", "an ICO header without its image"},
        {"aGVsbG8gd29ybGQ=\n", "no picture at all"},
    };
    // Both values are taken once before the loop, so an image left behind by one failed text also
    // fails the rows after it.
    const std::string images = call({"image", "names"});
    const std::string icon = state.imgphotoicon;
    for (const iconcase& c : cases) {
        // The kind of exception is left open; what counts is that the failure reaches the caller
        // with the state and Tk's image list unchanged.
        EXPECT_ANY_THROW(cubrelwengui::seticon(state, c.text)) << c.why;
        EXPECT_EQ(state.imgphotoicon, icon) << c.why;
        EXPECT_EQ(call({"image", "names"}), images) << c.why;
    }
}

} // namespace
