// Intersecting the view grids, with the side and rear borders.
#include "stages.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace cubrelwen {

namespace {

// A border width of 0 or less borders nothing, and one above the line's
// length borders as much as the length itself.
std::size_t borderwidth(std::int64_t widthverge, std::size_t linelength)
{
    if (widthverge <= 0)
        return 0;
    return static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(widthverge), linelength));
}

} // namespace

grid check3dij(const context& ctx, grid ary1, const grid& ary2, std::size_t xlen,
               std::size_t ylen, std::size_t zlen)
{
    checkcovers(ary1, xlen, ylen, zlen);
    checkcovers(ary2, xlen, ylen, zlen);
    // Each cell is read before it is written, and never again.
    grid pages = std::move(ary1);
    if (xlen == 0 || ylen == 0 || zlen == 0)
        return pages;
    const solidtable solid = makesolidtable(ctx);
    const std::size_t d = borderwidth(ctx.widthverge, xlen);
    for (std::size_t z = 0; z < zlen; ++z) {
        for (std::size_t y = 0; y < ylen; ++y) {
            std::uint8_t* out = &pages.at(z, y, 0);
            const std::uint8_t* front = out;
            const std::uint8_t* right = &ary2.at(z, y, 0);
            std::size_t vergecount = 0;
            std::size_t end = 0; // one past the row's last cell solid in both; 0 for none
            for (std::size_t x = 0; x < xlen; ++x) {
                if (issolid(solid, front[x]) && issolid(solid, right[x])) {
                    end = x + 1;
                    if (vergecount < d) {
                        out[x] = right[x];
                        ++vergecount;
                    }
                } else {
                    out[x] = 0;
                }
            }
            // A cell is non-zero here exactly when it is solid in both.
            for (std::size_t x = end > d ? end - d : 0; x < end; ++x)
                if (out[x] != 0)
                    out[x] = right[x];
        }
    }
    return pages;
}

// Visits page by page, keeping each column's state in a plane, so that every
// pass walks the grids in memory order; each column depends only on its own cells.
grid check3dijk(const context& ctx, grid ary1, const grid& ary2, std::size_t xlen,
                std::size_t ylen, std::size_t zlen)
{
    checkcovers(ary1, xlen, ylen, zlen);
    checkcovers(ary2, xlen, ylen, zlen);
    grid pages = std::move(ary1);
    if (xlen == 0 || ylen == 0 || zlen == 0)
        return pages;
    const solidtable solid = makesolidtable(ctx);
    const std::size_t d = borderwidth(ctx.widthverge, zlen);

    // rz of every column (y, x): its last z solid in both, -1 for none.
    // zlen is at most 2^26, so 32 bits hold it.
    std::vector<std::int32_t> rz(ylen * xlen, -1);
    for (std::size_t z = 0; z < zlen; ++z) {
        for (std::size_t y = 0; y < ylen; ++y) {
            std::uint8_t* out = &pages.at(z, y, 0);
            const std::uint8_t* rear = &ary2.at(z, y, 0);
            std::int32_t* last = &rz[y * xlen];
            for (std::size_t x = 0; x < xlen; ++x) {
                if (issolid(solid, out[x]) && issolid(solid, rear[x])) {
                    last[x] = static_cast<std::int32_t>(z);
                } else {
                    out[x] = 0;
                }
            }
        }
    }
    if (d == 0)
        return pages;

    // The rear border of a column covers z from rz - d + 1 to rz.
    std::int64_t firstz = std::numeric_limits<std::int64_t>::max();
    std::int64_t lastz = -1;
    for (const std::int32_t r : rz) {
        if (r < 0)
            continue;
        firstz = std::min(firstz, std::max<std::int64_t>(0, r - static_cast<std::int64_t>(d) + 1));
        lastz = std::max<std::int64_t>(lastz, r);
    }
    for (std::int64_t z = firstz; z <= lastz; ++z) {
        const std::size_t page = static_cast<std::size_t>(z);
        for (std::size_t y = 0; y < ylen; ++y) {
            const std::uint8_t* rear = &ary2.at(page, y, 0);
            std::uint8_t* out = &pages.at(page, y, 0);
            const std::int32_t* last = &rz[y * xlen];
            for (std::size_t x = 0; x < xlen; ++x) {
                const std::int64_t r = last[x];
                if (r >= z && r - z < static_cast<std::int64_t>(d) && out[x] != 0)
                    out[x] = rear[x];
            }
        }
    }
    return pages;
}

} // namespace cubrelwen
