// The stand-ins for the modal dialogs: later tests rely on them answering
// without opening any window.
#include "guiharness.hpp"

#include <gtest/gtest.h>

namespace {

using HarnessTest = GuiTest;

// Five calls meet three scripted answers, so each dialog is also asked once more than its queue
// holds and must fall back to its default.
TEST_F(HarnessTest, DialogsAreRecordedAndAnsweredWithoutAWindow)
{
    messageboxanswers = {"no", "yes"};
    openfileanswers = {"C:/pics/robot.png"};
    // The main window's children are listed before and after, so a dialog opened as a child of it
    // would change the list.
    const std::string windows = call({"winfo", "children", "."});

    EXPECT_EQ(call({"tk_messageBox", "-type", "yesnocancel", "-title", "waring"}), "no");
    EXPECT_EQ(call({"tk_messageBox", "-type", "yesnocancel"}), "yes");
    EXPECT_EQ(call({"tk_messageBox", "-title", "error"}), "ok");
    EXPECT_EQ(call({"tk_getOpenFile", "-initialdir", ""}), "C:/pics/robot.png");
    EXPECT_EQ(call({"tk_getOpenFile"}), "");
    update();

    // Both dialogs share one record in call order, which puts the first tk_getOpenFile at index 3,
    // after three message boxes.
    ASSERT_EQ(dialogs.size(), 5u);
    EXPECT_EQ(dialogs[0].command, "tk_messageBox");
    EXPECT_EQ(dialogs[0].args, (std::vector<std::string>{"-type", "yesnocancel", "-title", "waring"}));
    EXPECT_EQ(dialogs[3].command, "tk_getOpenFile");
    EXPECT_EQ(dialogs[3].args, (std::vector<std::string>{"-initialdir", ""}));
    EXPECT_EQ(call({"winfo", "children", "."}), windows);
}

} // namespace
