#include "preview.hpp"

namespace cubrelwengui {

std::optional<previewload> reload1(guistate& /*state*/)
{
    return std::nullopt;
}

void drawline(guistate& /*state*/, int /*width*/, int /*sw*/, int /*sh*/) {}

void reloadfunc1(guistate& /*state*/) {}

void setwidth1(guistate& /*state*/) {}

} // namespace cubrelwengui
