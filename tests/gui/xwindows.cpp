/*
 * Looks at windows and acts on them from outside, as another X client would: it finds them by
 * class, reads titles and icon sizes, asks them to close and drops a URI list on them. Apart from
 * the drop, each public function opens its own connection and closes it on return; callers keep
 * only window ids, which are valid across connections. A drop forks a child that plays the XDND
 * source, while the parent keeps calling pump so that a target in its own process can answer. The
 * child's exit code carries the outcome back.
 */
#include "xwindows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace xwindows {

namespace {

struct closedisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

using connection = std::unique_ptr<Display, closedisplay>;

// A null name makes Xlib take the display from the DISPLAY variable. The returned pointer owns the
// connection.
connection connect()
{
    connection display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("cannot open the X display");
    return display;
}

// Returns the direct children, bottom of the stack first, and on request the parent from the same
// query. If XQueryTree reports failure, the list is empty and the parent is 0.
std::vector<Window> children(Display* display, Window window, Window* parent = nullptr)
{
    Window root = 0;
    Window up = 0;
    Window* list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &up, &list, &count) != 0) {
        result.assign(list, list + count);
        if (list != nullptr)
            XFree(list);
    }
    if (parent != nullptr)
        *parent = up;
    return result;
}

void sendmessage(Display* display, Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = type;
    // Format 32 means five items, which Xlib passes as longs whatever the size of a long.
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, to, False, NoEventMask, &event);
    // XSendEvent only queues the request; without the flush it could stay in the buffer while the
    // caller waits for an answer.
    XFlush(display);
}

// Exit codes of the drag source.
constexpr int dropfinished = 0;
// These values pass through the exit status, so they must differ from one another and fit in eight
// bits.
constexpr int droprefused = 2;
constexpr int dropunanswered = 3;

// The drag source's side of one XDND drop; runs in the child process.
int dragsource(Window target, int x, int y, const std::string& urilist)
{
    // The child needs its own connection: using one inherited over fork would mix the requests of
    // two processes in a single stream.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return dropunanswered;
    const Window root = DefaultRootWindow(display);
    // This window is never mapped. It serves as the identity of the source and as the owner of the
    // selection.
    const Window source = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    const auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    const Atom selection = atom("XdndSelection");
    const Atom urilisttype = atom("text/uri-list");
    const Atom targets = atom("TARGETS");
    const Atom finished = atom("XdndFinished");
    const Atom status = atom("XdndStatus");
    // Ownership comes before the first message, because the target may ask for the data as soon as
    // it hears of the drag.
    XSetSelectionOwner(display, selection, source, CurrentTime);

    constexpr long xdndversion = 5;
    // The version goes into the top byte, 5 << 24 being 0x05000000. The lowest bit stays clear,
    // which says that the types are listed in this message itself.
    sendmessage(display, target, atom("XdndEnter"), static_cast<long>(source), xdndversion << 24,
                static_cast<long>(urilisttype), 0, 0);
    // Root coordinates share one value: x 100 and y 50 give 100 * 65536 + 50 = 6553650. y must lie
    // between 0 and 65535 to stay out of the half that belongs to x.
    sendmessage(display, target, atom("XdndPosition"), static_cast<long>(source), 0,
                static_cast<long>(x) << 16 | y, CurrentTime, static_cast<long>(atom("XdndActionCopy")));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool dropped = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (XPending(display) == 0) {
            // Waits at most 20 ms at a time, so the deadline is checked even when no event
            // arrives.
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 20);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Only the first status is acted on; `dropped` keeps a repeated one from sending a second
        // drop.
        if (event.type == ClientMessage && event.xclient.message_type == status && !dropped) {
            // The lowest bit says whether the target would take the drop. If it is clear, the drag
            // is ended with a leave message.
            if ((event.xclient.data.l[1] & 1) == 0) {
                sendmessage(display, target, atom("XdndLeave"), static_cast<long>(source), 0, 0, 0, 0);
                return droprefused;
            }
            dropped = true;
            // The target now normally requests the selection, served in the branch below, and then
            // sends XdndFinished.
            sendmessage(display, target, atom("XdndDrop"), static_cast<long>(source), 0, CurrentTime, 0, 0);
        } else if (event.type == ClientMessage && event.xclient.message_type == finished) {
            // Whether it says it accepted depends on the action its drop
            // handler returns, which the window's does not name.
            return dropfinished;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            reply.xselection.property = request.property;
            // The data is stored on the requestor's window before the notification goes out, so it
            // is there when the target looks.
            if (request.target == urilisttype) {
                XChangeProperty(display, request.requestor, request.property, urilisttype, 8,
                                PropModeReplace,
                                reinterpret_cast<const unsigned char*>(urilist.data()),
                                static_cast<int>(urilist.size()));
            } else if (request.target == targets) {
                // Xlib expects format 32 data as an array of longs, and Atom has that size.
                const Atom offered[] = {targets, urilisttype};
                XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(offered), 2);
            } else {
                // None tells the requestor that this type cannot be supplied; it still gets a
                // reply and need not wait.
                reply.xselection.property = None;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        }
    }
    return dropunanswered;
}

} // namespace

std::vector<unsigned long> toplevels(const std::string& classname)
{
    const connection display = connect();
    std::vector<unsigned long> found;
    for (const Window window : children(display.get(), DefaultRootWindow(display.get()))) {
        XClassHint hint{};
        // Windows without a class hint, such as helper windows, are passed over.
        if (XGetClassHint(display.get(), window, &hint) == 0)
            continue;
        if (hint.res_class != nullptr && classname == hint.res_class)
            found.push_back(window);
        // Xlib allocates both strings for the caller, so they are freed whether or not the class
        // matched.
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return found;
}

// Returns an empty string for a window without a name, which callers cannot tell from an empty
// title.
std::string windowname(unsigned long window)
{
    const connection display = connect();
    char* name = nullptr;
    std::string result;
    if (XFetchName(display.get(), window, &name) != 0 && name != nullptr) {
        result = name;
        XFree(name);
    }
    return result;
}

// Sends the message a window manager sends for its close button. The program decides what to do,
// so the window may still exist on return.
void askclose(unsigned long window)
{
    const connection display = connect();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display.get(), window, False, NoEventMask, &event);
    // Waits until the server has processed the request, before the connection is closed.
    XSync(display.get(), False);
}

std::pair<long, long> iconsize(unsigned long window)
{
    const connection display = connect();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display.get(), "_NET_WM_ICON", False);
    std::pair<long, long> size{0, 0};
    // Asks for two items only: the property starts with width and height, and the pixels after
    // them are not fetched.
    if (XGetWindowProperty(display.get(), window, icon, 0, 2, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 2) {
            // Xlib hands out format 32 items as longs, even where a long has 64 bits.
            const long* values = reinterpret_cast<const long*>(data);
            size = {values[0], values[1]};
        }
        XFree(data);
    }
    return size;
}

// Climbs from parent to parent and returns the last window below the root.
unsigned long toplevelof(unsigned long child)
{
    const connection display = connect();
    const Window root = DefaultRootWindow(display.get());
    Window window = child;
    for (;;) {
        Window parent = 0;
        children(display.get(), window, &parent);
        // A parent of 0 means that there is none or that the query failed; stopping there keeps
        // the loop from going on with an invalid id.
        if (parent == 0 || parent == root)
            return window;
        window = parent;
    }
}

std::string dropfromoutside(unsigned long target, int x, int y, const std::string& urilist,
                            const std::function<void()>& pump)
{
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start the drag source");
    if (child == 0)
        _exit(dragsource(target, x, y, urilist));  // nothing of this process's own state runs
    // Longer than the child's own 10 seconds, so a child that gets no answer can normally report
    // that itself before it is killed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            // A child that died by a signal gets -1, which matches no outcome and is reported as a
            // timeout.
            const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pump();  // what the drop left to do on this side
            return code == dropfinished ? "finished" : code == droprefused ? "refused" : "timeout";
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child so that it does not remain as a zombie.
            waitpid(child, &status, 0);
            return "timeout";
        }
        // The target may live in this very process; unless its events are handled here, the child
        // would wait in vain for a status.
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace xwindows
