// The main window right after start-up: state, widgets, places, title, size
// and icon.
#include "guiharness.hpp"
#include "tclbridge.hpp"
#include "widgets.hpp"
#include "xwindows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using cubrelwengui::getbooleanvar;

// The expected state of one widget. Option values are text because that is how cget returns them:
// a width of 44 is compared as "44".
struct widgetcase {
    const char* path;
    const char* widgetclass;
    int x, y;
    std::vector<std::pair<const char*, const char*>> options;
};

// In the order of creation, which is also the stacking order, bottom first.
const std::vector<widgetcase> widgetcases = {
    {".txtbox1", "Entry", 30, 25, {{"-width", "44"}, {"-bd", "2"}, {"-relief", "sunken"}}},
    {".btnfile1", "Button", 770, 20, {{"-text", "..."}, {"-width", "4"}, {"-command", ""}}},
    {".btnreload1", "Button", 880, 20, {{"-text", "reload"}, {"-width", "7"}, {"-command", ""}}},
    {".labelframe", "Labelframe", 30, 105,
     {{"-text", ""}, {"-labelanchor", "n"}, {"-width", "760"}, {"-height", "90"}}},
    {".labelframe1", "Labelframe", 100, 300,
     {{"-text", ""}, {"-labelanchor", "n"}, {"-width", "800"}, {"-height", "400"}}},
    {".btnrun", "Button", 540, 110, {{"-text", "convert vox file"}, {"-width", "0"}, {"-command", ""}}},
    {".lbl1", "Label", 50, 220, {{"-text", "width1"}, {"-justify", "right"}, {"-width", "10"}}},
    {".txtbox1w1", "Entry", 220, 220, {{"-width", "6"}, {"-bd", "2"}, {"-relief", "sunken"}}},
    {".lbl11", "Label", 340, 220, {{"-text", "[Enter]"}, {"-justify", "left"}}},
    {".lbld1", "Label", 50, 120, {{"-text", "d1"}, {"-justify", "right"}}},
    {".txtboxd1", "Entry", 100, 120, {{"-width", "4"}, {"-bd", "2"}, {"-relief", "sunken"}}},
    {".ckrm", "Checkbutton", 330, 120,
     {{"-text", "remove hide"}, {"-variable", "blnhide"}, {"-command", ""}}},
};

using WindowTest = GuiTest;

TEST_F(WindowTest, StartsWithEmptyFieldsBorderOneAndTheBoxClear)
{
    EXPECT_EQ(text(".txtbox1"), "");
    EXPECT_EQ(text(".txtbox1w1"), "");
    EXPECT_EQ(text(".txtboxd1"), "1");
    // The variable is read through the bridge and must already exist, since getbooleanvar throws
    // for an unset one.
    EXPECT_FALSE(getbooleanvar(interp, "blnhide"));
    EXPECT_EQ(state.fname1, "");
    EXPECT_EQ(state.dir1, "");
    EXPECT_EQ(state.canvas1, "");
    EXPECT_EQ(state.imgphoto1, "");
    EXPECT_EQ(state.interp, interp);

    // The box and the variable are one: ticking it makes blnhide true.
    call({".ckrm", "invoke"});
    EXPECT_TRUE(getbooleanvar(interp, "blnhide"));
    // A second invoke toggles the box back, which shows that the link also works for clearing it.
    call({".ckrm", "invoke"});
    EXPECT_FALSE(getbooleanvar(interp, "blnhide"));
}

// Goes through the table once for each widget's own properties, and collects the paths on the way
// for a comparison of the whole window.
TEST_F(WindowTest, EveryWidgetHasItsClassOptionsAndPlace)
{
    std::string paths;
    for (const widgetcase& c : widgetcases) {
        // Builds "path path path" with no leading space, the form in which winfo children lists
        // names that need no quoting.
        paths += std::string(paths.empty() ? "" : " ") + c.path;
        EXPECT_EQ(call({"winfo", "class", c.path}), c.widgetclass) << c.path;
        for (const auto& [option, value] : c.options)
            EXPECT_EQ(call({c.path, "cget", option}), value) << c.path << " " << option;
        EXPECT_EQ(call({"winfo", "manager", c.path}), "place") << c.path;
        // Positions are relative to the parent. These widgets are children of the main window, so
        // the numbers are offsets inside it.
        EXPECT_EQ(call({"winfo", "x", c.path}), std::to_string(c.x)) << c.path;
        EXPECT_EQ(call({"winfo", "y", c.path}), std::to_string(c.y)) << c.path;
        // A widget can exist and have a manager without being shown; mapped means that it is.
        EXPECT_EQ(call({"winfo", "ismapped", c.path}), "1") << c.path;
    }
    // No other widget (no preview canvas yet), and later ones lie on top.
    EXPECT_EQ(call({"winfo", "children", "."}), paths);
}

// Checks the propagation setting and then its effect, by putting a small label into each frame.
TEST_F(WindowTest, FramesKeepTheirSizeWhateverTheyHold)
{
    for (const char* frame : {".labelframe", ".labelframe1"}) {
        EXPECT_EQ(call({"pack", "propagate", frame}), "0") << frame;
        EXPECT_EQ(call({"grid", "propagate", frame}), "0") << frame;
        // A child managed inside the frame would otherwise shrink it to fit.
        call({"label", std::string(frame) + ".probe", "-text", "x"});
        call({"pack", std::string(frame) + ".probe"});
    }
    // Tk computes geometry when idle, so without this the sizes below could still be those from
    // before the labels were packed.
    update();
    EXPECT_EQ(call({"winfo", "width", ".labelframe"}), "760");
    EXPECT_EQ(call({"winfo", "height", ".labelframe"}), "90");
    EXPECT_EQ(call({"winfo", "width", ".labelframe1"}), "800");
    EXPECT_EQ(call({"winfo", "height", ".labelframe1"}), "400");
}

TEST_F(WindowTest, HasItsTitleAndSizeAndStaysResizable)
{
    EXPECT_EQ(call({"wm", "title", "."}), "Three(front,right,rear) images to vox");
    EXPECT_EQ(call({"winfo", "width", "."}), "1024");
    EXPECT_EQ(call({"winfo", "height", "."}), "800");
    // The two flags stand for width and height.
    EXPECT_EQ(call({"wm", "resizable", "."}), "1 1");
}

TEST_F(WindowTest, ResizingMovesNoWidget)
{
    // One size is smaller than the initial 1024x800 and one larger. A widget tied to the right or
    // bottom edge, or placed by a fraction of the window, would move in at least one of them.
    for (const char* size : {"600x500", "1280x1000"}) {
        call({"wm", "geometry", ".", size});
        // Lets the new geometry take effect before positions are read.
        update();
        for (const widgetcase& c : widgetcases) {
            EXPECT_EQ(call({"winfo", "x", c.path}), std::to_string(c.x)) << c.path << " at " << size;
            EXPECT_EQ(call({"winfo", "y", c.path}), std::to_string(c.y)) << c.path << " at " << size;
        }
    }
}

TEST_F(WindowTest, TheIconIsOnTheMainWindowOnly)
{
    // An assertion, because the name is used below as a Tcl command and an empty one would make
    // those calls fail.
    ASSERT_NE(state.imgphotoicon, "");
    EXPECT_EQ(call({"image", "type", state.imgphotoicon}), "photo");
    EXPECT_EQ(call({"image", "width", state.imgphotoicon}), "256");
    EXPECT_EQ(call({"image", "height", state.imgphotoicon}), "256");
    // The cube stands in the middle of a transparent square.
    EXPECT_EQ(call({state.imgphotoicon, "transparency", "get", "0", "0"}), "1");
    // The pair of pixels tells a drawn icon from an empty one: the corner is transparent and the
    // centre is not.
    EXPECT_EQ(call({state.imgphotoicon, "transparency", "get", "128", "128"}), "0");

    // winfo id gives hexadecimal text with a 0x prefix, which base 0 lets stoul recognise. The
    // icon is looked up on the window just below the root, which need not be the one Tk names.
    const unsigned long main = xwindows::toplevelof(std::stoul(call({"winfo", "id", "."}), nullptr, 0));
    EXPECT_EQ(xwindows::iconsize(main), std::make_pair(256L, 256L));
    // Set without -default, so other top-level windows (a message box, say)
    // don't take it.
    call({"toplevel", ".other"});
    // Makes Tk create and map the new window, so that the X server knows it when its parents are
    // queried.
    update();
    const unsigned long other = xwindows::toplevelof(std::stoul(call({"winfo", "id", ".other"}), nullptr, 0));
    // Without this, a lookup that ended at the same window twice would make the next check
    // meaningless.
    EXPECT_NE(other, main);
    // A size of 0 by 0 is what iconsize returns when it finds no icon property.
    EXPECT_EQ(xwindows::iconsize(other), std::make_pair(0L, 0L));
}

TEST_F(WindowTest, SettextReplacesTheWholeText)
{
    struct settextcase {
        const char* before;
        const char* text;
    };
    // The pairs go from empty to filled, filled to empty and long to short, where a leftover tail
    // would show. The last two hold braces and script syntax that must arrive as plain characters.
    const settextcase cases[] = {
        {"", ""},
        {"old text", ""},
        {"", "C:/pics/robot.png"},
        {"a much longer old text", "new"},
        {"old", "{C:/my pics/robot.png}"},
        {"old", "[exit 3] $env(HOME) \\ ; \"quoted\""},
    };
    for (const settextcase& c : cases) {
        cubrelwengui::settext(interp, ".txtbox1", c.before);
        // Makes sure the old text is really there, so the second call has something to replace.
        ASSERT_EQ(text(".txtbox1"), c.before);
        cubrelwengui::settext(interp, ".txtbox1", c.text);
        EXPECT_EQ(text(".txtbox1"), c.text) << "after " << c.before;
    }
}

} // namespace
