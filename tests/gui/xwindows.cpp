#include "xwindows.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <stdexcept>

namespace xwindows {

namespace {

struct closedisplay {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

using connection = std::unique_ptr<Display, closedisplay>;

connection connect()
{
    connection display(XOpenDisplay(nullptr));
    if (!display)
        throw std::runtime_error("cannot open the X display");
    return display;
}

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

} // namespace

std::vector<unsigned long> toplevels(const std::string& classname)
{
    const connection display = connect();
    std::vector<unsigned long> found;
    for (const Window window : children(display.get(), DefaultRootWindow(display.get()))) {
        XClassHint hint{};
        if (XGetClassHint(display.get(), window, &hint) == 0)
            continue;
        if (hint.res_class != nullptr && classname == hint.res_class)
            found.push_back(window);
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return found;
}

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
    if (XGetWindowProperty(display.get(), window, icon, 0, 2, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 2) {
            const long* values = reinterpret_cast<const long*>(data);
            size = {values[0], values[1]};
        }
        XFree(data);
    }
    return size;
}

unsigned long toplevelof(unsigned long child)
{
    const connection display = connect();
    const Window root = DefaultRootWindow(display.get());
    Window window = child;
    for (;;) {
        Window parent = 0;
        children(display.get(), window, &parent);
        if (parent == 0 || parent == root)
            return window;
        window = parent;
    }
}

} // namespace xwindows
