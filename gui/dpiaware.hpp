// Display scaling: declares the process DPI aware before any window exists,
// so that Windows does not stretch the window and every size is in device
// pixels. Does nothing on other systems.
#pragma once

namespace cubrelwengui {

// SetProcessDpiAwareness(2) of shcore.dll, then SetProcessDPIAware of
// user32.dll, each looked up at run time and its result ignored. A library or
// function that the system lacks is skipped: the calls only affect looks.
void makedpiaware();

} // namespace cubrelwengui
