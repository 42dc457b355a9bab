// The VOX file's bytes (MagicaVoxel, version 150).
//
// The file is the magic "VOX ", the version, and one MAIN chunk whose
// children are SIZE, XYZI and RGBA, in this order. A chunk is a header (its
// id, its content size, its children's size, in bytes) and its content:
//   SIZE  the model's size along x, y and z (z up), one "I" field each
//   XYZI  the voxel count ("I"), then a record per voxel: x, y, z, colour index
//   RGBA  256 records r, g, b, a; record i holds colour index i + 1
// "I" fields are unsigned 32 bits, least significant byte first; every
// record field is one unsigned byte ("B").
#include "stages.hpp"

#include <stdexcept>
#include <string>

namespace cubrelwen {

namespace {

constexpr chunkid magic{'V', 'O', 'X', ' '};
constexpr chunkid idmain{'M', 'A', 'I', 'N'};
constexpr chunkid idsize{'S', 'I', 'Z', 'E'};
constexpr chunkid idxyzi{'X', 'Y', 'Z', 'I'};
constexpr chunkid idrgba{'R', 'G', 'B', 'A'};

constexpr std::int64_t version = 150;

constexpr std::int64_t idbytes = 4;                             // a chunk id, or the magic
constexpr std::int64_t fieldbytes = 4;                          // an "I" field
constexpr std::int64_t headerbytes = idbytes + 2 * fieldbytes; // id, content size, children size
constexpr std::int64_t recordbytes = 4;                         // four "B" fields
constexpr std::int64_t paletterecords = 256;
constexpr std::int64_t maxmodelsize = 256;                      // a coordinate is one "B" field

constexpr std::int64_t sizecontent = 3 * fieldbytes; // x, y, z
constexpr std::int64_t xyzicontent(std::int64_t numvoxels)
{
    return fieldbytes + numvoxels * recordbytes; // the count, then the records
}
constexpr std::int64_t rgbacontent = paletterecords * recordbytes;
constexpr std::int64_t mainchildren(std::int64_t numvoxels)
{
    return headerbytes + sizecontent + headerbytes + xyzicontent(numvoxels) + headerbytes +
           rgbacontent;
}
constexpr std::int64_t filebytes(std::int64_t numvoxels)
{
    return idbytes + fieldbytes + headerbytes + mainchildren(numvoxels); // MAIN has no content
}
static_assert(mainchildren(1) == 1080 && filebytes(1) == 1100);

[[noreturn]] void doesnotfit(std::int64_t n, const char* field)
{
    throw std::range_error(std::to_string(n) + " does not fit " + field);
}

// A model longer than maxmodelsize has coordinates beyond their byte.
void checkfits(std::int64_t size, const char* extent)
{
    if (size > maxmodelsize)
        throw std::range_error("the model is " + std::to_string(size) + " cells " + extent +
                               "; at most " + std::to_string(maxmodelsize) +
                               " fit a VOX model");
}

} // namespace

void bytes16(std::vector<std::uint8_t>& buf, layout t, std::int64_t n)
{
    switch (t) {
    case layout::I:
        if (n < 0 || n > std::int64_t{0xFFFFFFFF})
            doesnotfit(n, "an unsigned 32-bit field");
        buf.push_back(static_cast<std::uint8_t>(n));
        buf.push_back(static_cast<std::uint8_t>(n >> 8));
        buf.push_back(static_cast<std::uint8_t>(n >> 16));
        buf.push_back(static_cast<std::uint8_t>(n >> 24));
        return;
    case layout::B:
        if (n < 0 || n > 255)
            doesnotfit(n, "an unsigned byte");
        buf.push_back(static_cast<std::uint8_t>(n));
        return;
    }
}

void tobary(std::vector<std::uint8_t>& buf, chunkid id)
{
    for (const char c : {id.c1, id.c2, id.c3, id.c4})
        buf.push_back(static_cast<std::uint8_t>(c));
}

void tobary2(std::vector<std::uint8_t>& buf, std::int64_t numb, chunkid id)
{
    tobary(buf, id);
    bytes16(buf, layout::I, numb);
    bytes16(buf, layout::I, 0);
}

std::vector<std::uint8_t> voxbytes(const context& ctx, const grid& ck3d, std::size_t xlen,
                                   std::size_t ylen, std::size_t zlen, const voxresult& made,
                                   std::int64_t sizex, std::int64_t sizey, std::int64_t sizez)
{
    checkfits(sizex, "wide");
    checkfits(sizey, "deep");
    checkfits(sizez, "tall");
    const std::int64_t numvoxels = made.numvoxels;

    std::vector<std::uint8_t> buf;
    // One block for the whole file, and a row's room beyond it: minusmin
    // makes room for a whole row before it writes the row's records.
    buf.reserve(static_cast<std::size_t>(filebytes(numvoxels)) +
                static_cast<std::size_t>(recordbytes) * xlen);

    tobary(buf, magic);
    bytes16(buf, layout::I, version);

    tobary(buf, idmain);
    bytes16(buf, layout::I, 0);
    bytes16(buf, layout::I, mainchildren(numvoxels));

    tobary2(buf, sizecontent, idsize);
    bytes16(buf, layout::I, sizex);
    bytes16(buf, layout::I, sizey);
    bytes16(buf, layout::I, sizez);

    tobary2(buf, xyzicontent(numvoxels), idxyzi);
    bytes16(buf, layout::I, numvoxels);
    minusmin(ctx, buf, ck3d, xlen, ylen, zlen, made.minx, made.miny, made.minz);

    tobary2(buf, rgbacontent, idrgba);
    const std::size_t n = ctx.table.colindex.size();
    for (std::size_t i = 0; i < paletterecords; ++i) {
        const rgba c = i < n ? getrgba(ctx, static_cast<std::int64_t>(i + 1)) : rgba{0, 0, 0, 0};
        bytes16(buf, layout::B, c.r);
        bytes16(buf, layout::B, c.g);
        bytes16(buf, layout::B, c.b);
        bytes16(buf, layout::B, c.a);
    }
    return buf;
}

} // namespace cubrelwen
