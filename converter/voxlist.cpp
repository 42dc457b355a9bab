// The model's voxels, in the file's axes: counted and boxed, then written
// as the file's records, shifted to the origin.
#include "stages.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace cubrelwen {

namespace {

std::uint64_t load8(const std::uint8_t* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

void store8(std::uint8_t* p, std::uint64_t w)
{
    std::memcpy(p, &w, 8);
}

// The number of ones among n bytes of 0 or 1, eight at a time.
std::size_t countones(const std::uint8_t* mask, std::size_t n)
{
    std::size_t count = 0;
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8)
        count += (load8(mask + k) * 0x0101010101010101u) >> 56; // the sum of the eight bytes
    for (; k < n; ++k)
        count += mask[k];
    return count;
}

// One walk over the voxels of ck3d, shared by voxmake and minusmin, so that
// both see the same cells in the same order. The solid test gives a mask of
// 0 and 1 per cell, and the cells whose six neighbours are solid are then
// cleared with plain ANDs of the masks, in loops without branches. For that
// the masks of three pages are kept, the page's own and its two neighbours,
// each made once as the walk moves on along z.
struct voxscan {
    solidtable solid;
    const grid& ck3d;
    std::size_t xlen, ylen, zlen;
    bool hide; // removehide, and some cell lies strictly inside
    std::vector<std::uint8_t> before, own, after; // masks of pages z - 1, z, z + 1
    std::vector<std::uint8_t> listed;             // the mask of one row's voxels

    voxscan(const context& ctx, const grid& g, std::size_t x, std::size_t y, std::size_t z)
        : solid(makesolidtable(ctx)), ck3d(g), xlen(x), ylen(y), zlen(z),
          hide(ctx.removehide && x >= 3 && y >= 3 && z >= 3), listed(x)
    {
        if (hide) {
            before.resize(x * y);
            own.resize(x * y);
            after.resize(x * y);
        }
    }

    const std::uint8_t* row(std::size_t z, std::size_t y) const { return &ck3d.at(z, y, 0); }

    // 1 where one of n cells is solid, 0 elsewhere.
    void solidmask(const std::uint8_t* cells, std::size_t n, std::uint8_t* mask) const
    {
        std::uint8_t seen = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::uint8_t kind = solid.kind[cells[k]];
            seen |= kind;
            mask[k] = kind & 1;
        }
        checkkinds(seen);
    }

    // Called for z = 0, 1, ... in turn, before the rows of page z.
    void startpage(std::size_t z)
    {
        if (!hide)
            return;
        const std::size_t page = xlen * ylen;
        if (z == 0) {
            solidmask(row(0, 0), page, own.data());
            solidmask(row(1, 0), page, after.data());
            return;
        }
        std::swap(before, own);
        std::swap(own, after);
        if (z + 1 < zlen)
            solidmask(row(z + 1, 0), page, after.data());
    }

    // 1 where cell x of row (z, y) is a voxel: solid, and not hidden by its
    // six neighbours. Only a cell strictly inside the grid can be hidden.
    const std::uint8_t* listedrow(std::size_t z, std::size_t y)
    {
        if (!hide) {
            solidmask(row(z, y), xlen, listed.data());
            return listed.data();
        }
        const std::uint8_t* cell = own.data() + y * xlen;
        if (z == 0 || z == zlen - 1 || y == 0 || y == ylen - 1)
            return cell;
        const std::uint8_t* front = before.data() + y * xlen;
        const std::uint8_t* rear = after.data() + y * xlen;
        const std::uint8_t* above = cell - xlen;
        const std::uint8_t* below = cell + xlen;
        std::uint8_t* out = listed.data();
        out[0] = cell[0];
        // Eight cells to a word: each byte is 0 or 1, so the ANDs stay bytewise.
        std::size_t x = 1;
        for (; x + 8 < xlen; x += 8)
            store8(out + x, load8(cell + x) & ~(load8(cell + x - 1) & load8(cell + x + 1) &
                                                load8(front + x) & load8(rear + x) &
                                                load8(above + x) & load8(below + x)));
        for (; x < xlen - 1; ++x)
            out[x] = cell[x] & ~(cell[x - 1] & cell[x + 1] & front[x] & rear[x] & above[x] &
                                 below[x]);
        out[xlen - 1] = cell[xlen - 1];
        return out;
    }
};

} // namespace

voxresult voxmake(const context& ctx, const grid& ck3d, std::size_t xlen, std::size_t ylen,
                  std::size_t zlen)
{
    // The box starts at min 99999999, max 0 on purpose: the first voxel sets
    // it, and a model without voxels keeps it, so its sizes come out negative.
    voxresult made{0, 99999999, 99999999, 99999999, 0, 0, 0};
    checkcovers(ck3d, xlen, ylen, zlen);
    if (xlen == 0 || ylen == 0 || zlen == 0)
        return made;
    voxscan scan(ctx, ck3d, xlen, ylen, zlen);
    for (std::size_t z = 0; z < zlen; ++z) {
        scan.startpage(z);
        for (std::size_t y = 0; y < ylen; ++y) {
            const std::uint8_t* listed = scan.listedrow(z, y);
            const std::size_t count = countones(listed, xlen);
            if (count == 0)
                continue;
            // x ascends along the row, so its first and last voxels bound it.
            std::size_t first = 0;
            while (!listed[first])
                ++first;
            std::size_t last = xlen - 1;
            while (!listed[last])
                --last;
            const auto y1 = static_cast<std::int64_t>(zlen - 1 - z);
            const auto z1 = static_cast<std::int64_t>(ylen - 1 - y);
            made.numvoxels += static_cast<std::int64_t>(count);
            made.minx = std::min(made.minx, static_cast<std::int64_t>(first));
            made.maxx = std::max(made.maxx, static_cast<std::int64_t>(last));
            made.miny = std::min(made.miny, y1);
            made.maxy = std::max(made.maxy, y1);
            made.minz = std::min(made.minz, z1);
            made.maxz = std::max(made.maxz, z1);
        }
    }
    return made;
}

void minusmin(const context& ctx, std::vector<std::uint8_t>& buf, const grid& ck3d,
              std::size_t xlen, std::size_t ylen, std::size_t zlen, std::int64_t minx,
              std::int64_t miny, std::int64_t minz)
{
    checkcovers(ck3d, xlen, ylen, zlen);
    if (xlen == 0 || ylen == 0 || zlen == 0)
        return;
    voxscan scan(ctx, ck3d, xlen, ylen, zlen);
    for (std::size_t z = 0; z < zlen; ++z) {
        scan.startpage(z);
        const auto y1 = static_cast<std::uint8_t>(static_cast<std::int64_t>(zlen - 1 - z) - miny);
        for (std::size_t y = 0; y < ylen; ++y) {
            const auto z1 =
                static_cast<std::uint8_t>(static_cast<std::int64_t>(ylen - 1 - y) - minz);
            const std::uint8_t* cells = scan.row(z, y);
            const std::uint8_t* listed = scan.listedrow(z, y);
            // Room for the whole row: every cell's record is written in
            // place, and only a voxel's moves the end on.
            const std::size_t start = buf.size();
            buf.resize(start + 4 * xlen);
            std::uint8_t* record = buf.data() + start;
            for (std::size_t x = 0; x < xlen; ++x) {
                const std::uint8_t entry[4] = {
                    static_cast<std::uint8_t>(static_cast<std::int64_t>(x) - minx), y1, z1,
                    cells[x]};
                std::memcpy(record, entry, 4);
                record += 4 * listed[x];
            }
            buf.resize(static_cast<std::size_t>(record - buf.data()));
        }
    }
}

} // namespace cubrelwen
