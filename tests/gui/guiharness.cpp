/*
 * Starts, drives and ends the window that a GUI test works on. SetUp starts the interpreter, puts
 * recording commands in the place of two modal dialogs and then builds the window; TearDown
 * destroys the window and the interpreter. In between, the helpers reach Tk mostly through call,
 * as Tcl commands in that one interpreter. No event loop runs, so work that Tk has queued waits
 * until something calls update.
 */
#include "guiharness.hpp"

#include "tclbridge.hpp"
#include "widgets.hpp"
#include "window.hpp"
#include "xwindows.hpp"

#include <tk.h>

#include <filesystem>
#include <sstream>


namespace {

// Hands out scripted answers front first. An empty queue gives `otherwise` each time, so a test
// scripts only the answers it cares about.
std::string nextanswer(std::deque<std::string>& answers, const std::string& otherwise)
{
    if (answers.empty())
        return otherwise;
    // Copied before pop_front, which destroys the element that front() refers to.
    std::string answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

void GuiTest::SetUp()
{
    // A class of its own, so that the tests never mistake this window for
    // the program's.
    interp = cubrelwengui::starttk(nullptr, "guiharness");

    // The two commands replace Tk's own of the same names, so they are made after Tk has started.
    // Both capture `this`, which stays valid because TearDown deletes the interpreter while the
    // fixture still exists.
    cubrelwengui::createcommand(interp, "tk_messageBox", [this](const std::vector<std::string>& args) {
        dialogs.push_back({"tk_messageBox", args});
        return nextanswer(messageboxanswers, "ok");
    });
    cubrelwengui::createcommand(interp, "tk_getOpenFile", [this](const std::vector<std::string>& args) {
        dialogs.push_back({"tk_getOpenFile", args});
        return nextanswer(openfileanswers, "");
    });

    cubrelwengui::buildwindow(state, interp);
    update();
}

void GuiTest::TearDown()
{
    // GoogleTest runs TearDown even when SetUp failed, and interp is still null if starttk threw.
    if (interp == nullptr)
        return;
    try {
        call({"destroy", "."});
    } catch (const std::exception&) {
        // A test may have destroyed the window itself.
    }
    Tcl_DeleteInterp(interp);
    interp = nullptr;
}

std::string GuiTest::call(const std::vector<std::string>& args)
{
    return cubrelwengui::callcommand(interp, args);
}

void GuiTest::update()
{
    call({"update"});
    // Lets another connection to the display (xwindows) see the result.
    if (Tk_Window main = Tk_MainWindow(interp))
        XSync(Tk_Display(main), False);
}

std::string GuiTest::text(const std::string& entry)
{
    return cubrelwengui::entrytext(interp, entry);
}

void GuiTest::press(const std::string& widget, int button)
{
    mouse(widget, "<ButtonPress-" + std::to_string(button) + ">");
}

void GuiTest::release(const std::string& widget, int button)
{
    mouse(widget, "<ButtonRelease-" + std::to_string(button) + ">");
}

void GuiTest::mouse(const std::string& widget, const std::string& event)
{
    // The event's -x and -y count from the widget's own corner, so half the size is its middle: a
    // widget of 81 x 25 gets the event at 40, 12.
    const int width = std::stoi(call({"winfo", "width", widget}));
    const int height = std::stoi(call({"winfo", "height", widget}));
    call({"event", "generate", widget, event, "-x", std::to_string(width / 2), "-y",
          std::to_string(height / 2)});
}

void GuiTest::key(const std::string& widget, const std::string& keysym)
{
    // Tk hands a key event to the focus window only. The event is made right
    // after taking the focus, before any other event is processed.
    call({"focus", "-force", widget});
    call({"event", "generate", widget, "<KeyPress>", "-keysym", keysym});
}

const std::vector<GuiTest::commandcall>& GuiTest::watch(const std::string& command,
                                                        std::function<std::string()> snapshot)
{
    // A std::map never moves its elements, so this reference stays good, both in the recorder and
    // for the caller, when other commands are watched later.
    std::vector<commandcall>& calls = watched[command];
    const std::string recorder = "harnesswatch_" + command;
    cubrelwengui::createcommand(interp, recorder,
        [this, &calls, snapshot = std::move(snapshot)](const std::vector<std::string>& args) {
            // An enter trace is called with the command line and "enter".
            commandcall run;
            // If the command line does not split as a Tcl list, the run is still recorded, with no
            // words.
            if (const auto words = cubrelwengui::splitlist(args.at(0)))
                run.words = *words;
            if (snapshot)
                run.snapshot = snapshot();
            calls.push_back(std::move(run));
            return std::string();
        });
    // Tcl refuses an execution trace on a command that does not exist, so `command` must be
    // defined before it is watched.
    call({"trace", "add", "execution", command, "enter", recorder});
    return calls;
}

std::string GuiTest::dropuris(const std::string& target, const std::string& urilist)
{
    // The drag source is this application's own main window, so tkdnd reads
    // the data through Tk's selection, which this window then owns.
    droppeddata = urilist;
    cubrelwengui::createcommand(interp, "harnessdragsource", [this](const std::vector<std::string>& args) {
        // Tk fetches a selection in pieces and appends an offset and a maximum length to the
        // handler's command. With 5000 bytes and a maximum of 4000, offset 0 gives 4000 bytes and
        // offset 4000 the last 1000. Past the end the answer is empty, where substr could throw.
        const std::size_t offset = std::stoul(args.at(0));
        const std::size_t count = std::stoul(args.at(1));
        return offset < droppeddata.size() ? droppeddata.substr(offset, count) : std::string();
    });
    call({"selection", "handle", "-selection", "XdndSelection", "-type", "text/uri-list", ".",
          "harnessdragsource"});
    call({"selection", "own", "-selection", "XdndSelection", "."});
    const std::string source = call({"winfo", "id", "."});
    // The three calls follow the order of a real drag: enter with the offered type, move over the
    // target, drop.
    call({"tkdnd::xdnd::_HandleXdndEnter", target, source, "text/uri-list"});
    call({"tkdnd::xdnd::_HandleXdndPosition", target, "10", "10"});
    return call({"tkdnd::xdnd::_HandleXdndDrop", "0"});
}

std::string GuiTest::dropfromprogram(const std::string& target, const std::string& urilist)
{
    // Pending geometry work has to be done first, or the position and size read below could be out
    // of date.
    update();
    // winfo id gives a hexadecimal number such as 0x1a, which stoul accepts with its prefix
    // because the base is 0.
    const unsigned long toplevel =
        xwindows::toplevelof(std::stoul(call({"winfo", "id", target}), nullptr, 0));
    const int x = std::stoi(call({"winfo", "rootx", target})) + std::stoi(call({"winfo", "width", target})) / 2;
    const int y = std::stoi(call({"winfo", "rooty", target})) + std::stoi(call({"winfo", "height", target})) / 2;
    // The target window belongs to this process, so the callback keeps its events processed;
    // without that it could not answer the other program's messages.
    return xwindows::dropfromoutside(toplevel, x, y, urilist, [this] { update(); });
}

std::string GuiTest::picturefile(const std::string& name, const fixtures::pixels& p, const char* format)
{
    const std::string path = folder.file(name);
    // The name may contain folders, as in "pics/robot.png", and writing a file does not create
    // them.
    std::filesystem::create_directories(fixtures::u8(path).parent_path());
    fixtures::writefile(path, fixtures::encode(p, format));
    return path;
}

std::vector<std::string> GuiTest::items()
{
    // Canvas item ids are plain integers, so splitting at spaces is enough and no Tcl list quoting
    // can occur.
    std::istringstream ids(call({state.canvas1, "find", "all"}));
    std::vector<std::string> found;
    for (std::string id; ids >> id;)
        found.push_back(id);
    return found;
}

std::vector<GuiTest::line> GuiTest::lines()
{
    std::vector<line> found;
    for (const std::string& id : items()) {
        if (call({state.canvas1, "type", id}) != "line")
            continue;
        line l;
        // Reads the first two points; a line with more points would lose the rest here.
        std::istringstream(call({state.canvas1, "coords", id})) >> l.x0 >> l.y0 >> l.x1 >> l.y1;
        l.fill = call({state.canvas1, "itemcget", id, "-fill"});
        l.width = call({state.canvas1, "itemcget", id, "-width"});
        found.push_back(l);
    }
    return found;
}

std::string GuiTest::previewsize()
{
    if (state.canvas1.empty())
        return "none";
    return call({state.canvas1, "cget", "-width"}) + "x" + call({state.canvas1, "cget", "-height"});
}

std::string GuiTest::previewid()
{
    if (state.canvas1.empty())
        return "none";
    return call({"winfo", "id", state.canvas1}) + " " + state.imgphoto1;
}
