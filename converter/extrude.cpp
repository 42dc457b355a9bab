// Sweeping each view through the model's volume.
#include "stages.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cubrelwen {

namespace {

// Front and rear grids repeat one page along z: look each pixel up once
// for page 0, then copy the page.
grid extrudealongz(const context& ctx, const view& img2d, std::size_t xlen, std::size_t ylen,
                   std::size_t zlen, bool mirrored)
{
    grid g = makegrid(xlen, ylen, zlen);
    // A zero length leaves no page 0 to write to. The empty grid still carries its three lengths,
    // and mainfunc tells a missing right view by zlen being 0.
    if (g.cells.empty())
        return g;
    std::uint8_t* page = g.cells.data();
    for (std::size_t y = 0; y < ylen; ++y)
        for (std::size_t x = 0; x < xlen; ++x)
            page[y * xlen + x] =
                getcolindex(ctx, tocol(img2d.pixel(y, mirrored ? xlen - 1 - x : x)));
    const std::size_t pagecells = xlen * ylen;
    // Cell (z, y, x) lies at (z * ylen + y) * xlen + x, so a page is one contiguous block.
    for (std::size_t z = 1; z < zlen; ++z)
        std::copy_n(page, pagecells, page + z * pagecells);
    return g;
}

} // namespace

grid makegrid(std::size_t xlen, std::size_t ylen, std::size_t zlen)
{
    // Dividing keeps the products from overflowing: xlen * ylen is formed only once it is known to
    // fit the limit. With 2^26 cells, 1024 x 1024 allows a depth of 64, and 65 throws.
    const bool toolarge =
        xlen != 0 && ylen != 0 && zlen != 0 &&
        (ylen > maxgridcells / xlen || zlen > maxgridcells / (xlen * ylen));
    if (toolarge)
        throw std::length_error("a model space of " + std::to_string(xlen) + " x " +
                                std::to_string(ylen) + " x " + std::to_string(zlen) +
                                " cells (front width, height, depth) is more than the " +
                                std::to_string(maxgridcells) + " a conversion may use");
    grid g;
    g.xlen = xlen;
    g.ylen = ylen;
    g.zlen = zlen;
    g.cells.assign(xlen * ylen * zlen, 0);
    return g;
}

// The combining passes call this before walking rows through raw pointers. A larger grid passes
// too.
void checkcovers(const grid& g, std::size_t xlen, std::size_t ylen, std::size_t zlen)
{
    // With a zero length no cell is visited, so even an empty grid will do.
    if (xlen == 0 || ylen == 0 || zlen == 0)
        return;
    if (xlen > g.xlen || ylen > g.ylen || zlen > g.zlen)
        throw std::out_of_range("a grid of " + std::to_string(g.xlen) + " x " +
                                std::to_string(g.ylen) + " x " + std::to_string(g.zlen) +
                                " cells read as " + std::to_string(xlen) + " x " +
                                std::to_string(ylen) + " x " + std::to_string(zlen));
}

// Front and rear face each other, so the front is mirrored to share the rear's x: at xlen 48, cell
// 0 takes column 47.
grid img3di(const context& ctx, const view& img2d, std::size_t xlen, std::size_t ylen,
            std::size_t zlen)
{
    return extrudealongz(ctx, img2d, xlen, ylen, zlen, true);
}

// Reads xlen columns, the front's width, so the caller first checks that the rear view is that
// wide.
grid img3dk(const context& ctx, const view& img2d, std::size_t xlen, std::size_t ylen,
            std::size_t zlen)
{
    return extrudealongz(ctx, img2d, xlen, ylen, zlen, false);
}

// The right grid repeats one pixel along each x row.
grid img3dj(const context& ctx, const view& img2d, std::size_t xlen, std::size_t ylen,
            std::size_t zlen)
{
    grid g = makegrid(xlen, ylen, zlen);
    if (g.cells.empty())
        return g;
    // Depth z is the right view's column.
    for (std::size_t z = 0; z < zlen; ++z)
        for (std::size_t y = 0; y < ylen; ++y)
            std::fill_n(&g.at(z, y, 0), xlen, getcolindex(ctx, tocol(img2d.pixel(y, z))));
    return g;
}

} // namespace cubrelwen
