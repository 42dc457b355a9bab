#include "imaging.hpp"
#include "utf8path.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace cubrelwen {

namespace {

// Last matching rule wins in ImageMagick, so the blanket refusals come first.
// Every name under which ImageMagick knows an allowed format is listed: a
// coder is checked under its format's name and its module's name alike.
// Write is granted to the same formats only, so that tests can make fixtures.
const char* const securitypolicy = R"(<policymap>
  <policy domain="delegate" rights="none" pattern="*"/>
  <policy domain="filter" rights="none" pattern="*"/>
  <policy domain="path" rights="none" pattern="@*"/>
  <policy domain="coder" rights="none" pattern="*"/>
  <policy domain="coder" rights="read|write" pattern="{PNG,PNG8,PNG24,PNG32,PNG48,PNG64,PNG00,GIF,GIF87,JPEG,JPG,JPE,PJPEG,BMP,BMP2,BMP3,ICO,ICON,WEBP,TIFF,TIF,TIFF64,PNM,PPM,PGM,PBM,PAM,PCX}"/>
</policymap>)";

} // namespace

void setupimaging()
{
    static const bool done = [] {
        Magick::InitializeMagick(nullptr);
        MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
        const MagickCore::MagickBooleanType ok =
            MagickCore::SetMagickSecurityPolicy(securitypolicy, exception);
        MagickCore::DestroyExceptionInfo(exception);
        if (ok == MagickCore::MagickFalse)
            throw std::runtime_error("the imaging security policy was not accepted");
        // The whole program runs on one thread.
        Magick::ResourceLimits::thread(1);
        return true;
    }();
    (void)done;
}

namespace {

struct infodeleter {
    void operator()(MagickCore::ImageInfo* info) const { MagickCore::DestroyImageInfo(info); }
};
struct exceptiondeleter {
    void operator()(MagickCore::ExceptionInfo* e) const { MagickCore::DestroyExceptionInfo(e); }
};
struct listdeleter {
    void operator()(MagickCore::Image* list) const { MagickCore::DestroyImageList(list); }
};
using infoptr = std::unique_ptr<MagickCore::ImageInfo, infodeleter>;
using exceptionptr = std::unique_ptr<MagickCore::ExceptionInfo, exceptiondeleter>;
using imageptr = std::unique_ptr<MagickCore::Image, listdeleter>;

exceptionptr newexception()
{
    return exceptionptr(MagickCore::AcquireExceptionInfo());
}

// ImageMagick recognises most formats by their first bytes, but not ICO.
bool looksico(const void* data, std::size_t size)
{
    static const unsigned char header[4] = {0, 0, 1, 0};
    return size >= sizeof header && std::memcmp(data, header, sizeof header) == 0;
}

// An icon is read whole, to find its largest entry; anything else for its
// first frame only.
infoptr readinfo(bool icon)
{
    infoptr info(MagickCore::AcquireImageInfo());
    if (icon) {
        std::strcpy(info->magick, "ICO");
    } else {
        info->scene = 0;
        info->number_scenes = 1;
    }
    return info;
}

std::string exceptiontext(const MagickCore::ExceptionInfo& e)
{
    std::string text = e.reason != nullptr ? e.reason : "the picture is corrupt";
    if (e.description != nullptr && *e.description != '\0')
        text += std::string(" (") + e.description + ")";
    return text;
}

// Throws what the library recorded. Magick++ destroys the record it throws
// from, so it gets a copy: the record may be part of an image.
[[noreturn]] void throwrecorded(const MagickCore::ExceptionInfo* recorded)
{
    exceptionptr copy = newexception();
    MagickCore::InheritException(copy.get(), recorded);
    if (copy->severity != MagickCore::UndefinedException)
        Magick::throwException(copy.release(), false);
    throw Magick::ErrorCorruptImage("the imaging library failed without saying why");
}

// Errors fail the decode, and so does a warning that the picture is corrupt:
// its pixels are missing or made up then. Other warnings (a colour profile
// known to be wrong, say) leave the pixels whole and pass.
void failonerror(const MagickCore::ExceptionInfo* recorded)
{
    if (recorded->severity >= MagickCore::ErrorException)
        throwrecorded(recorded);
    auto* entries = static_cast<MagickCore::LinkedListInfo*>(recorded->exceptions);
    if (entries == nullptr)
        return;
    MagickCore::ResetLinkedListIterator(entries);
    while (const auto* e = static_cast<const MagickCore::ExceptionInfo*>(
               MagickCore::GetNextValueInLinkedList(entries)))
        if (e->severity == MagickCore::CorruptImageWarning)
            throw Magick::ErrorCorruptImage(exceptiontext(*e));
}

// The icon's largest entry (the first of equally large ones), or the only frame read.
imageptr takeframe(imageptr list, bool icon)
{
    MagickCore::Image* chosen = list.get();
    if (icon)
        for (MagickCore::Image* f = chosen; f != nullptr; f = MagickCore::GetNextImageInList(f))
            if (f->columns * f->rows > chosen->columns * chosen->rows)
                chosen = f;
    list.release();
    MagickCore::Image* rest = chosen;
    imageptr taken(MagickCore::RemoveImageFromList(&rest));
    const imageptr others(rest != nullptr ? MagickCore::GetFirstImageInList(rest) : nullptr);
    return taken;
}

// The pixel pass below relies on 16-bit samples.
static_assert(std::is_same_v<MagickCore::Quantum, unsigned short>,
              "the imaging library must keep 16-bit samples (Q16 without HDRI)");

// The library's opacity is 65535 less alpha.
constexpr MagickCore::Quantum opaqueopacity = 0;
constexpr MagickCore::Quantum transparentopacity = 65535;

// A sample cut to 8 bits by keeping its high byte, held as an 8-bit read
// holds it. Export to bytes would round instead: 0x1FFF to 32, not 31.
MagickCore::Quantum highbyte(MagickCore::Quantum q)
{
    return static_cast<MagickCore::Quantum>((q >> 8) * 257);
}

void eightbit(MagickCore::PixelPacket& p, bool opaque)
{
    p.red = highbyte(p.red);
    p.green = highbyte(p.green);
    p.blue = highbyte(p.blue);
    // The high byte of 65535 less alpha is 255 less alpha's high byte.
    p.opacity = opaque ? opaqueopacity : highbyte(p.opacity);
}

// Every sample to 8 bits, and a picture without alpha made opaque: the
// library leaves that channel undefined then, palette pictures above all.
void eightbitpixels(MagickCore::Image* image)
{
    const bool opaque = image->matte == MagickCore::MagickFalse;
    // A reader of 8-bit samples leaves nothing to cut.
    if (!opaque && image->depth <= 8)
        return;
    // In a CMYK picture the index channel holds black; otherwise palette indexes.
    const bool black = image->colorspace == MagickCore::CMYKColorspace;
    const exceptionptr exception = newexception();
    const std::size_t w = image->columns;
    for (std::size_t y = 0; y < image->rows; ++y) {
        MagickCore::PixelPacket* row =
            MagickCore::GetAuthenticPixels(image, 0, static_cast<ssize_t>(y), w, 1, exception.get());
        if (row == nullptr)
            throwrecorded(exception.get());
        MagickCore::IndexPacket* k = black ? MagickCore::GetAuthenticIndexQueue(image) : nullptr;
        for (std::size_t x = 0; x < w; ++x)
            eightbit(row[x], opaque);
        if (k != nullptr)
            for (std::size_t x = 0; x < w; ++x)
                k[x] = highbyte(k[x]);
        if (MagickCore::SyncAuthenticPixels(image, exception.get()) == MagickCore::MagickFalse)
            throwrecorded(exception.get());
    }
    // The palette too, which the library may copy back onto the pixels.
    if (image->storage_class == MagickCore::PseudoClass)
        for (std::size_t i = 0; i < image->colors; ++i)
            eightbit(image->colormap[i], opaque);
}

// A GIF's first frame may cover only part of its canvas. The picture is the
// canvas, transparent where the frame leaves it, in the frame's transparent
// colour when it has one.
imageptr oncanvas(imageptr frame, bool pingonly)
{
    MagickCore::Image* f = frame.get();
    const MagickCore::RectangleInfo page = f->page;
    const std::size_t w = std::max<std::size_t>(page.width, page.x + f->columns);
    const std::size_t h = std::max<std::size_t>(page.height, page.y + f->rows);
    if (w == f->columns && h == f->rows)
        return frame;
    if (pingonly) {
        f->columns = w;
        f->rows = h;
        f->page = MagickCore::RectangleInfo{};
        return frame;
    }
    f->background_color = MagickCore::PixelPacket{};
    f->background_color.opacity = transparentopacity;
    if (f->storage_class == MagickCore::PseudoClass)
        for (std::size_t i = 0; i < f->colors; ++i)
            if (f->colormap[i].opacity == transparentopacity) {
                f->background_color = f->colormap[i];
                break;
            }
    // Copied, not blended: the frame's own pixels stay as they are.
    f->compose = MagickCore::CopyCompositeOp;
    MagickCore::RectangleInfo canvas{};
    canvas.width = w;
    canvas.height = h;
    canvas.x = -page.x;
    canvas.y = -page.y;
    const exceptionptr exception = newexception();
    imageptr placed(MagickCore::ExtentImage(f, &canvas, exception.get()));
    if (placed == nullptr)
        throwrecorded(exception.get());
    placed->page = MagickCore::RectangleInfo{};
    return placed;
}

Magick::Image readpicture(const void* data, std::size_t size, bool pingonly)
{
    setupimaging();
    const bool icon = looksico(data, size);
    const infoptr info = readinfo(icon);
    const exceptionptr exception = newexception();
    imageptr list(pingonly ? MagickCore::PingBlob(info.get(), data, size, exception.get())
                           : MagickCore::BlobToImage(info.get(), data, size, exception.get()));
    failonerror(exception.get());
    // A reader can give up without a word: the PNG reader on a picture short
    // of rows or wider than the library's limits, say.
    if (list == nullptr)
        throw Magick::ErrorCorruptImage("no picture could be decoded from these bytes");
    imageptr picture = takeframe(std::move(list), icon);
    // Readers record some of what they find on the image itself.
    failonerror(&picture->exception);
    if (picture->columns == 0 || picture->rows == 0)
        throw Magick::ErrorCorruptImage("the picture has no pixels");
    if (!pingonly)
        eightbitpixels(picture.get());
    if (std::string_view(picture->magick).starts_with("GIF"))
        picture = oncanvas(std::move(picture), pingonly);
    Magick::Image image(picture.release());
    // Later work on the picture fails on errors only, as its decode does.
    image.quiet(true);
    return image;
}

} // namespace

std::string readfilebytes(const std::string& path)
{
    const std::filesystem::path fspath = utf8path(path);
    std::ifstream file(fspath, std::ios::binary);
    if (!file)
        throw std::system_error(errno ? errno : ENOENT, std::generic_category(),
                                "cannot open " + path);
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(fspath, ec);
    if (ec)
        throw std::system_error(ec, "cannot read " + path);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.bad() || static_cast<std::uintmax_t>(file.gcount()) != size)
        throw std::system_error(errno ? errno : EIO, std::generic_category(),
                                "cannot read " + path);
    return bytes;
}

Magick::Image decodepicture(const void* data, std::size_t size)
{
    return readpicture(data, size, false);
}

Magick::Image pingpicture(const void* data, std::size_t size)
{
    return readpicture(data, size, true);
}

} // namespace cubrelwen
