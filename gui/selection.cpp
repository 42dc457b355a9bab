#include "selection.hpp"

namespace cubrelwengui {

void drop1(guistate& /*state*/, const std::string& /*data*/) {}

void filedlg1(guistate& /*state*/) {}

} // namespace cubrelwengui
