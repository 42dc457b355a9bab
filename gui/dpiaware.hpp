// Display scaling: declares the process DPI aware before any window exists,
// so that Windows does not stretch the window and every size is in device
// pixels. Does nothing on other systems.
#pragma once

namespace cubrelwengui {

// Where the two calls are looked up, as UTF-8 library names or paths and
// function names. Only a test names others, to stand for a system that lacks
// a library or a function.
struct dpiawarecalls {
    const char* shcore = "shcore.dll";
    const char* setprocessdpiawareness = "SetProcessDpiAwareness";
    const char* user32 = "user32.dll";
    const char* setprocessdpiaware = "SetProcessDPIAware";
};

// SetProcessDpiAwareness(2) (per-monitor aware), then SetProcessDPIAware,
// each looked up at run time and its result ignored. A library or function
// that the system lacks is skipped: the calls only affect looks.
void makedpiaware(const dpiawarecalls& calls = {});

} // namespace cubrelwengui
