// The preview on the real window: the picture enlarged on its canvas, the
// size limits with their boxes, failures that keep the old preview, and the
// guide lines, also as the width field's keys draw them.
#include "guiharness.hpp"
#include "preview.hpp"
#include "widgets.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using fixtures::rgba;

// Pixel (x, y) has red x % 256, green y and blue x / 256, so every pixel of
// the preview tells which picture pixel it shows.
fixtures::pixels numbered(std::size_t w, std::size_t h)
{
    // Pixel (299, 99) gets red 299 - 256 = 43, green 99 and blue 1. Green holds the row in one
    // byte, so a picture may be at most 256 rows high before the numbers repeat.
    fixtures::pixels p(w, h);
    for (std::size_t y = 0; y < h; ++y)
        for (std::size_t x = 0; x < w; ++x)
            p.at(y, x) = rgba{static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y),
                              static_cast<std::uint8_t>(x / 256), 255};
    return p;
}

// Tests load a picture through reload() and compare preview() texts taken before and after to tell
// a replaced preview from a kept one.
class PreviewTest : public GuiTest {
protected:
    using GuiTest::picturefile;
    // The using declaration above keeps the base overloads visible; without it this one would hide
    // them, and the call in its body, which passes pixels, would not compile.
    std::string picturefile(const std::string& name, std::size_t w, std::size_t h)
    {
        return picturefile(name, numbered(w, h));
    }

    // The path into the path field, then a press of "reload".
    void reload(const std::string& path)
    {
        cubrelwengui::settext(interp, ".txtbox1", path);
        press(".btnreload1", 1);
        update();
    }

    // Everything that shows the preview: the canvas window itself (a new
    // canvas is a new X window even under the same name), its items, and the
    // photo image with its size.
    std::string preview()
    {
        if (state.canvas1.empty())
            return "none";
        std::string shown = state.canvas1 + " " + call({"winfo", "id", state.canvas1}) + " " +
                            state.imgphoto1 + " " + call({"image", "width", state.imgphoto1}) + "x" +
                            call({"image", "height", state.imgphoto1});
        for (const std::string& id : items()) {
            const std::string type = call({state.canvas1, "type", id});
            // An image item has no -fill option and itemcget reports an unknown option as an
            // error, so the option asked for depends on the item's type.
            shown += " | " + type + " " + call({state.canvas1, "coords", id}) + " " +
                     call({state.canvas1, "itemcget", id, type == "image" ? "-image" : "-fill"});
        }
        return shown;
    }

    // blue and green are canvas x positions, sh the canvas height. Each line must run upright from
    // the top edge to y = sh, and the blue one must come first among the found lines.
    void expectlines(long long blue, long long green, int sh, const std::string& why)
    {
        const std::vector<line> found = lines();
        // A failed ASSERT leaves this helper alone; the calling test goes on. It guards the two
        // indexed reads below.
        ASSERT_EQ(found.size(), 2u) << why;
        const char* colours[] = {"blue", "green"};
        const long long xs[] = {blue, green};
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(found[i].fill, colours[i]) << why;
            EXPECT_EQ(found[i].x0, static_cast<double>(xs[i])) << why << " " << colours[i];
            EXPECT_EQ(found[i].x1, static_cast<double>(xs[i])) << why << " " << colours[i];
            EXPECT_EQ(found[i].y0, 0.0) << why << " " << colours[i];
            EXPECT_EQ(found[i].y1, static_cast<double>(sh)) << why << " " << colours[i];
            EXPECT_EQ(found[i].width, "2.0") << why << " " << colours[i];
        }
    }

    std::vector<std::string> canvases()
    {
        std::istringstream children(call({"winfo", "children", "."}));
        std::vector<std::string> found;
        for (std::string child; children >> child;)
            if (call({"winfo", "class", child}) == "Canvas")
                found.push_back(child);
        return found;
    }
};

TEST_F(PreviewTest, ReloadShowsThePictureEnlargedOnAPinkCanvasOverThePreviewFrame)
{
    struct loadcase {
        std::size_t width, height;
        int sw, sh;
        const char* why;
    };
    // Above a ratio of 2 the width is fitted to 800, otherwise the height to 400, and fractions
    // are cut: 300 x 100 gives 800 / 300 * 100 = 266.67, so 266, and 100 x 255 gives 400 / 255 *
    // 100 = 156.86, so 156.
    const loadcase cases[] = {
        {300, 100, 800, 266, ""},
        {97, 40, 799, 329, "the size is forced: keeping the aspect would give 798 x 329"},
        {100, 255, 156, 400, ""},
    };
    std::string oldphoto;
    for (const loadcase& c : cases) {
        const std::string path =
            picturefile(std::to_string(c.width) + "x" + std::to_string(c.height) + ".png", c.width, c.height);
        reload(path);
        const std::string why = path + " " + c.why;
        EXPECT_EQ(state.fname1, path);
        ASSERT_NE(state.canvas1, "") << why;

        // A reference, not a copy: the direct reload1 call at the end of the round may change
        // state.canvas1, so the checks on this canvas come before it.
        const std::string& canvas = state.canvas1;
        EXPECT_EQ(call({canvas, "cget", "-width"}), std::to_string(c.sw)) << why;
        EXPECT_EQ(call({canvas, "cget", "-height"}), std::to_string(c.sh)) << why;
        EXPECT_EQ(call({canvas, "cget", "-background"}), "pink") << why;
        EXPECT_EQ(call({"winfo", "manager", canvas}), "place") << why;
        EXPECT_EQ(call({"winfo", "x", canvas}), "100") << why;
        EXPECT_EQ(call({"winfo", "y", canvas}), "300") << why;
        EXPECT_EQ(call({"winfo", "ismapped", canvas}), "1") << why;
        // One canvas, made last, so it lies over the preview frame.
        EXPECT_EQ(canvases(), std::vector<std::string>{canvas}) << why;
        // winfo children lists windows in stacking order, lowest first, so the last path read is
        // the topmost window.
        std::istringstream children(call({"winfo", "children", "."}));
        std::string last;
        for (std::string child; children >> child;)
            last = child;
        EXPECT_EQ(last, canvas) << why;
        // A binding belongs to one window, so each new canvas needs its own, or drops on the
        // preview would do nothing.
        EXPECT_EQ(call({"bind", canvas, "<<Drop>>"}), "drop1 %D") << why;

        const std::vector<std::string> shown = items();
        ASSERT_EQ(shown.size(), 1u) << why;
        EXPECT_EQ(call({canvas, "type", shown[0]}), "image") << why;
        EXPECT_EQ(call({canvas, "coords", shown[0]}), "0.0 0.0") << why;
        EXPECT_EQ(call({canvas, "itemcget", shown[0], "-anchor"}), "nw") << why;
        EXPECT_EQ(call({canvas, "itemcget", shown[0], "-image"}), state.imgphoto1) << why;
        EXPECT_EQ(call({"image", "type", state.imgphoto1}), "photo") << why;
        EXPECT_EQ(call({"image", "width", state.imgphoto1}), std::to_string(c.sw)) << why;
        EXPECT_EQ(call({"image", "height", state.imgphoto1}), std::to_string(c.sh)) << why;

        // The photo image it replaces is released.
        if (!oldphoto.empty()) {
            // Tk keeps a photo image until it is deleted by name, even when the canvas showing it
            // is gone; lsearch gives -1 once the name has left the list.
            EXPECT_EQ(call({"lsearch", "-exact", call({"image", "names"}), oldphoto}), "-1") << why;
        }
        oldphoto = state.imgphoto1;

        // reload1's own answer, which the guide lines are drawn from.
        const std::optional<cubrelwengui::previewload> load = cubrelwengui::reload1(state);
        ASSERT_TRUE(load.has_value()) << why;
        EXPECT_EQ(load->width, static_cast<int>(c.width)) << why;
        EXPECT_EQ(load->height, static_cast<int>(c.height)) << why;
        EXPECT_EQ(load->sw, c.sw) << why;
        EXPECT_EQ(load->sh, c.sh) << why;
        // The direct call may have replaced the photo image again, so the next round must look for
        // this newer name.
        oldphoto = state.imgphoto1;
    }
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(PreviewTest, ThePreviewShowsEachPicturePixelByNearestNeighbourWithItsTransparency)
{
    // The three transparent columns cover 3 * 800 / 300 = 8 preview columns, 0 to 7, so the edge
    // falls between x = 7 and x = 8.
    fixtures::pixels p = numbered(300, 100);
    for (std::size_t y = 0; y < 100; ++y)
        for (std::size_t x = 0; x < 3; ++x)
            p.at(y, x).a = 0;
    reload(picturefile("strip.png", p));
    ASSERT_NE(state.imgphoto1, "");

    // 800 / 300 screen pixels per picture pixel across, 266 / 100 down.
    struct pixelcase {
        int x, y;        // in the preview
        int px, py;      // the picture pixel it shows
        bool transparent;
    };
    // The picture pixel is the whole part of x * 300 / 800 and y * 100 / 266: (401, 134) gives
    // 150.4 and 50.4, so (150, 50), the same pixel as (400, 133). Smoothing would mix neighbouring
    // numbers and give other colours.
    const pixelcase cases[] = {
        {2, 10, 0, 3, true},
        {7, 0, 2, 0, true},
        {8, 0, 3, 0, false},
        {400, 133, 150, 50, false},
        {401, 134, 150, 50, false},
        {799, 265, 299, 99, false},
    };
    for (const pixelcase& c : cases) {
        const std::string at = std::to_string(c.x) + "," + std::to_string(c.y);
        EXPECT_EQ(call({state.imgphoto1, "transparency", "get", std::to_string(c.x), std::to_string(c.y)}),
                  c.transparent ? "1" : "0")
            << at;
        if (!c.transparent) {
            const std::string rgb = std::to_string(c.px % 256) + " " + std::to_string(c.py) + " " +
                                    std::to_string(c.px / 256);
            EXPECT_EQ(call({state.imgphoto1, "get", std::to_string(c.x), std::to_string(c.y)}), rgb) << at;
        }
    }
}

TEST_F(PreviewTest, OversizedPicturesGetTheirBoxAndTheOldPreviewStays)
{
    // With a number in the width field the preview text includes two guide lines, so comparing it
    // also shows that the old lines stay.
    call({".txtbox1w1", "insert", "0", "100"});
    reload(picturefile("good.png", 300, 100));
    const std::string before = preview();
    ASSERT_EQ(lines().size(), 2u);

    // A picture cut off in its pixel data still has its size in the header.
    const std::string whole = fixtures::encode(numbered(766, 40));
    // Its width must be refused from the header alone: decoding first would fail on the missing
    // data, and a failed decode shows no box.
    const std::string cut = folder.file("wide-cut.png");
    fixtures::writefile(cut, whole.substr(0, whole.size() / 2));

    struct refusedcase {
        std::string path;
        const char* message;
    };
    // 765 and 255 are still accepted. With both sides too large just the width is named, so the
    // width has to be checked first.
    const refusedcase cases[] = {
        {picturefile("766x10.png", 766, 10), "image width over. >765"},
        {picturefile("765x256.png", 765, 256), "image height over. >255"},
        {picturefile("766x256.png", 766, 256), "image width over. >765"},
        {cut, "image width over. >765"},
    };
    for (const refusedcase& c : cases) {
        dialogs.clear();
        reload(c.path);
        ASSERT_EQ(dialogs.size(), 1u) << c.path;
        EXPECT_EQ(dialogs[0].command, "tk_messageBox") << c.path;
        EXPECT_EQ(dialogs[0].args, (std::vector<std::string>{"-icon", "info", "-type", "ok", "-title",
                                                             "error", "-message", c.message}))
            << c.path;
        EXPECT_EQ(preview(), before) << c.path;
        // fname1 follows the path field even when the picture is refused, so it may name another
        // file than the preview shows.
        EXPECT_EQ(state.fname1, c.path);
    }

    // The largest accepted picture.
    dialogs.clear();
    reload(picturefile("765x255.png", 765, 255));
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(call({state.canvas1, "cget", "-width"}), "800");
    EXPECT_EQ(call({state.canvas1, "cget", "-height"}), "266");
}

TEST_F(PreviewTest, APictureThatCannotBeOpenedOrDecodedKeepsTheOldPreviewWithoutABox)
{
    call({".txtbox1w1", "insert", "0", "100"});
    const std::string good = picturefile("good.png", 300, 100);
    reload(good);
    const std::string before = preview();
    ASSERT_EQ(lines().size(), 2u);

    const std::string text = folder.file("notes.png");
    fixtures::writefile(text, "not a picture at all\n");
    const std::string whole = fixtures::encode(numbered(300, 100));
    const std::string cut = folder.file("cut.png");
    fixtures::writefile(cut, whole.substr(0, whole.size() / 2));

    struct failcase {
        std::string path;
        const char* why;
    };
    // fname1 must hold each text exactly as entered. The blank before an otherwise good path makes
    // it a different file name, which proves that nothing is trimmed.
    const failcase cases[] = {
        {"", "an empty path field"},
        {folder.file("missing.png"), "no such file"},
        {folder.path.string(), "a folder"},
        {text, "not a picture"},
        {cut, "the header reads but the pixel data is cut off"},
        {" " + good, "the path field's text is not trimmed"},
    };
    testing::internal::CaptureStderr();
    for (const failcase& c : cases) {
        reload(c.path);
        EXPECT_EQ(preview(), before) << c.why;
        EXPECT_EQ(state.fname1, c.path) << c.why;
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialogs.empty());
    // Tk's default handler opens .bgerrorDialog for an error that escapes a callback, so its
    // absence shows that the failures were handled inside.
    EXPECT_EQ(call({"winfo", "exists", ".bgerrorDialog"}), "0");

    // The window goes on as before.
    reload(good);
    EXPECT_NE(preview(), before);
    EXPECT_EQ(lines().size(), 2u) << reported;
}

TEST_F(PreviewTest, GuideLinesOnA300By100PictureFollowTheWidthField)
{
    const std::string path = picturefile("strip.png", 300, 100);
    struct linecase {
        const char* w1str;
        std::optional<std::pair<long long, long long>> at;  // blue, green; none: no lines
        const char* why;
    };
    // Each position is a product with the scale 800 / 300, cut to a whole number, less 1: blue
    // from the front width, green from 300 minus it. 100 gives 266.67, so 265, and 200 gives
    // 533.33, so 532. For 350 green starts from -50, which gives -133.33, then -133, then -134;
    // rounding down would give -135.
    const linecase cases[] = {
        {"100", {{265, 532}}, ""},
        {"0", {{-1, 799}}, "blue off the left edge"},
        {"150", {{399, 399}}, "green over blue"},
        {"300", {{799, -1}}, ""},
        {"-10", {{-27, 825}}, "both off the canvas"},
        {"350", {{932, -134}}, "-133.33 truncates toward zero"},
        {" 12 ", {{31, 767}}, "blanks around a number"},
        {"\xef\xbc\x91\xef\xbc\x92\xe3\x80\x80", {{31, 767}}, "full-width, as an input method types it"},
        {"", std::nullopt, "empty: nothing to draw"},
        {"   ", std::nullopt, "blanks only are no number"},
        {"1.5", std::nullopt, "no whole number"},
    };
    testing::internal::CaptureStderr();
    for (const linecase& c : cases) {
        cubrelwengui::settext(interp, ".txtbox1w1", c.w1str);
        const std::string photo = state.imgphoto1;
        reload(path);
        const std::string why = std::string("\"") + c.w1str + "\" " + c.why;
        // The preview is new either way.
        EXPECT_NE(state.imgphoto1, photo) << why;
        if (c.at) {
            expectlines(c.at->first, c.at->second, 266, why);
        } else {
            EXPECT_TRUE(lines().empty()) << why;
        }
    }

    // Far beyond any canvas, and beyond 64 bits: the lines lie far off on
    // opposite sides.
    for (const char* huge : {"99999999999999999999999999", "-99999999999999999999999999"}) {
        cubrelwengui::settext(interp, ".txtbox1w1", huge);
        reload(path);
        const std::vector<line> found = lines();
        ASSERT_EQ(found.size(), 2u) << huge;
        // Exact values are left open; the lines need only be more than a million pixels off, with
        // opposite signs.
        EXPECT_GT(std::abs(found[0].x0), 1e6) << huge;
        EXPECT_GT(std::abs(found[1].x0), 1e6) << huge;
        EXPECT_NE(found[0].x0 > 0, found[1].x0 > 0) << huge;
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(PreviewTest, EachKeyInTheWidthFieldRedrawsTheLinesForTheTextBeforeIt)
{
    reload(picturefile("strip.png", 300, 100));
    struct keycase {
        const char* keysym;
        std::optional<std::pair<long long, long long>> at;  // lines for the text before the key
        const char* after;                                  // the field once it took the key
    };
    // The field's own binding runs before the Entry class inserts the character, so the lines lag
    // one key behind: at "2" the text is still "1", which gives 2 - 1 = 1 and 797 - 1 = 796.
    // Return changes no text, so it draws the lines for "12", and BackSpace draws them once more
    // before it deletes.
    const keycase cases[] = {
        {"1", std::nullopt, "1"},
        {"2", {{1, 796}}, "12"},
        {"Return", {{31, 767}}, "12"},
        {"BackSpace", {{31, 767}}, "1"},
    };
    for (const keycase& c : cases) {
        const std::string before = preview();
        key(".txtbox1w1", c.keysym);
        update();
        EXPECT_NE(preview(), before) << c.keysym << ": a new preview";
        EXPECT_EQ(text(".txtbox1w1"), c.after) << c.keysym;
        if (c.at) {
            expectlines(c.at->first, c.at->second, 266, c.keysym);
        } else {
            EXPECT_TRUE(lines().empty()) << c.keysym;
        }
    }
    EXPECT_TRUE(dialogs.empty());

    // A picture too wide shows its box again at every key, and the field
    // still takes each key.
    cubrelwengui::settext(interp, ".txtbox1", picturefile("wide.png", 766, 10));
    const std::string before = preview();
    // No reload came after the new path, so the key press itself has to read the path field again.
    key(".txtbox1w1", "2");
    update();
    key(".txtbox1w1", "BackSpace");
    update();
    ASSERT_EQ(dialogs.size(), 2u);
    for (const dialogcall& d : dialogs)
        EXPECT_EQ(d.args.back(), "image width over. >765");
    EXPECT_EQ(preview(), before);
    // Typing 2 made it "12" and BackSpace took it back, so both keys reached the field despite the
    // boxes.
    EXPECT_EQ(text(".txtbox1w1"), "1");
}

} // namespace
