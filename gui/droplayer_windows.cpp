// The drop layer on Windows, on the shell's WM_DROPFILES: tkdnd can't be
// built for Windows here. The main window's frame takes every file drop;
// the drop point then picks the registered widget, as tkdnd's per-widget
// targets do on X11.
#include "droplayer.hpp"

#include "tclbridge.hpp"
#include "utf8path.hpp"

#include <windows.h>
#include <shellapi.h>

#include <tk.h>
#include <tkPlatDecls.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cubrelwengui {

// The data of a virtual event made by `event generate -data`.
const char* const droppeddata = "%d";

namespace {

// One main window on one thread, so the layer's state is one value.
struct droplayer {
    Tcl_Interp* interp = nullptr;
    Tk_Window mainwindow = nullptr;
    HWND frame = nullptr;           // the main window's frame, which takes the drops
    WNDPROC frameproc = nullptr;    // Tk's own procedure for that frame
    std::set<std::string> targets;  // path names of the registered widgets
};
// A name outlives its widget here; the one widget made anew, the preview
// canvas, keeps its name and registers again.

droplayer layer;

std::string droppedfile(HDROP drop, UINT index)
{
    const UINT length = DragQueryFileW(drop, index, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    DragQueryFileW(drop, index, name.data(), length + 1);
    name.resize(length);
    return cubrelwen::pathutf8(std::filesystem::path(name));
}

// The registered widget under the screen point: the widget there, or the
// nearest of the widgets that hold it.
std::string targetat(POINT screen)
{
    for (Tk_Window window = Tk_CoordsToWindow(screen.x, screen.y, layer.mainwindow);
         window != nullptr; window = Tk_Parent(window)) {
        const std::string name = Tk_PathName(window);
        if (layer.targets.count(name) != 0)
            return name;
        if (Tk_IsTopLevel(window))
            break;
    }
    return {};
}

void deliver(HDROP drop)
{
    POINT point{};
    DragQueryPoint(drop, &point);
    ClientToScreen(layer.frame, &point);
    const std::string target = targetat(point);
    if (target.empty())
        return;
    std::vector<std::string> list = {"list"};
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
        list.push_back(droppedfile(drop, i));
    const std::string data = callcommand(layer.interp, list);
    // Queued: the handler then runs from the event loop, after the shell's
    // message has been answered, and may open message boxes.
    callcommand(layer.interp,
                {"event", "generate", target, "<<Drop>>", "-data", data, "-when", "tail"});
}

LRESULT CALLBACK takedrop(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_DROPFILES)
        return CallWindowProcW(layer.frameproc, window, message, wparam, lparam);
    const HDROP drop = reinterpret_cast<HDROP>(wparam);
    // Nothing may throw into the system's code.
    try {
        deliver(drop);
    } catch (const std::exception& error) {
        std::cerr << "drop: " << error.what() << std::endl;
    } catch (...) {
        std::cerr << "drop: unknown error" << std::endl;
    }
    DragFinish(drop);
    return 0;
}

// Tk makes the frame when it maps the main window, and makes a new one when
// some window-manager attributes change.
void onstructure(ClientData, XEvent* event)
{
    if (event->type != MapNotify)
        return;
    HWND frame = GetAncestor(Tk_GetHWND(Tk_WindowId(layer.mainwindow)), GA_ROOT);
    if (frame == nullptr || frame == layer.frame)
        return;
    layer.frame = frame;
    layer.frameproc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(takedrop)));
    DragAcceptFiles(frame, TRUE);
}

} // namespace

void loaddroplayer(Tcl_Interp* interp)
{
    Tk_Window mainwindow = Tk_MainWindow(interp);
    if (mainwindow == nullptr)
        throw std::runtime_error("the drop layer needs Tk's main window");
    layer = droplayer{};
    layer.interp = interp;
    layer.mainwindow = mainwindow;
    Tk_CreateEventHandler(mainwindow, StructureNotifyMask, onstructure, nullptr);
}

void acceptdrops(Tcl_Interp*, const std::string& widget)
{
    layer.targets.insert(widget);
}

// The shell's names come whole.
std::string droppedfilepath(const std::string& delivered)
{
    return delivered;
}

} // namespace cubrelwengui
