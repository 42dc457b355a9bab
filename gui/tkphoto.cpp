/*
 * Copies a picture's pixels into a byte buffer, has Tcl make an empty photo image, then fills that
 * image through Tk's C interface. The size is checked and the pixels are read before the image
 * exists, so a failure there leaves nothing in the interpreter. Once the image exists, a failure
 * deletes it before the exception goes on.
 */
#include "tkphoto.hpp"

#include "tclbridge.hpp"

#include <tk.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace cubrelwengui {

std::string makephotoimage(Tcl_Interp* interp, Magick::Image picture)
{
    const std::size_t width = picture.columns();
    const std::size_t height = picture.rows();
    constexpr std::size_t intmax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Tk's block holds sizes as int, so width * height * 4 must fit one. Dividing the limit
    // instead of multiplying cannot overflow, and the zero tests come first to keep height out of
    // the divisor. At height 1000 the widest picture accepted is 536870.
    if (width == 0 || height == 0 || width > intmax / 4 / height)
        throw std::length_error("picture size unfit for a photo image");
    std::vector<unsigned char> rgba(width * height * 4);
    picture.write(0, 0, width, height, "RGBA", Magick::CharPixel, rgba.data());

    const std::string name = callcommand(interp, {"image", "create", "photo"});
    try {
        Tk_PhotoHandle photo = Tk_FindPhoto(interp, name.c_str());
        if (photo == nullptr)
            throw std::runtime_error("photo image " + name + " not found");
        Tk_PhotoImageBlock block{};
        block.pixelPtr = rgba.data();
        block.width = static_cast<int>(width);
        block.height = static_cast<int>(height);
        block.pitch = static_cast<int>(width * 4);
        block.pixelSize = 4;
        block.offset[0] = 0;
        block.offset[1] = 1;
        block.offset[2] = 2;
        block.offset[3] = 3;
        if (Tk_PhotoPutBlock(interp, photo, &block, 0, 0, block.width, block.height,
                             TK_PHOTO_COMPOSITE_SET) != TCL_OK)
            throwtclerror(interp);
    } catch (...) {
        // The caller never learns the name when this throws, so the image must go here.
        // throwtclerror has already copied the message, so this command cannot overwrite it.
        callcommand(interp, {"image", "delete", name});
        throw;
    }
    return name;
}

} // namespace cubrelwengui
