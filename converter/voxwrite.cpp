// The VOX file: its bytes, then the file itself.
#include "stages.hpp"
#include "utf8path.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace cubrelwen {

namespace fs = std::filesystem;

namespace {

// Bytes of the file besides the voxel records: the header, MAIN, SIZE,
// XYZI's header and count, and RGBA.
constexpr std::int64_t fixedbytes = 8 + 12 + 24 + 16 + 1036;

// 4 * n for a count that some field can hold; otherwise -1, which no field
// holds, so the size made from it fails as a negative count would.
std::int64_t recordbytes(std::int64_t n)
{
    return n >= 0 && n <= std::int64_t{0xFFFFFFFF} ? 4 * n : -1;
}

struct fileclose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using fileptr = std::unique_ptr<std::FILE, fileclose>;

std::error_code lasterror()
{
    return {errno ? errno : EIO, std::generic_category()};
}

// A new file of a name nobody uses, beside target; created exclusively so
// that nothing there is ever overwritten.
fileptr createtemp(const fs::path& target, fs::path& temppath)
{
    std::random_device seed;
    std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
    for (int attempt = 0;; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        temppath = target;
        temppath += suffix;
        errno = 0;
        if (std::FILE* f = std::fopen(temppath.c_str(), "wbx"))
            return fileptr(f);
        if (errno != EEXIST || attempt == 99)
            throw fs::filesystem_error("cannot create", temppath, lasterror());
    }
}

[[noreturn]] void doesnotfit(std::int64_t n, const char* field)
{
    throw std::range_error(std::to_string(n) + " does not fit " + field);
}

std::uint8_t fieldbyte(std::int64_t n)
{
    if (n < 0 || n > 255)
        doesnotfit(n, "an unsigned byte");
    return static_cast<std::uint8_t>(n);
}

} // namespace

void bytes16(std::vector<std::uint8_t>& buf, char t, std::int64_t n)
{
    switch (t) {
    case 'I':
        if (n < 0 || n > std::int64_t{0xFFFFFFFF})
            doesnotfit(n, "an unsigned 32-bit field");
        buf.push_back(static_cast<std::uint8_t>(n));
        buf.push_back(static_cast<std::uint8_t>(n >> 8));
        buf.push_back(static_cast<std::uint8_t>(n >> 16));
        buf.push_back(static_cast<std::uint8_t>(n >> 24));
        return;
    case 'B':
        buf.push_back(fieldbyte(n));
        return;
    default:
        throw std::invalid_argument(std::string("no field layout '") + t + "'");
    }
}

void tobary(std::vector<std::uint8_t>& buf, char c1, char c2, char c3, char c4)
{
    for (const char c : {c1, c2, c3, c4})
        buf.push_back(static_cast<std::uint8_t>(c));
}

void tobary2(std::vector<std::uint8_t>& buf, std::int64_t numb, char c1, char c2, char c3,
             char c4)
{
    tobary(buf, c1, c2, c3, c4);
    bytes16(buf, 'I', numb);
    bytes16(buf, 'I', 0);
}

std::vector<std::uint8_t> voxbytes(const context& ctx, const voxlist& vtx, std::int64_t numvoxels,
                                   std::int64_t sizex, std::int64_t sizey, std::int64_t sizez)
{
    const std::int64_t records = recordbytes(numvoxels);
    std::vector<std::uint8_t> buf;
    buf.reserve(static_cast<std::size_t>(fixedbytes) + 4 * vtx.size());

    tobary(buf, 'V', 'O', 'X', ' ');
    bytes16(buf, 'I', 150);

    // MAIN holds no content of its own, only the three chunks below.
    tobary(buf, 'M', 'A', 'I', 'N');
    bytes16(buf, 'I', 0);
    bytes16(buf, 'I', records < 0 ? -1 : 36 + records + 4 + 4 + 8 + 1024);

    tobary2(buf, 12, 'S', 'I', 'Z', 'E');
    bytes16(buf, 'I', sizex);
    bytes16(buf, 'I', sizey);
    bytes16(buf, 'I', sizez);

    tobary2(buf, records < 0 ? -1 : records + 4, 'X', 'Y', 'Z', 'I');
    bytes16(buf, 'I', numvoxels);
    // The records are most of the file. They are written in place, a block
    // at a time so that each block is still in the cache when it is
    // filled; every field is checked as a "B" field.
    constexpr std::size_t block = 16384;
    for (std::size_t first = 0; first < vtx.size(); first += block) {
        const std::size_t count = std::min(block, vtx.size() - first);
        const std::size_t start = buf.size();
        buf.resize(start + 4 * count);
        std::uint8_t* record = buf.data() + start;
        for (std::size_t k = first; k < first + count; ++k, record += 4) {
            const voxel& v = vtx[k];
            record[0] = fieldbyte(v.x);
            record[1] = fieldbyte(v.y);
            record[2] = fieldbyte(v.z);
            record[3] = v.cid;
        }
    }

    // Palette entry i is colour index i + 1; the rest stay zero.
    tobary2(buf, 1024, 'R', 'G', 'B', 'A');
    for (std::size_t i = 0; i < 256; ++i) {
        const rgba c = i < ctx.colindex.size() ? getrgba(ctx, static_cast<std::int64_t>(i + 1))
                                               : rgba{0, 0, 0, 0};
        bytes16(buf, 'B', c.r);
        bytes16(buf, 'B', c.g);
        bytes16(buf, 'B', c.b);
        bytes16(buf, 'B', c.a);
    }
    return buf;
}

void writebytes(const std::string& voxpath, const std::vector<std::uint8_t>& buf)
{
    const fs::path target = utf8path(voxpath);
    if (!target.has_filename())
        throw fs::filesystem_error("cannot write a file at", target,
                                   std::make_error_code(voxpath.empty()
                                                            ? std::errc::no_such_file_or_directory
                                                            : std::errc::is_a_directory));
    fs::path temppath;
    fileptr file = createtemp(target, temppath);
    try {
        errno = 0;
        if (std::fwrite(buf.data(), 1, buf.size(), file.get()) != buf.size() ||
            std::fflush(file.get()) != 0)
            throw fs::filesystem_error("cannot write", temppath, lasterror());
        errno = 0;
        if (std::fclose(file.release()) != 0)
            throw fs::filesystem_error("cannot write", temppath, lasterror());
        // A replaced file keeps its permissions.
        const fs::file_status existing = fs::status(target);
        if (fs::is_regular_file(existing))
            fs::permissions(temppath, existing.permissions(), fs::perm_options::replace);
        fs::rename(temppath, target);
    } catch (...) {
        file.reset();
        std::error_code ignored;
        fs::remove(temppath, ignored);
        throw;
    }
}

} // namespace cubrelwen
