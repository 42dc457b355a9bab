// Names dropped on X11, whose non-ASCII letters tkdnd garbles.
#pragma once

#include <string>
#include <string_view>

namespace cubrelwengui {

// tkdnd 2.6 on X11 turns each %XX of a dropped file URI into a character of
// its own, so that "élève.png" arrives as "Ã©lÃ¨ve.png": the bytes of the
// UTF-8 name, one character each. When every character of `path` is below
// U+0100 and those bytes are valid UTF-8 that differs from `path`, gives the
// name they spell; otherwise `path` as it is. Both are UTF-8.
std::string bytesasutf8(std::string_view path);

} // namespace cubrelwengui
