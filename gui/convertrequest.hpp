// One press of "convert vox file": from the fields to a written VOX file.
#pragma once

#include "guistate.hpp"

namespace cubrelwengui {

// "<Button-1>" on the "convert vox file" button. Reads the front width and
// checks it first, then the path, the border width and the "remove hide" box;
// picks the output path beside the picture, asking before it overwrites
// anything and offering name_1.vox, name_2.vox, ... on No; converts; and
// shows the path written. A failure ends it with no message box: the command
// bridge reports it on std::cerr.
void convertvox(guistate& state);

} // namespace cubrelwengui
