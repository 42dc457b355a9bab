// The bridge on a plain Tcl interpreter (no display needed).
#include "tclbridge.hpp"
#include "tcltext.hpp"

#include <gtest/gtest.h>
#include <tcl.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using cubrelwengui::callcommand;
using cubrelwengui::createcommand;

// Gives each test an interpreter of its own, so commands and variables from one test cannot reach
// the next.
class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The initialiser of a static local runs once per process, so Tcl is set up before the
        // first interpreter is created and not again for later tests. The comma expression merely
        // supplies a value to store.
        static const bool found = (Tcl_FindExecutable(nullptr), true);
        (void)found;
        interp = Tcl_CreateInterp();
    }
    void TearDown() override
    {
        // A test that deletes the interpreter itself sets the pointer to null, which keeps it from
        // being deleted twice.
        if (interp != nullptr)
            Tcl_DeleteInterp(interp);
    }
    Tcl_Interp* interp = nullptr;
};

// Words that Tcl would read as syntax if they were pasted into a script.
const char* const trickywords[] = {
    "",
    "plain",
    "C:/my pics/robot.png",
    "{C:/my pics/robot.png}",
    "[set pwned 1]",
    "$env(HOME)",
    "a;set pwned 1",
    "{unbalanced",
    "back\\slash\\",
    "\"quoted\"",
    "line\nfeed",
    "# not a comment",
    "caf\xc3\xa9",
    "robot\xf0\x9f\x99\x82.png",
};

// Sends each word down two roads: through a built-in command and back as a result, and into a C++
// handler as an argument.
TEST_F(BridgeTest, EveryWordReachesTheCommandAsItIs)
{
    std::vector<std::string> received;
    // The handler refers to a local vector, so the command may run only while this test body is
    // active.
    createcommand(interp, "record", [&received](const std::vector<std::string>& args) {
        received = args;
        return std::string();
    });
    for (const char* word : trickywords) {
        EXPECT_EQ(callcommand(interp, {"string", "cat", word}), word);
        callcommand(interp, {"record", word, "second"});
        EXPECT_EQ(received, (std::vector<std::string>{word, "second"}));
    }
    // Two of the words would set this variable if Tcl evaluated them as script; it must still be
    // unknown.
    EXPECT_EQ(callcommand(interp, {"info", "exists", "pwned"}), "0");
}

TEST_F(BridgeTest, ATclErrorThrowsWithItsMessage)
{
    struct errorcase {
        std::vector<std::string> command;
        const char* message;
    };
    const errorcase cases[] = {
        {{"error", "boom"}, "boom"},
        {{"nosuchcommand", "x"}, "invalid command name \"nosuchcommand\""},
        {{"set", "unset variable"}, "can't read \"unset variable\": no such variable"},
    };
    // The call after each failure shows that an old error message does not leak into the next
    // result.
    for (const errorcase& c : cases) {
        try {
            callcommand(interp, c.command);
            ADD_FAILURE() << c.message << ": no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // The interpreter is left clean for the next call.
        EXPECT_EQ(callcommand(interp, {"string", "cat", "next"}), "next");
    }
    // An empty command has no name to look up and is reported as a caller's mistake, with another
    // exception type than a Tcl error.
    EXPECT_THROW(callcommand(interp, {}), std::invalid_argument);
}

TEST_F(BridgeTest, ACommandReturnsItsResult)
{
    // The handler's arguments leave out the command name: "answer a b" counts 2, not 3.
    createcommand(interp, "answer", [](const std::vector<std::string>& args) {
        return "got " + std::to_string(args.size());
    });
    EXPECT_EQ(callcommand(interp, {"answer", "a", "b"}), "got 2");
    // Here Tcl parses the script and calls the command itself, so the handler is also reached
    // without callcommand naming it.
    EXPECT_EQ(callcommand(interp, {"eval", "answer x"}), "got 1");
}

TEST_F(BridgeTest, AnExceptionEndsAtTheCommandWithAReportOnStderr)
{
    struct throwcase {
        const char* name;
        void (*fail)();
        const char* report;
    };
    const throwcase cases[] = {
        {"failsruntime", [] { throw std::runtime_error("cannot open x.png"); },
         "failsruntime: cannot open x.png\n"},
        {"failsargument", [] { throw std::invalid_argument("not a number"); },
         "failsargument: not a number\n"},
        {"failsother", [] { throw 42; }, "failsother: unknown error\n"},
        {"failsinner", [] { throw std::runtime_error("inner"); }, "failsinner: inner\n"},
    };
    for (const throwcase& c : cases) {
        // The handler keeps a reference to the table row, which outlives every call made in this
        // loop.
        createcommand(interp, c.name, [&c, this](const std::vector<std::string>&) {
            // A Tcl error inside the handler is one more exception.
            if (std::string(c.name) == "failsinner")
                callcommand(interp, {"error", "inner"});
            // Each fail throws, so the return below is not reached; it gives the lambda its string
            // return type.
            c.fail();
            return std::string("never");
        });
        testing::internal::CaptureStderr();
        EXPECT_EQ(callcommand(interp, {c.name}), "");
        // Seen from Tcl the command succeeded, so no error handler or dialog runs.
        EXPECT_EQ(callcommand(interp, {"catch", c.name, "result"}), "0");
        EXPECT_EQ(cubrelwengui::getvar(interp, "result"), "");
        const std::string reported = testing::internal::GetCapturedStderr();
        // The command ran twice, once directly and once under catch, so its report stands there
        // twice.
        EXPECT_EQ(reported, std::string(c.report) + c.report);
    }
}

// Text beyond ASCII, given as the UTF-8 bytes C++ holds.
struct Utf8Case {
    // A std::string rather than a char pointer, because one case contains a NUL that would cut a C
    // string short.
    std::string utf8;
    const char* why;
};

const Utf8Case utf8cases[] = {
    {"\xf0\x9f\x99\x82", "beyond U+FFFF: a surrogate pair inside Tcl"},
    {"\xe6\xa9\x9f\xe5\x99\xa8\xe4\xba\xba", "CJK"},
    {"e\xcc\x81le\xcc\x80ve", "combining marks"},
    {"\xc3\xa9l\xc3\xa8ve", "Latin-1 letters"},
    {std::string("a\0b", 3), "NUL: two bytes inside Tcl"},
};

// Each direction is compared with a value that Tcl decoded by itself. A plain round trip could
// hide two conversion errors that cancel each other.
TEST_F(BridgeTest, TextCrossesAsRealUtf8BothWays)
{
    std::vector<std::string> received;
    createcommand(interp, "record", [&received](const std::vector<std::string>& args) {
        received = args;
        return args.at(0);
    });
    for (const Utf8Case& c : utf8cases) {
        // Out of Tcl: a result, a command's argument, a variable, an error.
        EXPECT_EQ(tcltext::with(interp, "set t", c.utf8), c.utf8) << c.why;
        tcltext::with(interp, "record $t", c.utf8);
        EXPECT_EQ(received, std::vector<std::string>{c.utf8}) << c.why;
        // The body runs as a procedure, where a plain v would be local and gone afterwards; the ::
        // makes it global, where getvar can find it.
        tcltext::with(interp, "set ::v $t", c.utf8);
        EXPECT_EQ(cubrelwengui::getvar(interp, "v"), c.utf8) << c.why;
        try {
            tcltext::with(interp, "error $t", c.utf8);
            ADD_FAILURE() << c.why << ": no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), c.utf8.c_str()) << c.why;  // what() ends at a NUL
        }

        // Into Tcl: an argument, a variable and a command's result.
        EXPECT_EQ(tcltext::with(interp, "string equal $text $t", c.utf8, c.utf8), "1") << c.why;
        // The comparison on the next line happens inside Tcl, so the bridge converts only the
        // value being set and the "1" coming back.
        cubrelwengui::setvar(interp, "v", c.utf8);
        EXPECT_EQ(tcltext::with(interp, "string equal $::v $t", c.utf8), "1") << c.why;
        // record returns its first argument, so the text goes out to C++ and back in before it is
        // compared.
        EXPECT_EQ(tcltext::with(interp, "string equal [record $t] $t", c.utf8), "1") << c.why;

        EXPECT_EQ(cubrelwengui::splitlist(c.utf8 + " x"), (std::vector<std::string>{c.utf8, "x"}))
            << c.why;
    }
}

TEST_F(BridgeTest, TheHandlerIsFreedWithItsCommand)
{
    const auto token = std::make_shared<int>(0);
    // The lambda holds a copy of the token, so the use count tells how many copies of the handler
    // are alive.
    auto holding = [token](const std::vector<std::string>&) { return std::string(); };
    createcommand(interp, "first", holding);
    createcommand(interp, "second", holding);
    createcommand(interp, "third", holding);
    ASSERT_EQ(token.use_count(), 5);  // here, in `holding` and in three commands
    // Renaming a command to the empty name deletes it in Tcl, and the count falls from 5 to 4.
    callcommand(interp, {"rename", "first", ""});
    EXPECT_EQ(token.use_count(), 4);
    // Creating a command under a name in use replaces the old one, whose handler must go too.
    createcommand(interp, "second", [](const std::vector<std::string>&) { return std::string(); });
    EXPECT_EQ(token.use_count(), 3);
    // Deleting the interpreter deletes the third command with it, leaving the token here and the
    // one in `holding`.
    Tcl_DeleteInterp(interp);
    interp = nullptr;
    EXPECT_EQ(token.use_count(), 2);
}

TEST_F(BridgeTest, VariablesAreReadAndSetAsText)
{
    for (const char* value : trickywords) {
        cubrelwengui::setvar(interp, "v", value);
        EXPECT_EQ(cubrelwengui::getvar(interp, "v"), value);
    }
    // A variable that was never set is an error, not an empty string.
    EXPECT_THROW(cubrelwengui::getvar(interp, "neverset"), std::runtime_error);

    struct booleancase {
        const char* text;
        bool value;
    };
    for (const booleancase& c : {booleancase{"0", false}, {"false", false}, {"no", false},
                                 {"1", true}, {"true", true}, {"yes", true}}) {
        cubrelwengui::setvar(interp, "flag", c.text);
        EXPECT_EQ(cubrelwengui::getbooleanvar(interp, "flag"), c.value) << c.text;
    }
    // The variable exists this time, but its text is no boolean; that too must throw instead of
    // giving false.
    cubrelwengui::setvar(interp, "flag", "maybe");
    EXPECT_THROW(cubrelwengui::getbooleanvar(interp, "flag"), std::runtime_error);
}

} // namespace

namespace {

// The flag separates an empty list, which is valid, from text that cannot be read as a list.
struct ListCase {
    const char* text;
    std::vector<std::string> elements;  // empty with `islist` false: no list
    bool islist;
};

// Splitting follows list syntax without evaluating: brackets are ordinary characters, so "[set
// pwned 1]" gives three elements.
TEST_F(BridgeTest, SplitsTclLists)
{
    const ListCase cases[] = {
        {"/tmp/robot.png", {"/tmp/robot.png"}, true},
        {"{/tmp/my pics/robot.png}", {"/tmp/my pics/robot.png"}, true},
        {"/tmp/a.png {/tmp/b c.png}", {"/tmp/a.png", "/tmp/b c.png"}, true},
        {"C:\\\\pics\\\\robot.png", {"C:\\pics\\robot.png"}, true},
        {"[set pwned 1]", {"[set", "pwned", "1]"}, true},
        {"", {}, true},
        {"{/tmp/unbalanced", {}, false},
        {"{a}b", {}, false},
    };
    for (const ListCase& c : cases) {
        const auto elements = cubrelwengui::splitlist(c.text);
        // An assertion, because the elements can be compared only if both sides agree on whether
        // there is a list.
        ASSERT_EQ(elements.has_value(), c.islist) << c.text;
        if (elements) {
            EXPECT_EQ(*elements, c.elements) << c.text;
        }
    }
    EXPECT_EQ(Tcl_GetVar(interp, "pwned", TCL_GLOBAL_ONLY), nullptr);
}

} // namespace
