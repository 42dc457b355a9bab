// Pictures whose names go beyond ASCII, on the real window: each name crosses
// from Tk to the file system and back into the window's texts unchanged.
#include "guiharness.hpp"
#include "tcltext.hpp"
#include "widgets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

struct namecase {
    const char* folder;
    const char* picture;  // in that folder
    const char* model;    // the model's name beside it
    const char* why;
};

const namecase namecases[] = {
    {"pics \xf0\x9f\x99\x82", "robot\xf0\x9f\x99\x82.png", "robot\xf0\x9f\x99\x82.vox",
     "an emoji, beyond U+FFFF"},
    {"\xe5\x9b\xb3", "\xe3\x83\xad\xe3\x83\x9c\xe3\x83\x83\xe3\x83\x88.png",
     "\xe3\x83\xad\xe3\x83\x9c\xe3\x83\x83\xe3\x83\x88.vox", "CJK"},
    {"e\xcc\x81le\xcc\x80ve", "e\xcc\x81le\xcc\x80ve.png", "e\xcc\x81le\xcc\x80ve.vox",
     "combining marks"},
};

class NamesTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Every box's message, as Tcl holds it.
        call({"proc", "keepmessage", "line op", "set ::shownmessage [lindex $line end]"});
        call({"trace", "add", "execution", "tk_messageBox", "enter", "keepmessage"});
    }

    // A 27 x 3 strip that converts with a front width of 12.
    std::string stripfile(const namecase& c)
    {
        return picturefile(std::string(c.folder) + "/" + c.picture,
                           fixtures::pixels(27, 3, {200, 40, 90, 255}));
    }
};

TEST_F(NamesTest, TypedPickedAndConvertedNamesKeepEveryCharacter)
{
    testing::internal::CaptureStderr();
    for (const namecase& c : namecases) {
        const std::string path = stripfile(c);
        const std::string dir = folder.file(c.folder);
        const std::string model = folder.file(std::string(c.folder) + "/" + c.model);

        // Typed, as the keyboard gives Tcl the text, then "reload".
        tcltext::with(interp, ".txtbox1 delete 0 end; .txtbox1 insert 0 $t", path);
        press(".btnreload1", 1);
        update();
        EXPECT_EQ(state.fname1, path) << c.why;
        ASSERT_NE(state.canvas1, "") << c.why << ": previewed";
        EXPECT_EQ(call({state.canvas1, "cget", "-width"}), "800") << c.why;
        const std::string typed = state.imgphoto1;

        // Picked in the dialog.
        openfileanswers = {path};
        press(".btnfile1", 1);
        update();
        EXPECT_EQ(tcltext::with(interp, "string equal [.txtbox1 get] $t", path), "1") << c.why;
        EXPECT_EQ(state.dir1, dir) << c.why;
        EXPECT_NE(state.imgphoto1, typed) << c.why << ": previewed again";

        // Converted beside the picture, and the box names the model.
        cubrelwengui::settext(interp, ".txtbox1w1", "12");
        dialogs.clear();
        press(".btnrun", 1);
        release(".btnrun", 1);
        update();
        EXPECT_TRUE(std::filesystem::is_regular_file(fixtures::u8(model))) << c.why;
        ASSERT_EQ(dialogs.size(), 1u) << c.why;
        EXPECT_EQ(dialogs[0].args.back(), "done " + model) << c.why;
        EXPECT_EQ(tcltext::with(interp, "string equal $::shownmessage \"done $t\"", model), "1") << c.why;
        cubrelwengui::settext(interp, ".txtbox1w1", "");
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, "");
}

TEST_F(NamesTest, TclListsAFoldersNamesAsTheyAre)
{
    // What the open dialog shows and returns comes from Tcl's own listing of
    // the folder, read in the system encoding: UTF-8 even under the C locale.
    std::set<std::string> made;
    for (const namecase& c : namecases) {
        stripfile(c);
        made.insert(c.folder);
    }
    const std::optional<std::vector<std::string>> listed =
        cubrelwengui::splitlist(call({"glob", "-tails", "-directory", folder.file(""), "*"}));
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(std::set<std::string>(listed->begin(), listed->end()), made);
    for (const namecase& c : namecases) {
        const std::string path = folder.file(std::string(c.folder) + "/" + c.picture);
        EXPECT_EQ(call({"file", "isfile", path}), "1") << c.why;
    }
}

} // namespace
