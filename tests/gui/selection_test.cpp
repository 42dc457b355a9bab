// Pictures brought in by drop and by the open dialog, on the real window:
// drops go through tkdnd's own handling of "<<Drop>>".
#include "guiharness.hpp"
#include "widgets.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A file:// URI as a file manager offers it, every byte but the plain ones
// percent-encoded.
std::string fileuri(const std::string& path)
{
    // An absolute path adds its own slash, which makes three and leaves the host empty.
    std::string uri = "file://";
    for (const char c : path) {
        // Where char is signed, the bytes of a non-ASCII letter are negative, and %02X would print
        // them with leading F digits instead of two digits.
        const unsigned char b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            // Room for the percent sign, two hex digits and the closing zero: a blank, 0x20,
            // becomes "%20".
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", b);
            uri += escaped;
        }
    }
    return uri;
}

class SelectionTest : public GuiTest {
protected:
    using GuiTest::picturefile;
    // A w x h picture of one colour at `name`, in `format`.
    std::string picturefile(const std::string& name, std::size_t w, std::size_t h,
                            const char* format = "PNG")
    {
        return picturefile(name, fixtures::pixels(w, h, {200, 40, 90, 255}), format);
    }

    // Runs the target's "<<Drop>>" binding as tkdnd does, with %D replaced by
    // the dropped data quoted as one list element: for data that no X drop
    // delivers here, such as Windows paths.
    void dropdata(const std::string& target, const std::string& data)
    {
        // For a real drop %D is filled in before the script runs; here the script is run by hand,
        // so the replacing is done here too.
        std::string script = call({"bind", target, "<<Drop>>"});
        // Quoting as one list element keeps blanks and braces in the data from splitting or ending
        // the script's argument.
        const std::string quoted = call({"list", data});
        // The search goes on behind the inserted text, so a %D inside the dropped data is not
        // replaced again and the loop ends.
        for (std::size_t at = script.find("%D"); at != std::string::npos;
             at = script.find("%D", at + quoted.size()))
            script.replace(at, 2, quoted);
        call({"uplevel", "#0", script});
        update();
    }
};

TEST_F(SelectionTest, ADropOnAnyTargetLoadsTheFirstDroppedPicture)
{
    call({".txtbox1w1", "insert", "0", "100"});
    // The three shapes give three different preview sizes, 800x400, 800x266 and 156x400, so the
    // size shows which file was opened. In the row with two files 800x266 proves that the first
    // one won.
    const std::string plain = picturefile("plain/a.png", 200, 100);
    const std::string blank = picturefile("my pics/robot.png", 300, 100);
    const std::string jpeg = picturefile("my pics/front view.jpg", 100, 255, "JPEG");
    struct dropcase {
        std::string urilist;
        std::string path;  // the dropped path the field shows
        std::string dir1;
        const char* size;  // of the preview
        const char* why;
    };
    const std::string mypics = folder.file("my pics");
    const dropcase cases[] = {
        {fileuri(plain), plain, folder.file("plain"), "800x400", "one plain path"},
        {fileuri(blank), blank, mypics, "800x266", "a blank in the folder's name"},
        {fileuri(jpeg), jpeg, mypics, "156x400", "a JPEG: only the dialog filters by *.png"},
        {fileuri(blank) + "\r\n" + fileuri(plain), blank, mypics, "800x266", "two files: the first"},
    };
    testing::internal::CaptureStderr();
    for (const char* fixed : {".txtbox1", ".labelframe1", "the preview canvas"}) {
        for (const dropcase& c : cases) {
            // The canvas name is read anew for each drop because a load replaces the canvas. It
            // exists by then: the two fixed targets come first and have loaded pictures.
            const std::string target = fixed[0] == '.' ? fixed : state.canvas1;
            const std::string why = std::string(fixed) + ": " + c.why;
            ASSERT_NE(target, "") << why;
            const std::string before = previewid();
            EXPECT_NE(dropuris(target, c.urilist), "refuse_drop") << why;
            update();
            EXPECT_EQ(text(".txtbox1"), c.path) << why;
            EXPECT_EQ(state.dir1, c.dir1) << why;
            EXPECT_NE(previewid(), before) << why << ": a new preview";
            EXPECT_EQ(previewsize(), c.size) << why;
            EXPECT_EQ(lines().size(), 2u) << why;
        }
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, "");
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(SelectionTest, DroppedDataIsReadAsTkdndsListOfPaths)
{
    struct datacase {
        const char* data;  // as tkdnd delivers it
        const char* path;  // what the path field shows
        const char* dir1;
        const char* why;
    };
    // Tcl's list rules decide: braces keep a path with blanks together and its backslashes
    // literal. Text with an unmatched brace is no valid list, and a list without elements has no
    // first path, so both are used as they came.
    const datacase cases[] = {
        {"C:/pics/robot.png", "C:/pics/robot.png", "C:/pics", "one plain path"},
        {"{C:/my pics/robot.png}", "C:/my pics/robot.png", "C:/my pics", "a path with a blank"},
        {"C:/a.png {C:/b c/d.png}", "C:/a.png", "C:/", "several files: the first"},
        {"C:/robot.png", "C:/robot.png", "C:/", "right under the drive root"},
        {"{C:\\pics\\robot.png}", "C:\\pics\\robot.png", "C:\\pics", "backslashes stay"},
        {"{C:/pics/robot.png", "{C:/pics/robot.png", "{C:/pics", "no list: taken as delivered"},
        {"   ", "   ", "", "an empty list: taken as delivered"},
        {"", "", "", "nothing"},
    };
    testing::internal::CaptureStderr();
    for (const datacase& c : cases) {
        // Old values are set first, so that the empty row must really clear both the field and the
        // folder.
        cubrelwengui::settext(interp, ".txtbox1", "old text");
        state.dir1 = "old folder";
        dropdata(".txtbox1", c.data);
        EXPECT_EQ(text(".txtbox1"), c.path) << c.why;
        EXPECT_EQ(state.dir1, c.dir1) << c.why;
        EXPECT_EQ(state.fname1, c.path) << c.why << ": the picture was looked for";
    }
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(dialogs.empty());
    // No row loads a picture, so no canvas may have appeared; the rows test just the reading of
    // the data.
    EXPECT_EQ(state.canvas1, "");
}

TEST_F(SelectionTest, TheDroppedPathAndItsFolderStayWhateverTheOpeningGives)
{
    call({".txtbox1w1", "insert", "0", "100"});
    const std::string good = picturefile("good/a.png", 300, 100);
    ASSERT_NE(dropuris(".txtbox1", fileuri(good)), "refuse_drop");
    update();
    const std::string before = previewid();
    ASSERT_EQ(previewsize(), "800x266");

    const std::string notpicture = folder.file("text/notes.png");
    std::filesystem::create_directories(fixtures::u8(folder.file("text")));
    fixtures::writefile(notpicture, "not a picture\n");
    struct failcase {
        std::string path;
        std::string dir1;
        bool box;  // the width box
        const char* why;
    };
    const failcase cases[] = {
        {picturefile("wide/w.png", 800, 10), folder.file("wide"), true, "too wide"},
        {folder.file("gone/missing.png"), folder.file("gone"), false, "no such file"},
        {notpicture, folder.file("text"), false, "not a picture"},
    };
    // What the path field and dir1 hold when the width box shows.
    const std::vector<commandcall>& boxes =
        watch("tk_messageBox", [this] { return text(".txtbox1") + "|" + state.dir1; });
    testing::internal::CaptureStderr();
    for (const failcase& c : cases) {
        // boxes refers to a list that grows with each tk_messageBox call, so the count is taken
        // before the drop and compared after it.
        const std::size_t shown = boxes.size();
        EXPECT_NE(dropuris(".labelframe1", fileuri(c.path)), "refuse_drop") << c.why;
        update();
        EXPECT_EQ(text(".txtbox1"), c.path) << c.why;
        EXPECT_EQ(state.dir1, c.dir1) << c.why;
        EXPECT_EQ(previewid(), before) << c.why;
        EXPECT_EQ(lines().size(), 2u) << c.why << ": the old lines stay too";
        ASSERT_EQ(boxes.size(), shown + (c.box ? 1 : 0)) << c.why;
        if (c.box) {
            // The snapshot is taken when the box is called, so it shows that field and folder
            // already held the new values then, not merely at the end.
            EXPECT_EQ(boxes.back().snapshot, c.path + "|" + c.dir1) << c.why << ": set before opening";
        }
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(SelectionTest, ANameBeyondAsciiDroppedFromAnotherProgramArrivesWhole)
{
    call({".txtbox1w1", "insert", "0", "100"});
    struct namecase {
        const char* folder;
        const char* name;
        const char* why;
    };
    // The names are UTF-8 bytes: two for an accented letter, three for a CJK character, four for
    // one beyond U+FFFF. A hex escape takes in every hex digit that follows, so a letter from a to
    // f right after one would need a split literal.
    const namecase cases[] = {
        {"\xc3\xa9l\xc3\xa8ve", "\xc3\xa9l\xc3\xa8ve.png", "Latin letters"},
        {"\xe5\x9b\xb3", "\xe3\x83\xad\xe3\x83\x9c.png", "CJK"},
        {"pics \xf0\x9f\x99\x82", "robot\xf0\x9f\x99\x82.png", "beyond U+FFFF"},
        {"plain", "robot.png", "ASCII"},
    };
    testing::internal::CaptureStderr();
    for (const namecase& c : cases) {
        const std::string path = picturefile(std::string(c.folder) + "/" + c.name, 300, 100);
        const std::string before = previewid();
        // The file manager percent-encodes every byte of the name.
        EXPECT_EQ(dropfromprogram(".txtbox1", fileuri(path)), "finished") << c.why;
        // Compared byte for byte: reading the decoded bytes as Latin-1 would turn one accented
        // letter into two characters and fail here.
        EXPECT_EQ(text(".txtbox1"), path) << c.why;
        EXPECT_EQ(state.dir1, folder.file(c.folder)) << c.why;
        EXPECT_NE(previewid(), before) << c.why << ": a new preview";
        EXPECT_EQ(previewsize(), "800x266") << c.why;
        EXPECT_EQ(lines().size(), 2u) << c.why;
    }
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reported, "");
}

TEST_F(SelectionTest, TheDialogOffersPngFilesAndStartsInTheLastPicturesFolder)
{
    call({".txtbox1w1", "insert", "0", "100"});
    // Looks at the newest dialog only, so it has to run before another one opens. A failed ASSERT
    // leaves just this lambda, not the test.
    const auto expectdialog = [this](const std::string& initialdir, const char* why) {
        ASSERT_FALSE(dialogs.empty()) << why;
        const dialogcall& d = dialogs.back();
        EXPECT_EQ(d.command, "tk_getOpenFile") << why;
        ASSERT_EQ(d.args.size(), 4u) << why;
        EXPECT_EQ(d.args[0], "-filetypes") << why;
        EXPECT_EQ(call({"llength", d.args[1]}), "1") << why;
        // The label "png file" holds a blank, so an entry built without list quoting would have
        // three elements instead of two.
        const std::string entry = call({"lindex", d.args[1], "0"});
        EXPECT_EQ(call({"llength", entry}), "2") << why;
        EXPECT_EQ(call({"lindex", entry, "0"}), "png file") << why;
        EXPECT_EQ(call({"lindex", entry, "1"}), "*.png") << why;
        EXPECT_EQ(d.args[2], "-initialdir") << why;
        EXPECT_EQ(d.args[3], initialdir) << why;
    };

    // Cancelled: nothing changes, and no picture is looked for.
    press(".btnfile1", 1);
    update();
    expectdialog("", "the first dialog");
    EXPECT_EQ(text(".txtbox1"), "");
    EXPECT_EQ(state.dir1, "");
    EXPECT_EQ(state.fname1, "");
    EXPECT_EQ(state.canvas1, "");

    const std::string robot = picturefile("my pics/robot.png", 300, 100);
    // One answer serves one dialog, so the next press, with no new answer, is a cancelled one
    // again.
    openfileanswers = {robot};
    press(".btnfile1", 1);
    update();
    // The folder is still empty because the dialog opened before the choice could set dir1.
    expectdialog("", "the first choice");
    EXPECT_EQ(text(".txtbox1"), robot);
    EXPECT_EQ(state.dir1, folder.file("my pics"));
    EXPECT_EQ(previewsize(), "800x266");
    EXPECT_EQ(lines().size(), 2u);
    const std::string chosen = previewid();

    press(".btnfile1", 1);
    update();
    expectdialog(folder.file("my pics"), "cancelled after a choice");
    EXPECT_EQ(text(".txtbox1"), robot);
    EXPECT_EQ(state.dir1, folder.file("my pics"));
    EXPECT_EQ(previewid(), chosen);

    // Too wide: the box, the new path and folder, the old preview.
    const std::string wide = picturefile("wide/w.png", 800, 10);
    openfileanswers = {wide};
    press(".btnfile1", 1);
    update();
    // Four open dialogs so far, two of them cancelled, and the width box.
    ASSERT_EQ(dialogs.size(), 5u);
    EXPECT_EQ(dialogs.back().command, "tk_messageBox");
    EXPECT_EQ(dialogs.back().args.back(), "image width over. >765");
    // The box is taken off so that expectdialog, which reads the newest entry, sees the open
    // dialog under it.
    dialogs.pop_back();
    expectdialog(folder.file("my pics"), "the wide choice");
    EXPECT_EQ(text(".txtbox1"), wide);
    EXPECT_EQ(state.dir1, folder.file("wide"));
    EXPECT_EQ(previewid(), chosen);

    press(".btnfile1", 1);
    update();
    // A refused picture still moves the starting folder, since dir1 follows the chosen path and
    // not the preview.
    expectdialog(folder.file("wide"), "after the wide choice");
}

} // namespace
