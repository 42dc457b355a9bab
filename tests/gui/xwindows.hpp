// Looking at top-level windows from outside Tk, over a connection of its own,
// the way a window manager sees them. X types stay inside xwindows.cpp.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace xwindows {

// The top-level windows on $DISPLAY whose WM_CLASS class is `classname`.
std::vector<unsigned long> toplevels(const std::string& classname);

// The window's WM_NAME.
std::string windowname(unsigned long window);

// Asks the window to close, as a window manager's close control does
// (a WM_DELETE_WINDOW message).
void askclose(unsigned long window);

// Width and height of the icon that _NET_WM_ICON gives the window manager;
// {0, 0} when the window has none.
std::pair<long, long> iconsize(unsigned long window);

// The top-level window that holds the window `child`.
unsigned long toplevelof(unsigned long child);

} // namespace xwindows
