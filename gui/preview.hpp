// The preview of the picture in the path field, with its guide lines.
#pragma once

#include "guistate.hpp"

#include <optional>

namespace cubrelwengui {

// What reload1 gives back: the picture's size and the preview's size.
struct previewload {
    int width;   // picture width, picture pixels
    int height;  // picture height, picture pixels
    int sw;      // preview width, screen pixels
    int sh;      // preview height, screen pixels
};

// Opens the picture named in the path field and rebuilds the preview canvas;
// no value when the picture was refused for its size (the "error" box has
// then been shown). A picture that can't be opened or decoded fails with a
// standard exception and leaves canvas1 and imgphoto1 as they were.
std::optional<previewload> reload1(guistate& state);

// Draws the guide lines for the front-width field's text on the canvas:
// nothing for an empty field; std::invalid_argument, before any line, for
// text that is no whole number.
void drawline(guistate& state, int width, int sw, int sh);

// reload1, then drawline when the picture was accepted: the common end of
// every handler that shows a picture.
void previewwithlines(guistate& state);

// "<Button-1>" on the "reload" button.
void reloadfunc1(guistate& state);

// "<KeyPress>" in the front-width field, before the field takes the key.
void setwidth1(guistate& state);

} // namespace cubrelwengui
