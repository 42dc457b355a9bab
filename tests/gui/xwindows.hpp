// Looking at top-level windows from outside Tk, over a connection of its own,
// the way a window manager sees them. X types stay inside xwindows.cpp.
#pragma once

#include <functional>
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

// Drags `urilist` (text/uri-list) from a window of a second X client, a child
// process as a file manager would be, and drops it on the top-level window
// `target` at the root position (x, y) over the XDND protocol; the target
// then fetches the data through the XdndSelection as from any other program.
// `pump` runs here meanwhile, so that the target handles its events. Returns
// "finished" when the target took the drop and said it was done with it,
// "refused" when it refused the drop at its position, and "timeout" when the
// drop did not end within seconds.
std::string dropfromoutside(unsigned long target, int x, int y, const std::string& urilist,
                            const std::function<void()>& pump);

} // namespace xwindows
