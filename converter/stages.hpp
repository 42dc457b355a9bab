// The converter's stages, for mainfunc and for the tests.
//
// A conversion runs: imgload and getpalette (picture.cpp), the cut of the
// strip into its front, right and rear views (mainfunc.cpp), img3di, img3dj
// and img3dk (extrude.cpp), check3dij and check3dijk (intersect.cpp),
// voxmake (voxlist.cpp), voxbytes (voxwrite.cpp) with the records that
// minusmin (voxlist.cpp) writes, then writebytes (voxfile.cpp). Everything a
// call builds is a plain value owned by that call; the only state the
// helpers share is the call's context.
//
// Axes of every grid: x across the front view, y the picture row from the
// top, z the depth, from the front end (the right view's leftmost column)
// to the rear end. Grids are addressed [z][y][x].
//
// Colour indexes: 0 is no colour; 1 to n name the n colours of the table,
// numbered by first appearance in a row-major scan of the whole strip.
// n is at most 255, so an index fits in one byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace cubrelwen {

// One pixel's four channels as they stand; also a colour key and a palette entry.
struct rgba {
    std::uint8_t r, g, b, a;
    friend bool operator==(const rgba&, const rgba&) = default;
};

// A colour key packed into one word, the key of the colour map.
inline std::uint32_t packkey(rgba c)
{
    return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 |
           std::uint32_t{c.a} << 24;
}

using colourmap = std::unordered_map<std::uint32_t, std::uint8_t>; // packkey -> colour index

// The colour table of one picture, as getpalette numbers it.
struct colourtable {
    colourmap col;                  // colour key -> colour index 1..n
    std::vector<rgba> colindex;     // element k - 1: the key of colour index k
};

// The state one call of mainfunc shares with its helpers.
struct context {
    std::int64_t widthverge = 1;    // border width, d1 as passed
    std::int64_t limitalpha = 31;   // a colour is solid when its alpha is above this
    bool removehide = false;        // drop cells whose six neighbours are all solid
    colourtable table;              // set once, by getpalette, before any lookup
};

// The loaded picture: h rows of w pixels, row 0 on top, 4 bytes R G B A each.
struct picture {
    std::size_t h = 0;
    std::size_t w = 0;
    std::vector<std::uint8_t> bytes; // h * w * 4
};

// A window onto a picture: all of its rows, `width` columns from `first`.
struct view {
    const picture* pic = nullptr;
    std::size_t first = 0;
    std::size_t width = 0;

    std::size_t rows() const { return pic->h; }
    // The pixel at row y, column c of the view; std::out_of_range outside it.
    const std::uint8_t* pixel(std::size_t y, std::size_t c) const;
};

// The three views of a strip, cut by the front width.
struct views {
    view front, right, rear;
};

// Cells a grid may hold. The window's own limits need at most 18,654,015;
// a larger picture typed into the path field would otherwise exhaust memory.
inline constexpr std::size_t maxgridcells = std::size_t{1} << 26;

// zlen pages of ylen rows of xlen colour indexes, in one block.
struct grid {
    std::size_t xlen = 0;
    std::size_t ylen = 0;
    std::size_t zlen = 0;
    std::vector<std::uint8_t> cells;

    std::size_t offset(std::size_t z, std::size_t y, std::size_t x) const
    {
        return (z * ylen + y) * xlen + x;
    }
    std::uint8_t& at(std::size_t z, std::size_t y, std::size_t x) { return cells[offset(z, y, x)]; }
    const std::uint8_t& at(std::size_t z, std::size_t y, std::size_t x) const
    {
        return cells[offset(z, y, x)];
    }
};

// A grid of zeros; std::length_error above maxgridcells, before anything is allocated.
grid makegrid(std::size_t xlen, std::size_t ylen, std::size_t zlen);

// Walking xlen x ylen x zlen cells of g reads nothing when a size is 0;
// otherwise g must cover them, or std::out_of_range.
void checkcovers(const grid& g, std::size_t xlen, std::size_t ylen, std::size_t zlen);

// What voxmake finds in the model's grid: how many voxels it lists and their
// bounding box, in the file's axes (z up). No list is made: voxbytes writes
// each voxel straight into the file's bytes, once the box says it fits.
struct voxresult {
    std::int64_t numvoxels;
    std::int64_t minx, miny, minz, maxx, maxy, maxz;
};

// The solid test of one call, made once from geta: 256 entries, one per byte value.
struct solidtable {
    // 0 empty, 1 solid, 2 an index above the table's n.
    std::uint8_t kind[256];
};

// ---- picture and colour table (picture.cpp)

// Reads and decodes the picture at fname (UTF-8) and reduces it to at most
// 255 RGBA values. std::system_error when the file can't be read,
// Magick::Exception when its bytes are no allowed picture.
picture imgload(const std::string& fname);

// Numbers the picture's colours by first appearance, top row first, each
// row left to right. std::range_error beyond 255 colours.
colourtable getpalette(const picture& imgbufpic);

inline rgba tocol(const std::uint8_t* cnd) { return {cnd[0], cnd[1], cnd[2], cnd[3]}; }

// The index of colour c; std::out_of_range when c is not in the table.
std::uint8_t getcolindex(const context& ctx, rgba c);
// The alpha of colour index cid, 0 for index 0; std::out_of_range above n.
int geta(const context& ctx, std::int64_t cid);
// The channels of colour index cid, (0, 0, 0, 0) for index 0; std::out_of_range above n.
rgba getrgba(const context& ctx, std::int64_t cid);

solidtable makesolidtable(const context& ctx);
// std::out_of_range, as geta gives it.
[[noreturn]] void badcolourindex();
inline bool issolid(const solidtable& t, std::uint8_t cid)
{
    const std::uint8_t kind = t.kind[cid];
    if (kind > 1)
        badcolourindex();
    return kind == 1;
}
// Tight loops OR together the kinds they meet and check them once a row.
inline void checkkinds(std::uint8_t seen)
{
    if (seen > 1)
        badcolourindex();
}

// ---- the cut (mainfunc.cpp)

// Front columns [0, w1), right [w1, W - w1), rear [W - w1, W), each bound
// resolved as a slice bound: a negative one counts from the right
// edge, then it is clamped to [0, W]. Any w1 is accepted.
views cutstrip(const picture& pic, std::int64_t w1);

// ---- extrusion (extrude.cpp)
// Each sweeps its view through an xlen x ylen x zlen grid of colour indexes:
//   img3di: cell [z][y][x] = front view at row y, column xlen - 1 - x (mirrored)
//   img3dj: cell [z][y][x] = right view at row y, column z
//   img3dk: cell [z][y][x] = rear view at row y, column x
// A read beyond the view fails with std::out_of_range. No pixel is read when
// a size is 0.

grid img3di(const context& ctx, const view& img2d, std::size_t xlen, std::size_t ylen,
            std::size_t zlen);
grid img3dj(const context& ctx, const view& img2d, std::size_t xlen, std::size_t ylen,
            std::size_t zlen);
grid img3dk(const context& ctx, const view& img2d, std::size_t xlen, std::size_t ylen,
            std::size_t zlen);

// ---- intersection and border colouring (intersect.cpp)
// Cells solid in both grids keep ary1's colour, others become 0. check3dij
// borders every x row at both ends with ary2's (the right view's) colour:
// the first widthverge cells solid in both, and those solid in both among
// the widthverge positions ending at the row's last one. check3dijk borders
// only the rear end of every z column with ary2's (the rear view's) colour.
// std::out_of_range when a grid is smaller than the sizes given.
// The result is ary1 overwritten cell by cell: taken by value, so a caller
// that is done with its grid moves it in and no second block is made.

grid check3dij(const context& ctx, grid ary1, const grid& ary2, std::size_t xlen,
               std::size_t ylen, std::size_t zlen);
grid check3dijk(const context& ctx, grid ary1, const grid& ary2, std::size_t xlen,
                std::size_t ylen, std::size_t zlen);

// ---- voxel list (voxlist.cpp)
// The voxels are the solid cells of ck3d in scan order (z, then y, then x),
// each at (x, zlen - 1 - z, ylen - 1 - y) with its colour index. With
// removehide, a cell strictly inside the grid whose six neighbours are
// solid is left out; the neighbours are read from ck3d, never changed.

// Counts the voxels and finds their bounding box. With no voxel the box
// stays at its start: min 99999999, max 0.
voxresult voxmake(const context& ctx, const grid& ck3d, std::size_t xlen, std::size_t ylen,
                  std::size_t zlen);

// Appends the voxels to buf in scan order, each as its XYZI record (x, y, z,
// colour index) shifted so that every axis starts at 0. The shift and the
// records are one step: the box is known before any voxel is written, so no
// list is made. minx, miny and minz must be voxmake's for this grid, and the
// model at most 256 cells on each axis, so that every coordinate fits its byte.
void minusmin(const context& ctx, std::vector<std::uint8_t>& buf, const grid& ck3d,
              std::size_t xlen, std::size_t ylen, std::size_t zlen, std::int64_t minx,
              std::int64_t miny, std::int64_t minz);

// ---- VOX file (voxwrite.cpp)
// These append to the byte sequence being built, so that the whole file
// grows in one block reserved to its final size.

// The two field layouts of the file.
enum class layout {
    I, // unsigned 32 bits, least significant byte first
    B, // unsigned 8 bits
};
// n in layout t. std::range_error when n doesn't fit; a negative value never does.
void bytes16(std::vector<std::uint8_t>& buf, layout t, std::int64_t n);

// A chunk id: four ASCII characters.
struct chunkid {
    char c1, c2, c3, c4;
};
void tobary(std::vector<std::uint8_t>& buf, chunkid id);
// A chunk header: the id, content size numb, children size 0.
void tobary2(std::vector<std::uint8_t>& buf, std::int64_t numb, chunkid id);

// Every byte of the VOX file (version 150): MAIN with SIZE, XYZI with the
// voxels of ck3d that voxmake counted in `made`, and the 256-entry RGBA
// palette filled from the colour table. std::range_error, before anything
// is allocated, when the model is longer than 256 cells on some axis,
// and when a size doesn't fit its field, as for a model without voxels.
std::vector<std::uint8_t> voxbytes(const context& ctx, const grid& ck3d, std::size_t xlen,
                                   std::size_t ylen, std::size_t zlen, const voxresult& made,
                                   std::int64_t sizex, std::int64_t sizey, std::int64_t sizez);

// ---- the file on disk (voxfile.cpp)

// Writes buf to a new file in voxpath's folder (UTF-8), flushes it to disk
// and renames it over voxpath, so the file there is either the old one or
// the whole new one. A link at voxpath is followed: the file it names is
// replaced and the link stays. Only a regular file the user may write is
// replaced, keeping its permissions; where the folder won't take the new
// file or the rename, such a file is rewritten in place. On failure no new
// file is left and the file system's error is thrown (std::system_error or
// std::filesystem::filesystem_error).
void writebytes(const std::string& voxpath, const std::vector<std::uint8_t>& buf);

} // namespace cubrelwen
