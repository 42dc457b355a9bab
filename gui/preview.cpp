#include "preview.hpp"

#include "imaging.hpp"
#include "messagebox.hpp"
#include "previewgeometry.hpp"
#include "tclbridge.hpp"
#include "tkphoto.hpp"
#include "wholenumber.hpp"
#include "widgets.hpp"

#include <Magick++.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace cubrelwengui {

namespace {

constexpr std::size_t largestwidth = 765;  // three views of at most 255 each
constexpr std::size_t largestheight = 255;

// Each successful load destroys the old canvas first, so the name is free again.
const char* const previewcanvas = widget::canvas1;

// Nearest neighbour to exactly sw x sh: the aspect flag makes Magick++ take
// the size as given instead of fitting the picture inside it.
Magick::Image resized(const std::string& bytes, std::size_t width, std::size_t height, int sw,
                      int sh)
{
    Magick::Image picture = cubrelwen::decodepicture(bytes.data(), bytes.size());
    // A damaged body can decode to nothing, or to other than its header said.
    if (picture.columns() != width || picture.rows() != height)
        throw std::runtime_error("the picture's pixels cannot be decoded");
    Magick::Geometry size(static_cast<std::size_t>(sw), static_cast<std::size_t>(sh));
    size.aspect(true);
    picture.sample(size);
    return picture;
}

void newcanvas(guistate& state, const previewload& load)
{
    Tcl_Interp* interp = state.interp;
    callcommand(interp, {"canvas", previewcanvas, "-width", std::to_string(load.sw), "-height",
                         std::to_string(load.sh), "-background", "pink"});
    state.canvas1 = previewcanvas;
    callcommand(interp, {previewcanvas, "create", "image", "0", "0", "-image", state.imgphoto1,
                         "-anchor", "nw"});
    callcommand(interp, {"place", previewcanvas, "-x", "100", "-y", "300"});
    registerdrop(interp, previewcanvas);
}

void guideline(Tcl_Interp* interp, const std::string& canvas, long long x, int sh,
               const char* colour)
{
    const std::string at = std::to_string(x);
    callcommand(interp, {canvas, "create", "line", at, "0", at, std::to_string(sh), "-fill", colour,
                         "-width", "2"});
}

} // namespace

std::optional<previewload> reload1(guistate& state)
{
    // Taken whole: a blank at either end is part of the path.
    state.fname1 = entrytext(state.interp, widget::txtbox1);

    // The size comes from the header alone, so a refused picture is never decoded.
    const std::string bytes = cubrelwen::readfilebytes(state.fname1);
    const Magick::Image header = cubrelwen::pingpicture(bytes.data(), bytes.size());
    const std::size_t width = header.columns();
    const std::size_t height = header.rows();
    // The boxes' texts are meant word for word.
    if (width > largestwidth) {
        showinfo(state, "error", "image width over. >765");
        return std::nullopt;
    }
    if (height > largestheight) {
        showinfo(state, "error", "image height over. >255");
        return std::nullopt;
    }
    if (width == 0 || height == 0)
        throw std::runtime_error("the picture has no pixels");

    previewload load{static_cast<int>(width), static_cast<int>(height), 0, 0};
    const previewsize size = previewgeometry(load.width, load.height);
    load.sw = size.sw;
    load.sh = size.sh;
    const std::string photo = makephotoimage(state.interp, resized(bytes, width, height, load.sw, load.sh));

    // From here on the new picture replaces the old one.
    const std::string oldphoto = state.imgphoto1;
    state.imgphoto1 = photo;
    if (!oldphoto.empty())
        callcommand(state.interp, {"image", "delete", oldphoto});
    if (!state.canvas1.empty()) {
        callcommand(state.interp, {"destroy", state.canvas1});
        state.canvas1.clear();
    }
    newcanvas(state, load);
    return load;
}

void drawline(guistate& state, int width, int sw, int sh)
{
    const std::string w1str = entrytext(state.interp, widget::txtbox1w1);
    if (w1str.empty())
        return;
    const guidelines lines = guidelinepositions(readwholenumber(w1str), width, sw);
    if (state.canvas1.empty())
        throw std::logic_error("guide lines without a preview canvas");
    // Green second, so that it lies over blue where the two meet.
    guideline(state.interp, state.canvas1, lines.w1p, sh, "blue");
    guideline(state.interp, state.canvas1, lines.w2p, sh, "green");
}

void previewwithlines(guistate& state)
{
    if (const std::optional<previewload> load = reload1(state))
        drawline(state, load->width, load->sw, load->sh);
}

void reloadfunc1(guistate& state)
{
    previewwithlines(state);
}

void setwidth1(guistate& state)
{
    previewwithlines(state);
}

} // namespace cubrelwengui
