// The conversion, step by step.
#include "cubrelwen.hpp"
#include "stages.hpp"

#include <algorithm>
#include <utility>

namespace cubrelwen {

namespace {

// A slice bound: a negative one counts from the right edge, and the
// result is clamped to [0, w].
std::int64_t slicebound(std::int64_t bound, std::int64_t w)
{
    if (bound < 0)
        bound += w;
    return std::clamp<std::int64_t>(bound, 0, w);
}

view cut(const picture& pic, std::int64_t start, std::int64_t stop)
{
    const auto w = static_cast<std::int64_t>(pic.w);
    const std::int64_t first = slicebound(start, w);
    const std::int64_t last = slicebound(stop, w);
    return {&pic, static_cast<std::size_t>(first),
            static_cast<std::size_t>(last > first ? last - first : 0)};
}

// Values the call no longer reads go at once: the grids are large.
template <typename T>
void release(T& value)
{
    value = T{};
}

} // namespace

views cutstrip(const picture& pic, std::int64_t w1)
{
    const auto imgw = static_cast<std::int64_t>(pic.w);
    // Beyond +-2W every bound clamps alike, and no arithmetic below can overflow.
    const std::int64_t front = std::clamp(w1, -2 * imgw, 2 * imgw);
    return {cut(pic, 0, front), cut(pic, front, imgw - front), cut(pic, imgw - front, imgw)};
}

std::string mainfunc(const std::string& picpath, const std::string& voxpath, std::int64_t w1,
                     std::int64_t d1, bool removehide)
{
    context ctx;
    ctx.widthverge = d1;
    ctx.removehide = removehide;

    picture imgbufpic = imgload(picpath);

    // The colour table covers the whole strip, before the cut.
    colourtable table = getpalette(imgbufpic);
    ctx.col = std::move(table.col);
    ctx.colindex = std::move(table.colindex);

    const views strip = cutstrip(imgbufpic, w1);
    const std::size_t img1w = strip.front.width;
    const std::size_t img1h = strip.front.rows();
    const std::size_t img2w = strip.right.width;

    grid imgi3d = img3di(ctx, strip.front, img1w, img1h, img2w);
    grid imgj3d = img3dj(ctx, strip.right, img1w, img1h, img2w);
    const auto [xlen, ylen, zlen] = readsizes(imgi3d);
    // The rear view is read with the front view's width.
    grid imgk3d = img3dk(ctx, strip.rear, img1w, img1h, img2w);
    release(imgbufpic); // the views are not read again

    // Each combined grid is written over the grid it starts from.
    grid ck3dij = check3dij(ctx, std::move(imgi3d), imgj3d, xlen, ylen, zlen);
    release(imgj3d);
    grid ck3d = check3dijk(ctx, std::move(ck3dij), imgk3d, xlen, ylen, zlen);
    release(imgk3d);

    voxresult made = voxmake(ctx, ck3d, xlen, ylen, zlen);
    release(ck3d);
    const std::int64_t sizex = made.maxx - made.minx + 1;
    const std::int64_t sizey = made.maxy - made.miny + 1;
    const std::int64_t sizez = made.maxz - made.minz + 1;
    voxlist vtx = minusmin(std::move(made.vtx), made.minx, made.miny, made.minz);
    const auto numvoxels = static_cast<std::int64_t>(vtx.size());

    // Every byte is built, and the list let go, before the file is touched.
    const std::vector<std::uint8_t> buf = voxbytes(ctx, vtx, numvoxels, sizex, sizey, sizez);
    release(vtx);
    writebytes(voxpath, buf);
    return voxpath;
}

} // namespace cubrelwen
