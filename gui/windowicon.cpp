/*
 * Takes the icon from Base64 text to bytes, to a decoded picture, to a Tk photo image, and hands
 * that image's name to the window manager. state.interp must be set beforehand.
 */
#include "windowicon.hpp"

#include "imaging.hpp"
#include "tclbridge.hpp"
#include "tkphoto.hpp"

#include <Magick++.h>

#include <stdexcept>

namespace cubrelwengui {

std::string decodeicontext(std::string_view text)
{
    std::string joined;
    joined.reserve(text.size());
    // Only line feeds are dropped; a carriage return or a space stays in the text given to the
    // decoder.
    for (const char c : text)
        if (c != '\n')
            joined += c;
    Magick::Blob blob;
    blob.base64(joined);
    // An empty result counts as a failed decode.
    if (blob.length() == 0)
        throw std::runtime_error("the window icon's text does not decode as Base64");
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

void seticon(guistate& state, std::string_view text)
{
    const std::string bytes = decodeicontext(text);
    const Magick::Image imgicon = cubrelwen::decodepicture(bytes.data(), bytes.size());
    state.imgphotoicon = makephotoimage(state.interp, imgicon);
    callcommand(state.interp, {"wm", "iconphoto", ".", state.imgphotoicon});
}

} // namespace cubrelwengui
