// Where the preview and its guide lines go, in screen pixels.
#pragma once

#include <cstdint>

namespace cubrelwengui {

struct previewsize {
    int sw;  // preview width
    int sh;  // preview height
};

// The picture enlarged to touch the 800 x 400 box, keeping its aspect up to
// the truncation of each side. `width` and `height` are at least 1.
previewsize previewgeometry(int width, int height);

struct guidelines {
    long long w1p;  // x of the blue line, at the end of the front view
    long long w2p;  // x of the green line, at the start of the rear view
};

// The guide lines for front width `w1` on a picture `width` pixels wide shown
// `sw` pixels wide; each stands one pixel left of its truncated boundary.
guidelines guidelinepositions(std::int64_t w1, int width, int sw);

} // namespace cubrelwengui
