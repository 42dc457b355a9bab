// The model's voxels, in the file's axes, and their shift to the origin.
#include "stages.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace cubrelwen {

namespace {

std::size_t countsolid(const solidtable& solid, const grid& ck3d, std::size_t xlen,
                       std::size_t ylen, std::size_t zlen)
{
    std::size_t count = 0;
    for (std::size_t z = 0; z < zlen; ++z)
        for (std::size_t y = 0; y < ylen; ++y) {
            const std::uint8_t* row = &ck3d.at(z, y, 0);
            std::uint8_t seen = 0;
            for (std::size_t x = 0; x < xlen; ++x) {
                const std::uint8_t kind = solid.kind[row[x]];
                seen |= kind;
                count += kind == 1;
            }
            checkkinds(seen);
        }
    return count;
}

// c - m, when it fits 32 bits. Beyond +-2^32 no m can leave it in range, and
// within that the 64-bit difference can't overflow.
std::int32_t shifted(std::int32_t c, std::int64_t m)
{
    constexpr std::int64_t span = std::int64_t{1} << 32;
    const std::int64_t value = m < -span || m > span ? span : c - m;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        throw std::range_error("a shifted voxel coordinate leaves the 32-bit range");
    return static_cast<std::int32_t>(value);
}

} // namespace

voxresult voxmake(const context& ctx, const grid& ck3d, std::size_t xlen, std::size_t ylen,
                  std::size_t zlen)
{
    voxresult made{{}, 99999999, 99999999, 99999999, 0, 0, 0};
    checkcovers(ck3d, xlen, ylen, zlen);
    if (xlen == 0 || ylen == 0 || zlen == 0)
        return made;
    const solidtable solid = makesolidtable(ctx);
    made.vtx.reserve(countsolid(solid, ck3d, xlen, ylen, zlen));

    // Only a cell strictly inside the grid on every axis can be hidden.
    const bool hide = ctx.removehide && xlen >= 3 && ylen >= 3 && zlen >= 3;
    const std::ptrdiff_t rowstep = static_cast<std::ptrdiff_t>(ck3d.xlen);
    const std::ptrdiff_t pagestep = static_cast<std::ptrdiff_t>(ck3d.xlen * ck3d.ylen);
    for (std::size_t z = 0; z < zlen; ++z) {
        for (std::size_t y = 0; y < ylen; ++y) {
            const std::uint8_t* row = &ck3d.at(z, y, 0);
            const bool innerrow = hide && z > 0 && z < zlen - 1 && y > 0 && y < ylen - 1;
            const auto y1 = static_cast<std::int32_t>(zlen - 1 - z);
            const auto z1 = static_cast<std::int32_t>(ylen - 1 - y);
            const std::size_t rowstart = made.vtx.size();
            for (std::size_t x = 0; x < xlen; ++x) {
                const std::uint8_t cid = row[x];
                if (!issolid(solid, cid))
                    continue;
                if (innerrow && x > 0 && x < xlen - 1) {
                    const std::uint8_t* cell = row + x;
                    if (issolid(solid, cell[-pagestep]) && issolid(solid, cell[pagestep]) &&
                        issolid(solid, cell[-rowstep]) && issolid(solid, cell[rowstep]) &&
                        issolid(solid, cell[-1]) && issolid(solid, cell[1]))
                        continue;
                }
                made.vtx.push_back({static_cast<std::int32_t>(x), y1, z1, cid});
            }
            // x ascends along the row, so its first and last voxels bound it.
            if (made.vtx.size() > rowstart) {
                made.minx = std::min<std::int64_t>(made.minx, made.vtx[rowstart].x);
                made.maxx = std::max<std::int64_t>(made.maxx, made.vtx.back().x);
                made.miny = std::min<std::int64_t>(made.miny, y1);
                made.maxy = std::max<std::int64_t>(made.maxy, y1);
                made.minz = std::min<std::int64_t>(made.minz, z1);
                made.maxz = std::max<std::int64_t>(made.maxz, z1);
            }
        }
    }
    return made;
}

voxlist minusmin(voxlist vtx, std::int64_t minx, std::int64_t miny, std::int64_t minz)
{
    if (minx == 0 && miny == 0 && minz == 0)
        return vtx;
    for (voxel& v : vtx) {
        v.x = shifted(v.x, minx);
        v.y = shifted(v.y, miny);
        v.z = shifted(v.z, minz);
    }
    return vtx;
}

} // namespace cubrelwen
