// Real events reach the handlers: mouse button 1 on the buttons, key presses
// in the width field, and file drops through tkdnd.
#include "guiharness.hpp"
#include "widgets.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using BindingsTest = GuiTest;

std::size_t invokes(const std::vector<GuiTest::commandcall>& calls)
{
    std::size_t count = 0;
    for (const GuiTest::commandcall& c : calls)
        count += c.words.size() > 1 && c.words[1] == "invoke";
    return count;
}

TEST_F(BindingsTest, EachButtonRunsItsHandlerAtThePressOfButtonOneOnly)
{
    struct buttoncase {
        const char* button;
        const char* handler;
        bool showsbox;  // with the fields empty
    };
    const buttoncase cases[] = {
        {".btnfile1", "filedlg1", true},
        {".btnreload1", "reloadfunc1", false},
        {".btnrun", "convertvox", false},
    };
    std::vector<const std::vector<commandcall>*> handlers;
    for (const buttoncase& c : cases)
        handlers.push_back(&watch(c.handler));

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const char* button = cases[i].button;
        const std::vector<commandcall>& runs = *handlers[i];
        // The button's own widget command shows what its class bindings do.
        const std::vector<commandcall>& widget = watch(button);

        mouse(button, "<Enter>");
        press(button, 1);
        EXPECT_EQ(runs.size(), 1u) << button << ": at the press";
        mouse(button, "<Leave>");
        release(button, 1);
        EXPECT_EQ(runs.size(), 1u) << button << ": released after leaving";

        // Tk's own press behaviour goes on unless a box took the release.
        mouse(button, "<Enter>");
        press(button, 1);
        release(button, 1);
        EXPECT_EQ(invokes(widget), cases[i].showsbox ? 0u : 1u) << button << ": a release over it";
        EXPECT_EQ(runs.size(), 2u) << button << ": only the press runs the handler";

        press(button, 3);
        release(button, 3);
        press(button, 2);
        release(button, 2);
        EXPECT_EQ(runs.size(), 2u) << button << ": other mouse buttons";

        key(button, "space");
        // The keyboard invokes a button 100 ms after the key, to show it pressed.
        call({"after", "150"});
        update();
        EXPECT_EQ(invokes(widget), cases[i].showsbox ? 1u : 2u) << button << ": Space invokes it";
        EXPECT_EQ(runs.size(), 2u) << button << ": Space";

        for (std::size_t j = 0; j < std::size(cases); ++j) {
            if (j != i) {
                EXPECT_EQ(handlers[j]->size(), j < i ? 2u : 0u)
                    << button << " ran " << cases[j].handler;
            }
        }
    }
}

TEST_F(BindingsTest, AButtonWhoseHandlerShowedABoxLooksAsBeforeOnceItReturns)
{
    const std::string wide = picturefile("wide.png", fixtures::pixels(800, 10));
    const std::string notpicture = folder.file("robot.png");
    fixtures::writefile(notpicture, "not a picture\n");
    fixtures::writefile(folder.file("robot.vox"), "an older model");

    struct presscase {
        const char* button;
        std::function<void()> prepare;
        std::size_t boxes;  // shown by the handler, each taking the release
        const char* why;
    };
    const presscase cases[] = {
        {".btnrun", [this] { cubrelwengui::settext(interp, ".txtbox1w1", "256"); }, 1,
         "the front width's box"},
        {".btnrun",
         [&] {
             cubrelwengui::settext(interp, ".txtbox1w1", "12");
             cubrelwengui::settext(interp, ".txtbox1", notpicture);
             messageboxanswers = {"yes"};
         },
         1, "the overwrite question, then a failed conversion"},
        {".btnreload1", [&] { cubrelwengui::settext(interp, ".txtbox1", wide); }, 1,
         "the picture's width box"},
        {".btnfile1", [] {}, 1, "the open dialog, cancelled"},
        {".btnreload1", [&] { cubrelwengui::settext(interp, ".txtbox1", folder.file("none.png")); }, 0,
         "no box: the release is the button's own"},
    };
    testing::internal::CaptureStderr();
    for (const presscase& c : cases) {
        cubrelwengui::settext(interp, ".txtbox1w1", "");
        c.prepare();
        dialogs.clear();
        mouse(c.button, "<Enter>");
        press(c.button, 1);
        update();
        ASSERT_EQ(dialogs.size(), c.boxes) << c.why;
        if (c.boxes > 0) {
            // The box had the release: none comes to the button.
            EXPECT_EQ(call({c.button, "cget", "-relief"}), "raised") << c.why;
        } else {
            EXPECT_EQ(call({c.button, "cget", "-relief"}), "sunken") << c.why << ": while held";
            release(c.button, 1);
            EXPECT_EQ(call({c.button, "cget", "-relief"}), "raised") << c.why << ": released";
        }
        mouse(c.button, "<Leave>");
        EXPECT_EQ(call({c.button, "cget", "-state"}), "normal") << c.why;

        // The next press looks pressed while it is held.
        cubrelwengui::settext(interp, ".txtbox1", "");
        cubrelwengui::settext(interp, ".txtbox1w1", "");
        openfileanswers.clear();
        if (std::string(c.button) != ".btnfile1") {
            mouse(c.button, "<Enter>");
            press(c.button, 1);
            EXPECT_EQ(call({c.button, "cget", "-relief"}), "sunken") << c.why << ": the next press";
            release(c.button, 1);
            EXPECT_EQ(call({c.button, "cget", "-relief"}), "raised") << c.why << ": the next press";
            mouse(c.button, "<Leave>");
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(BindingsTest, WidthFieldRunsItsHandlerBeforeTheFieldTakesTheKey)
{
    const std::vector<commandcall>& runs = watch("setwidth1", [this] { return text(".txtbox1w1"); });
    struct keycase {
        const char* keysym;
        const char* seen;   // the field's text when setwidth1 runs
        const char* after;  // the field's text once the key is taken
    };
    const keycase cases[] = {
        {"1", "", "1"},
        {"2", "1", "12"},
        {"Return", "12", "12"},
        {"BackSpace", "12", "1"},
        {"Shift_L", "1", "1"},
        {"Left", "1", "1"},
        {"3", "1", "31"},
    };
    for (const keycase& c : cases) {
        const std::size_t before = runs.size();
        key(".txtbox1w1", c.keysym);
        ASSERT_EQ(runs.size(), before + 1) << c.keysym;
        EXPECT_EQ(runs.back().snapshot, c.seen) << c.keysym;
        EXPECT_EQ(text(".txtbox1w1"), c.after) << c.keysym;
    }
    // Keys in the other fields are theirs alone.
    const std::size_t before = runs.size();
    key(".txtbox1", "a");
    key(".txtboxd1", "2");
    EXPECT_EQ(runs.size(), before);
    EXPECT_EQ(text(".txtbox1"), "a");
    EXPECT_EQ(text(".txtboxd1"), "12");
}

TEST_F(BindingsTest, FilesDroppedOnThePathFieldOrThePreviewFrameReachDrop1)
{
    const std::vector<commandcall>& runs = watch("drop1");
    struct dropcase {
        const char* urilist;
        std::vector<std::string> files;  // what tkdnd makes of it
    };
    const dropcase cases[] = {
        {"file:///tmp/pics/robot.png", {"/tmp/pics/robot.png"}},
        {"file:///tmp/my%20pics/robot.png", {"/tmp/my pics/robot.png"}},
        {"file:///tmp/a.png\r\nfile:///tmp/b.png", {"/tmp/a.png", "/tmp/b.png"}},
        // Tcl's own syntax in a name stays text: nothing of it runs.
        {"file:///tmp/x%5D%3Bset%20pwned%201%3B%5B%24env(HOME).png",
         {"/tmp/x];set pwned 1;[$env(HOME).png"}},
    };
    for (const char* target : {".txtbox1", ".labelframe1"})
        for (const dropcase& c : cases) {
            const std::size_t before = runs.size();
            EXPECT_NE(dropuris(target, c.urilist), "refuse_drop") << target;
            ASSERT_EQ(runs.size(), before + 1) << target << " " << c.urilist;
            // The list of files arrives as one word, quoted as a Tcl list.
            std::vector<std::string> listed = {"list"};
            listed.insert(listed.end(), c.files.begin(), c.files.end());
            ASSERT_EQ(runs.back().words.size(), 2u) << target << " " << c.urilist;
            EXPECT_EQ(runs.back().words[1], call(listed)) << target << " " << c.urilist;
        }
    EXPECT_EQ(call({"info", "exists", "pwned"}), "0");

    // Only the path field and the preview frame take drops.
    for (const char* other : {".txtbox1w1", ".txtboxd1", ".btnrun", ".labelframe"}) {
        const std::size_t before = runs.size();
        EXPECT_EQ(dropuris(other, "file:///tmp/pics/robot.png"), "refuse_drop") << other;
        EXPECT_EQ(runs.size(), before) << other;
    }
}

TEST_F(BindingsTest, AFailingHandlerEndsQuietlyAndTheWindowStaysUsable)
{
    const std::vector<commandcall>& runs = watch("reloadfunc1");
    // drop1 without its data fails inside the command, called directly and
    // from the event loop.
    testing::internal::CaptureStderr();
    EXPECT_EQ(call({"drop1"}), "");
    EXPECT_EQ(call({"catch", "drop1 a b"}), "0");
    call({"after", "0", "drop1"});
    update();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("drop1: "), std::string::npos) << reported;
    EXPECT_EQ(call({"winfo", "exists", ".bgerrorDialog"}), "0");
    press(".btnreload1", 1);
    EXPECT_EQ(runs.size(), 1u);
}

} // namespace
