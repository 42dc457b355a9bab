// The picture as RGBA bytes, and its colour table.
#include "imaging.hpp"
#include "stages.hpp"

#include <stdexcept>
#include <string>
#include <unordered_set>

namespace cubrelwen {

namespace {

// The pixels as 8-bit RGBA; a picture without alpha comes out opaque.
picture exportrgba(Magick::Image& image)
{
    picture pic;
    pic.w = image.columns();
    pic.h = image.rows();
    // Sized before the export, which writes straight into this block: four channels of one byte
    // for each pixel.
    pic.bytes.resize(pic.w * pic.h * 4);
    image.write(0, 0, pic.w, pic.h, "RGBA", Magick::CharPixel, pic.bytes.data());
    return pic;
}

// Export hands over the stored channels as they are, so a CMYK or Lab
// picture must be turned into RGB first.
void makergb(Magick::Image& image)
{
    switch (image.colorSpace()) {
    case MagickCore::sRGBColorspace:
    case MagickCore::RGBColorspace:
    case MagickCore::GRAYColorspace:
    case MagickCore::LinearGRAYColorspace:
        return;
    default:
        image.colorSpace(MagickCore::sRGBColorspace);
    }
}

bool morethan255colours(const picture& pic)
{
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t k = 0; k < pic.bytes.size(); k += 4) {
        // The key includes alpha, so one RGB value at two alphas counts twice. The scan stops at
        // the 256th distinct key.
        seen.insert(packkey(tocol(&pic.bytes[k])));
        if (seen.size() > 255)
            return true;
    }
    return false;
}

} // namespace

const std::uint8_t* view::pixel(std::size_t y, std::size_t c) const
{
    // The column is checked against the view's width, not the picture's: a column past the view
    // would otherwise quietly read a pixel of its neighbour in the same row.
    if (y >= pic->h || c >= width)
        throw std::out_of_range("pixel (" + std::to_string(y) + ", " + std::to_string(c) +
                                ") lies outside a view of " + std::to_string(width) +
                                " columns and " + std::to_string(pic->h) + " rows");
    // With a picture 10 wide and a view starting at column 4, row 2, column 1 is pixel 2 * 10 + 4
    // + 1 = 25, at byte 100.
    return &pic->bytes[(y * pic->w + first + c) * 4];
}

picture imgload(const std::string& fname)
{
    // The lambda's scope frees the file's bytes before the pixels are exported.
    Magick::Image image = [&] {
        const std::string content = readfilebytes(fname);
        return decodepicture(content.data(), content.size());
    }();
    makergb(image);
    picture pic = exportrgba(image);
    // A picture already within 255 colours skips quantizing and keeps its exact values.
    if (morethan255colours(pic)) {
        // Alpha counts as a fourth channel in the octree.
        image.quantizeColors(255);
        image.quantizeDither(false);
        // The two calls above only set options; this one changes the pixels, so they must be
        // exported again.
        image.quantize();
        pic = exportrgba(image);
    }
    return pic;
}

colourtable getpalette(const picture& imgbufpic)
{
    colourtable table;
    for (std::size_t k = 0; k < imgbufpic.bytes.size(); k += 4) {
        const rgba c = tocol(&imgbufpic.bytes[k]);
        // The 0 is a placeholder until the colour gets its number; a colour seen before keeps its
        // entry.
        const auto [entry, fresh] = table.col.try_emplace(packkey(c), 0);
        if (!fresh)
            continue;
        // A 256th colour would get index 256, which wraps to 0 in a byte and would read as no
        // colour.
        if (table.colindex.size() == 255)
            throw std::range_error("a picture of more than 255 colours has no colour table");
        table.colindex.push_back(c);
        entry->second = static_cast<std::uint8_t>(table.colindex.size());
    }
    return table;
}

std::uint8_t getcolindex(const context& ctx, rgba c)
{
    const auto found = ctx.table.col.find(packkey(c));
    if (found == ctx.table.col.end())
        throw std::out_of_range("colour not in the colour table");
    return found->second;
}

int geta(const context& ctx, std::int64_t cid)
{
    return getrgba(ctx, cid).a;
}

rgba getrgba(const context& ctx, std::int64_t cid)
{
    if (cid == 0)
        return {0, 0, 0, 0};
    // The sign is tested first, since the cast would turn a negative index into a huge one.
    if (cid < 0 || static_cast<std::uint64_t>(cid) > ctx.table.colindex.size())
        throw std::out_of_range("colour index " + std::to_string(cid) + " beyond a table of " +
                                std::to_string(ctx.table.colindex.size()) + " colours");
    return ctx.table.colindex[static_cast<std::size_t>(cid - 1)];
}

solidtable makesolidtable(const context& ctx)
{
    solidtable t;
    for (std::size_t cid = 0; cid < 256; ++cid) {
        // With 3 colours, indexes 4 to 255 become kind 2 without reaching geta, which would throw.
        // At the default limit, alpha 31 is empty and 32 solid.
        if (cid > ctx.table.colindex.size())
            t.kind[cid] = 2;
        else
            t.kind[cid] = geta(ctx, static_cast<std::int64_t>(cid)) > ctx.limitalpha ? 1 : 0;
    }
    return t;
}

void badcolourindex()
{
    // No index in the message: checkkinds has only the combined kinds of a row.
    throw std::out_of_range("a colour index beyond the colour table");
}

} // namespace cubrelwen
