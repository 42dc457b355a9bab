// The voxel converter's entry.
//
// mainfunc reads the view strip at picpath (three orthographic views side
// by side: front, right side, rear; front and rear w1 pixels wide), keeps
// the cells solid in all three views, colours the borders d1 cells wide
// from the right and rear views, optionally drops enclosed cells, and
// writes a MagicaVoxel VOX file (version 150) at voxpath. It returns
// voxpath unchanged. Paths are UTF-8.
//
// Every failure is a standard exception that reaches the caller, with a
// message that says what went wrong and names the values involved; none
// leaves a file at voxpath, and an existing one keeps its content:
//   std::system_error            the picture can't be read, or the file can't be written
//   Magick::Exception            the bytes are no picture of an allowed format
//   std::out_of_range            2*w1 >= W with w1 > 0 (no right view), or
//                                -W < w1 < 0 (no rear view)
//   std::length_error            the grids would exceed 2^26 cells
//   std::range_error             no voxel (as with w1 = 0 or w1 <= -W), or a
//                                model longer than 256 on an axis
#pragma once

#include <cstdint>
#include <string>

namespace cubrelwen {

std::string mainfunc(const std::string& picpath, const std::string& voxpath, std::int64_t w1,
                     std::int64_t d1, bool removehide);

} // namespace cubrelwen
