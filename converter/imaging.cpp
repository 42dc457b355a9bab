#include "imaging.hpp"
#include "utf8path.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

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

// ImageMagick recognises most formats by their first bytes, but not ICO.
bool looksico(const void* data, std::size_t size)
{
    static const unsigned char header[4] = {0, 0, 1, 0};
    return size >= sizeof header && std::memcmp(data, header, sizeof header) == 0;
}

Magick::Image makeimage(const void* data, std::size_t size)
{
    setupimaging();
    Magick::Image image;
    // Only errors fail a decode; a warning (a wrong colour profile, say) does not.
    image.quiet(true);
    if (looksico(data, size))
        image.magick("ICO");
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
    Magick::Image image = makeimage(data, size);
    image.read(Magick::Blob(data, size));
    return image;
}

Magick::Image pingpicture(const void* data, std::size_t size)
{
    Magick::Image image = makeimage(data, size);
    image.ping(Magick::Blob(data, size));
    return image;
}

} // namespace cubrelwen
