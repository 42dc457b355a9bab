#include "convertrequest.hpp"

namespace cubrelwengui {

void convertvox(guistate& /*state*/) {}

} // namespace cubrelwengui
