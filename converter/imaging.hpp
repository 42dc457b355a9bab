// The one place where pictures are decoded.
//
// Every decode in the program (the picture to convert, the preview, the
// window icon) goes through here, so that ImageMagick is set up once, with
// a policy that lets it read only plain raster formats and run no delegate
// program, before it sees any byte from outside.
#pragma once

// Magick++ includes <assert.h> inside its own namespace; declaring assert
// globally first keeps assert usable in every file that includes this one.
#include <cassert>

#include <Magick++.h>

#include <cstddef>
#include <string>

namespace cubrelwen {

// Sets ImageMagick up with the policy, once per process. Every decode below
// calls it; a program that makes pictures itself (the tests) calls it first.
void setupimaging();

// Reads the whole file at `path` (UTF-8) in one read. Fails with
// std::system_error when the file can't be opened or read.
std::string readfilebytes(const std::string& path);

// Decodes a picture from memory; the format comes from the bytes alone.
// An icon gives its largest entry, a GIF its first frame placed on its
// canvas, anything else its first frame. Samples are cut to 8 bits by
// their high byte, and a picture without alpha is opaque.
// Fails with Magick::Exception when the bytes are no allowed picture, when
// the library finds it damaged or incomplete, or cannot hold it.
Magick::Image decodepicture(const void* data, std::size_t size);

// Reads only the size and format of a picture in memory, decoding no pixels.
// The size is the one decodepicture gives.
Magick::Image pingpicture(const void* data, std::size_t size);

} // namespace cubrelwen
