// "convert vox file" in the real window, with real conversions: the fields it
// reads and in which order, the output path with its overwrite question, and
// what a failure leaves behind. Only tk_messageBox is stood in for.
#include "../converter/fixtures.hpp"
#include "cubrelwen.hpp"
#include "guiharness.hpp"
#include "tclbridge.hpp"
#include "widgets.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using fixtures::readfile;
using fixtures::u8;
using fixtures::writefile;
using words = std::vector<std::string>;

constexpr std::int64_t int64max = std::numeric_limits<std::int64_t>::max();

// 27 x 3: front and rear 12 wide, right 3, each a colour of its own. With a
// front width of 12 the model is 12 x 3 x 3, so it has inner cells, borders on
// both axes, and sizes that tell the front width.
fixtures::pixels strippixels()
{
    fixtures::pixels p(27, 3);
    for (std::size_t y = 0; y < p.h; ++y)
        for (std::size_t x = 0; x < p.w; ++x)
            p.at(y, x) = x < 12 ? cubrelwen::rgba{200, 0, 0, 255}
                         : x < 15 ? cubrelwen::rgba{0, 200, 0, 255}
                                  : cubrelwen::rgba{0, 0, 200, 255};
    return p;
}

const std::string& stripbytes()
{
    static const std::string bytes = fixtures::encode(strippixels());
    return bytes;
}

words question(const std::string& voxpath)
{
    return {"tk_messageBox", "-icon", "question", "-type", "yesnocancel", "-title", "waring",
            "-message", "overwrite? " + voxpath};
}

words donebox(const std::string& voxpath)
{
    return {"tk_messageBox", "-icon", "info", "-type", "ok", "-title", "convert", "-message",
            "done " + voxpath};
}

const words widthbox = {"tk_messageBox", "-icon", "info", "-type", "ok", "-title", "error",
                        "-message", "image front width over. >255"};

void expectvoxheader(const std::string& bytes, const std::string& where)
{
    EXPECT_EQ(bytes.substr(0, 4), "VOX ") << where;
    ASSERT_GE(bytes.size(), 8u) << where;
    EXPECT_EQ(fixtures::le32(bytes, 4), 150u) << where;
}

// The process's current folder for one scope: a bare file name is read there.
struct currentfolder {
    fs::path old = fs::current_path();
    explicit currentfolder(const fs::path& to) { fs::current_path(to); }
    ~currentfolder() { fs::current_path(old); }
    currentfolder(const currentfolder&) = delete;
    currentfolder& operator=(const currentfolder&) = delete;
};

class ConvertRequestTest : public GuiTest {
protected:
    // Fills the three fields, leaving the box as it is.
    void fill(const std::string& path, const std::string& w1, const std::string& d1)
    {
        cubrelwengui::settext(interp, ".txtbox1", path);
        cubrelwengui::settext(interp, ".txtbox1w1", w1);
        cubrelwengui::settext(interp, ".txtboxd1", d1);
    }

    void tickremovehide()
    {
        mouse(".ckrm", "<Enter>");
        press(".ckrm", 1);
        release(".ckrm", 1);
        ASSERT_TRUE(cubrelwengui::getbooleanvar(interp, "blnhide"));
    }

    // One click on "convert vox file"; returns what reached std::cerr.
    std::string convert()
    {
        dialogs.clear();
        testing::internal::CaptureStderr();
        mouse(".btnrun", "<Enter>");
        press(".btnrun", 1);
        release(".btnrun", 1);
        update();
        return testing::internal::GetCapturedStderr();
    }

    // The boxes shown, each as its command and arguments.
    std::vector<words> shown() const
    {
        std::vector<words> boxes;
        for (const dialogcall& d : dialogs) {
            words w = {d.command};
            w.insert(w.end(), d.args.begin(), d.args.end());
            boxes.push_back(std::move(w));
        }
        return boxes;
    }

    // What the converter itself writes for these arguments.
    std::string reference(std::int64_t w1, std::int64_t d1, bool removehide)
    {
        const std::string picpath = scratch.file("reference.png");
        const std::string voxpath = scratch.file("reference.vox");
        writefile(picpath, stripbytes());
        cubrelwen::mainfunc(picpath, voxpath, w1, d1, removehide);
        return readfile(voxpath);
    }

    fixtures::tempfolder scratch;
};

// A failure ends the handler with one report on std::cerr from the bridge.
void expectreported(const std::string& err, const std::string& why)
{
    EXPECT_EQ(err.rfind("convertvox: ", 0), 0u) << why << ": " << err;
}

TEST_F(ConvertRequestTest, TheFrontWidthIsCheckedBeforeAnythingElseIsRead)
{
    enum outcome { asks, widthmessage, silent };
    struct widthcase {
        const char* w1;
        const char* d1;
        outcome then;
        const char* why;
    };
    // An existing model makes the question show that the handler got as far
    // as the output path; Yes then hands the values to the converter, which
    // fails for each of them on this strip, so the old file stays.
    const widthcase cases[] = {
        {"255", "1", asks, "255 passes; 2 x 255 is wider than the strip"},
        {"256", "1", widthmessage, "strictly over 255"},
        {"99999999999999999999", "1", widthmessage, "twenty digits are over 255 too"},
        {"300", "x", widthmessage, "the border width is not read yet"},
        {"", "1", asks, "empty is 0, which converts nothing (a 1 would)"},
        {"-3", "1", asks, "negative passes and reaches the converter unchanged (a 3 would convert)"},
        {"-99999999999999999999", "1", asks, "the smallest 64-bit value, handled by the converter"},
        {"12px", "1", silent, "not a whole number"},
        {"1.5", "1", silent, "not a whole number"},
        {" ", "1", silent, "blanks only are not empty"},
    };
    for (const widthcase& c : cases) {
        const fixtures::tempfolder dir;
        writefile(dir.file("robot.png"), stripbytes());
        writefile(dir.file("robot.vox"), "an older model");
        fill(dir.file("robot.png"), c.w1, c.d1);
        messageboxanswers = {"yes"};

        const std::string err = convert();

        std::vector<words> expected;
        if (c.then == asks)
            expected = {question(dir.file("robot.vox"))};
        if (c.then == widthmessage)
            expected = {widthbox};
        EXPECT_EQ(shown(), expected) << "w1 \"" << c.w1 << "\": " << c.why;
        if (c.then == widthmessage) {
            EXPECT_EQ(err, "") << c.w1;
        } else {
            expectreported(err, c.w1);
        }
        EXPECT_EQ(readfile(dir.file("robot.vox")), "an older model") << c.w1;
        EXPECT_EQ(dir.names(), (words{"robot.png", "robot.vox"})) << c.w1;
    }
}

TEST_F(ConvertRequestTest, TheFieldsReachTheConverterAsTheyRead)
{
    struct fieldcase {
        const char* w1;
        const char* d1;
        bool removehide;
        std::int64_t expectedw1, expectedd1;
        const char* why;
    };
    const fieldcase cases[] = {
        {"12", "1", false, 12, 1, "as typed"},
        {" 12 ", "1", false, 12, 1, "blanks around the front width"},
        {"\xef\xbc\x91\xef\xbc\x92\xe3\x80\x80", "\xef\xbc\x92", false, 12, 2,
         "full-width digits and an ideographic space"},
        {"3", "1", false, 3, 1, "another front width, another model"},
        {"12", "", false, 12, 1, "an empty border width is 1"},
        {"12", "0", false, 12, 0, "0 passes"},
        {"12", "2", false, 12, 2, "a wider border"},
        {"12", "99999999999999999999", false, 12, int64max, "no bound on the border width"},
        {"12", "1", true, 12, 1, "the box ticked"},
    };
    // What the converter makes of each expected set of arguments; the strip
    // tells them all apart, so a wrong value handed on shows.
    std::map<std::tuple<std::int64_t, std::int64_t, bool>, std::string> models;
    for (const fieldcase& c : cases)
        models.emplace(std::tuple(c.expectedw1, c.expectedd1, c.removehide),
                       reference(c.expectedw1, c.expectedd1, c.removehide));
    std::set<std::string> distinct;
    for (const auto& [args, model] : models)
        distinct.insert(model);
    ASSERT_EQ(distinct.size(), models.size());

    for (const fieldcase& c : cases) {
        const fixtures::tempfolder dir;
        writefile(dir.file("robot.png"), stripbytes());
        fill(dir.file("robot.png"), c.w1, c.d1);
        if (c.removehide)
            tickremovehide();

        EXPECT_EQ(convert(), "") << c.why;

        EXPECT_EQ(shown(), (std::vector<words>{donebox(dir.file("robot.vox"))})) << c.why;
        const std::string written = readfile(dir.file("robot.vox"));
        expectvoxheader(written, c.why);
        EXPECT_TRUE(written == models.at({c.expectedw1, c.expectedd1, c.removehide})) << c.why;
        // The handler changes no field.
        EXPECT_EQ(text(".txtbox1"), dir.file("robot.png")) << c.why;
        EXPECT_EQ(text(".txtbox1w1"), c.w1) << c.why;
        EXPECT_EQ(text(".txtboxd1"), c.d1) << c.why;
        EXPECT_EQ(cubrelwengui::getbooleanvar(interp, "blnhide"), c.removehide) << c.why;
        if (c.removehide)
            call({".ckrm", "deselect"});
    }

    // A border width that is no whole number ends the request without a message.
    const fixtures::tempfolder dir;
    writefile(dir.file("robot.png"), stripbytes());
    fill(dir.file("robot.png"), "12", "x");
    expectreported(convert(), "border x");
    EXPECT_EQ(shown(), std::vector<words>{});
    EXPECT_EQ(dir.names(), words{"robot.png"});
}

TEST_F(ConvertRequestTest, AnExistingNameIsOverwrittenOnlyOnYesAndNoTriesTheNextNumber)
{
    struct loopcase {
        words files;                      // there before, each with its own content
        const char* folder;               // a folder there before, or none
        std::deque<std::string> answers;  // to the questions, in order
        words asked;                      // the names asked about
        const char* written;              // the name converted to, or none
        const char* why;
    };
    const loopcase cases[] = {
        {{}, nullptr, {}, {}, "robot.vox", "nothing there: no question"},
        {{"robot_1.vox"}, nullptr, {}, {}, "robot.vox", "only a name in use brings the question"},
        {{"robot.vox"}, nullptr, {"yes"}, {"robot.vox"}, "robot.vox", "Yes overwrites"},
        {{"robot.vox", "robot_1.vox"}, nullptr, {"no", "no"}, {"robot.vox", "robot_1.vox"},
         "robot_2.vox", "a free name is taken without a question"},
        {{"robot.vox", "robot_1.vox", "robot_2.vox"}, nullptr, {"no", "no", "yes"},
         {"robot.vox", "robot_1.vox", "robot_2.vox"}, "robot_2.vox",
         "each number is put on the base name"},
        {{"robot.vox"}, nullptr, {"cancel"}, {"robot.vox"}, nullptr, "Cancel"},
        {{"robot.vox", "robot_1.vox"}, nullptr, {"no", "cancel"}, {"robot.vox", "robot_1.vox"},
         nullptr, "Cancel at a later question"},
        {{}, "robot.vox", {"no"}, {"robot.vox"}, "robot_1.vox", "a folder counts as existing"},
    };
    const std::string model = reference(12, 1, false);
    for (const loopcase& c : cases) {
        const fixtures::tempfolder dir;
        writefile(dir.file("robot.png"), stripbytes());
        std::set<std::string> expectednames = {"robot.png"};
        for (const std::string& name : c.files) {
            writefile(dir.file(name), "old " + name);
            expectednames.insert(name);
        }
        if (c.folder) {
            fs::create_directory(dir.path / c.folder);
            expectednames.insert(c.folder);
        }
        if (c.written)
            expectednames.insert(c.written);
        fill(dir.file("robot.png"), "12", "1");
        messageboxanswers = c.answers;

        EXPECT_EQ(convert(), "") << c.why;

        std::vector<words> expected;
        for (const std::string& name : c.asked)
            expected.push_back(question(dir.file(name)));
        if (c.written)
            expected.push_back(donebox(dir.file(c.written)));
        EXPECT_EQ(shown(), expected) << c.why;
        EXPECT_TRUE(messageboxanswers.empty()) << c.why << ": every answer used";
        const words names = dir.names();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expectednames) << c.why;
        for (const std::string& name : c.files) {
            if (!c.written || name != c.written) {
                EXPECT_EQ(readfile(dir.file(name)), "old " + name) << c.why;
            }
        }
        if (c.written) {
            EXPECT_TRUE(readfile(dir.file(c.written)) == model) << c.why;
        }
        if (c.folder) {
            EXPECT_TRUE(fs::is_empty(dir.path / c.folder)) << c.why;
        }
    }
}

TEST_F(ConvertRequestTest, TheModelGoesBesideThePictureUnderItsNameWithoutTheLastExtension)
{
    struct pathcase {
        const char* field;    // the path field's text
        const char* picture;  // where that picture is here, as a local path
        const char* folder;   // a folder made first, or none
        const char* existing; // a model there already (answered No), or none
        const char* output;   // the path in the question and the done box
        const char* file;     // where that is here, as a local path
        const char* why;
    };
    // Run in a folder of their own: relative paths and bare names are read
    // from the current folder. Windows names are made as local names.
    const pathcase cases[] = {
        {"robot.png", "robot.png", nullptr, nullptr, "robot.vox", "robot.vox",
         "a bare name: beside the picture, not at the drive's root"},
        {"robot.png", "robot.png", nullptr, "robot.vox", "robot_1.vox", "robot_1.vox",
         "a bare name, numbered"},
        {"pics ü/robot.front.png", "pics ü/robot.front.png", "pics ü", nullptr,
         "pics ü/robot.front.vox", "pics ü/robot.front.vox", "only the last extension goes"},
        {"pics/robot", "pics/robot", "pics", nullptr, "pics/robot.vox", "pics/robot.vox",
         "no extension"},
        {"C:/robot.png", "C:/robot.png", "C:", nullptr, "C://robot.vox", "C:/robot.vox",
         "a drive root keeps its separator, and one more is added"},
        {"C:\\pics\\robot.png", "C:\\pics\\robot.png", "C:\\pics", nullptr, "C:\\pics/robot.vox",
         "C:\\pics/robot.vox", "backslashes separate"},
        {"$x [y]/robot;.png", "$x [y]/robot;.png", "$x [y]", nullptr, "$x [y]/robot;.vox",
         "$x [y]/robot;.vox", "Tcl's syntax is plain text"},
    };
    const std::string model = reference(12, 1, false);
    // Where the bare names would land at the root; each is this test's own
    // if it turns up, so it is removed again.
    const words atroot = {"/robot.vox", "/robot_1.vox"};
    for (const std::string& path : atroot) {
        ASSERT_FALSE(fs::exists(path)) << "the check below would prove nothing";
    }
    for (const pathcase& c : cases) {
        const fixtures::tempfolder dir;
        const currentfolder here(dir.path);
        if (c.folder)
            fs::create_directory(u8(c.folder));
        writefile(c.picture, stripbytes());
        std::vector<words> expected;
        if (c.existing) {
            writefile(c.existing, "old");
            messageboxanswers = {"no"};
            expected.push_back(question(c.existing));
        }
        expected.push_back(donebox(c.output));
        fill(c.field, "12", "1");

        EXPECT_EQ(convert(), "") << c.why;

        EXPECT_EQ(shown(), expected) << c.why;
        EXPECT_TRUE(readfile(c.file) == model) << c.why;
        if (c.existing) {
            EXPECT_EQ(readfile(c.existing), "old") << c.why;
        }
        for (const std::string& path : atroot) {
            if (fs::exists(path)) {
                ADD_FAILURE() << c.why << ": written at " << path;
                fs::remove(path);
            }
        }
    }
}

TEST_F(ConvertRequestTest, AFailedConversionShowsNoDoneBoxKeepsAnOldFileAndTheWindowGoesOn)
{
    struct failcase {
        const char* why;
        std::function<void()> prepare;    // in the case's current folder
        const char* picture;              // the path field names it; none: the field is empty
        std::deque<std::string> answers;  // to the overwrite question, which then comes
    };
    const auto withpicture = [](const fixtures::pixels& p) {
        return [p] { writefile("robot.png", fixtures::encode(p)); };
    };
    const failcase cases[] = {
        {"views that leave no voxel", withpicture(fixtures::pixels(27, 3, {200, 0, 0, 31})),
         "robot.png", {}},
        {"no voxel, over an old model",
         [] {
             writefile("robot.png", fixtures::encode(fixtures::pixels(27, 3, {200, 0, 0, 0})));
             writefile("robot.vox", "an older model");
         },
         "robot.png", {"yes"}},
        {"no picture there", [] {}, "robot.png", {}},
        {"not a picture", [] { writefile("robot.png", "hello\n"); }, "robot.png", {}},
        {"a folder named like the model, overwritten",
         [] {
             writefile("robot.png", stripbytes());
             fs::create_directory("robot.vox");
         },
         "robot.png", {"yes"}},
        {"an empty path field", [] {}, nullptr, {}},
    };
    for (const failcase& c : cases) {
        const fixtures::tempfolder dir;
        const currentfolder here(dir.path);
        c.prepare();
        const words before = dir.names();
        std::string old;
        if (fs::is_regular_file("robot.vox"))
            old = readfile("robot.vox");
        fill(c.picture ? dir.file(c.picture) : "", "12", "1");
        messageboxanswers = c.answers;

        expectreported(convert(), c.why);

        std::vector<words> expected;
        if (!c.answers.empty())
            expected.push_back(question(dir.file("robot.vox")));
        EXPECT_EQ(shown(), expected) << c.why;
        EXPECT_EQ(dir.names(), before) << c.why << ": nothing written, nothing left behind";
        if (!old.empty()) {
            EXPECT_EQ(readfile("robot.vox"), old) << c.why;
        }
        if (fs::is_directory("robot.vox")) {
            EXPECT_TRUE(fs::is_empty("robot.vox")) << c.why;
        }
        EXPECT_EQ(call({"winfo", "exists", ".bgerrorDialog"}), "0") << c.why;

        // The next press is a new request.
        writefile(dir.file("good.png"), stripbytes());
        fill(dir.file("good.png"), "12", "1");
        EXPECT_EQ(convert(), "") << c.why;
        EXPECT_EQ(shown(), (std::vector<words>{donebox(dir.file("good.vox"))})) << c.why;
        expectvoxheader(readfile(dir.file("good.vox")), c.why);
    }
}

} // namespace
