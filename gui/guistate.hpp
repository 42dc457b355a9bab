// What the window keeps between events. One value lives from start-up to the
// end of the process; every handler gets it by reference.
#pragma once

#include <tcl.h>

#include <string>

namespace cubrelwengui {

struct guistate {
    Tcl_Interp* interp = nullptr;  // the interpreter holding the main window "."
    std::string fname1;            // path field's text at the last preview load
    std::string dir1;              // folder the open dialog starts in
    std::string canvas1;           // path name of the preview canvas; empty: none
    std::string imgphoto1;         // photo image shown on canvas1; empty: none
    std::string imgphotoicon;      // photo image of the window icon, kept to the end
    bool boxshown = false;         // a box or dialog was shown since the last button press
};

} // namespace cubrelwengui
