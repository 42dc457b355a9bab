// The conversion, step by step.
#include "cubrelwen.hpp"
#include "stages.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>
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

// "a front width of 300 leaves no right view in a picture 400 wide"
std::string noview(std::int64_t w1, std::size_t imgw, const char* which)
{
    return "a front width of " + std::to_string(w1) + " leaves no " + which +
           " view in a picture " + std::to_string(imgw) + " wide";
}

struct gridsize {
    std::size_t xlen, ylen, zlen;
};

// The sizes come back from the front grid, which has no page when the right
// view has no columns.
gridsize readsizes(const grid& imgi3d, std::int64_t w1, std::size_t imgw)
{
    if (imgi3d.zlen == 0)
        throw std::out_of_range(noview(w1, imgw, "right"));
    return {imgi3d.xlen, imgi3d.ylen, imgi3d.zlen};
}

// Values the call no longer reads go at once: the grids are large.
void release(grid& g)
{
    g = grid{};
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

    std::size_t imgw = 0;
    grid imgi3d, imgj3d, imgk3d;
    gridsize size{};
    {
        // The picture lives as long as the views cut from it, to the end of this block.
        const picture imgbufpic = imgload(picpath);
        // The colour table covers the whole strip, before the cut.
        ctx.table = getpalette(imgbufpic);

        const views strip = cutstrip(imgbufpic, w1);
        imgw = imgbufpic.w;
        const std::size_t img1w = strip.front.width;
        const std::size_t img1h = strip.front.rows();
        const std::size_t img2w = strip.right.width;

        imgi3d = img3di(ctx, strip.front, img1w, img1h, img2w);
        imgj3d = img3dj(ctx, strip.right, img1w, img1h, img2w);
        size = readsizes(imgi3d, w1, imgw);
        // The rear view is read with the front view's width, which a
        // negative w1 leaves it without.
        if (strip.rear.width < size.xlen)
            throw std::out_of_range(noview(w1, imgw, "rear"));
        imgk3d = img3dk(ctx, strip.rear, img1w, img1h, img2w);
    }
    const auto [xlen, ylen, zlen] = size;

    // Each combined grid is written over the grid it starts from.
    grid ck3dij = check3dij(ctx, std::move(imgi3d), imgj3d, xlen, ylen, zlen);
    release(imgj3d);
    grid ck3d = check3dijk(ctx, std::move(ck3dij), imgk3d, xlen, ylen, zlen);
    release(imgk3d);

    const voxresult made = voxmake(ctx, ck3d, xlen, ylen, zlen);
    // Without a voxel the box keeps its start and no size fits the file.
    if (made.numvoxels == 0)
        throw std::range_error(xlen == 0 ? noview(w1, imgw, "front or rear")
                                         : "no cell is solid in all three views");
    const std::int64_t sizex = made.maxx - made.minx + 1;
    const std::int64_t sizey = made.maxy - made.miny + 1;
    const std::int64_t sizez = made.maxz - made.minz + 1;

    // Every byte is built, and the grid let go, before the file is touched.
    const std::vector<std::uint8_t> buf =
        voxbytes(ctx, ck3d, xlen, ylen, zlen, made, sizex, sizey, sizez);
    release(ck3d);
    writebytes(voxpath, buf);
    return voxpath;
}

} // namespace cubrelwen
