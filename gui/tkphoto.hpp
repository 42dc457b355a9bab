// Handing a decoded picture to Tk.
#pragma once

#include <Magick++.h>
#include <tcl.h>

#include <string>

namespace cubrelwengui {

// Makes a new Tk photo image holding `picture`'s pixels, alpha included, and
// returns its name. The caller owns the image (`image delete` frees it).
// `picture` is taken by value: Magick++ images share their pixels on copy.
std::string makephotoimage(Tcl_Interp* interp, Magick::Image picture);

} // namespace cubrelwengui
