// A real main window in a real Tk, for tests.
//
// Each test gets a fresh interpreter with Tk and tkdnd and the window built by
// the same function as the program (buildwindow), without the event loop. A
// test drives it with real events (`event generate`, `update`) and reads the
// widgets back. Only the modal dialogs are stood in for: tk_messageBox and
// tk_getOpenFile record each call and give scripted answers.
#pragma once

#include "../converter/fixtures.hpp"
#include "guistate.hpp"

#include <gtest/gtest.h>
#include <tcl.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class GuiTest : public ::testing::Test {
public:
    // One run of a watched command, recorded as it starts.
    struct commandcall {
        std::vector<std::string> words;  // the command and its arguments
        std::string snapshot;            // what `snapshot` returned at that moment
    };
    // One call of a stood-in dialog.
    struct dialogcall {
        std::string command;            // tk_messageBox or tk_getOpenFile
        std::vector<std::string> args;  // its options, as given
    };

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a Tcl command through the bridge; a Tcl error throws.
    std::string call(const std::vector<std::string>& args);
    // Processes every pending event, idle work (drawing, geometry) included.
    void update();
    std::string text(const std::string& entry);

    // Mouse button press and release, and any other mouse event such as
    // "<Enter>", at the middle of `widget`.
    void press(const std::string& widget, int button);
    void release(const std::string& widget, int button);
    void mouse(const std::string& widget, const std::string& event);
    // A key press on `widget`, with the keyboard focus put there first.
    void key(const std::string& widget, const std::string& keysym);

    // Records every run of the Tcl command `command` from now on, through an
    // execution trace: the command itself still runs.
    const std::vector<commandcall>& watch(const std::string& command,
                                          std::function<std::string()> snapshot = {});

    // Drops files on `target` through tkdnd's own drop handling, as the XDND
    // protocol would deliver them from a file manager; `urilist` is the
    // text/uri-list the drag source offers, e.g. "file:///tmp/a%20b.png".
    // Returns tkdnd's answer (the drop action, or refuse_drop).
    std::string dropuris(const std::string& target, const std::string& urilist);

    // Drops files on the middle of `target` from a second program over the
    // whole XDND protocol, as a file manager does: "finished", "refused" or
    // "timeout" (xwindows::dropfromoutside).
    std::string dropfromprogram(const std::string& target, const std::string& urilist);

    // A picture file of `p` at `name` in `folder`, its folders made as needed,
    // in the imaging library's `format`; returns its path.
    std::string picturefile(const std::string& name, const fixtures::pixels& p,
                            const char* format = "PNG");

    // A line item of the preview canvas.
    struct line {
        std::string fill;
        double x0, y0, x1, y1;
        std::string width;
    };
    // The preview canvas's items, bottom first, and its line items.
    std::vector<std::string> items();
    std::vector<line> lines();
    // The preview's size as "800x266", "none" before the first one.
    std::string previewsize();
    // Which preview is shown: a new canvas is a new X window, even under the
    // same name, and each load makes a new photo image. "none" before the
    // first one.
    std::string previewid();

    // The calls of the stood-in dialogs, in order.
    std::vector<dialogcall> dialogs;
    std::deque<std::string> messageboxanswers;  // "ok" once used up
    std::deque<std::string> openfileanswers;    // "" (cancelled) once used up

    Tcl_Interp* interp = nullptr;
    cubrelwengui::guistate state;
    fixtures::tempfolder folder;  // this test's own, removed afterwards

private:
    std::map<std::string, std::vector<commandcall>> watched;
    std::string droppeddata;
};
