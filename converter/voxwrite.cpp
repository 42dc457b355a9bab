// The VOX file's bytes.
#include "stages.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cubrelwen {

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

} // namespace cubrelwen
