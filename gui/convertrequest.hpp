// One press of "convert vox file": from the fields to a written VOX file.
#pragma once

#include "guistate.hpp"

namespace cubrelwengui {

// "<Button-1>" on the "convert vox file" button.
void convertvox(guistate& state);

} // namespace cubrelwengui
