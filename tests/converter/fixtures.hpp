// Helpers shared by the converter's tests: pictures made from raw pixels,
// a temporary folder, and a reader for the VOX files the converter writes.
#pragma once

#include "imaging.hpp"
#include "stages.hpp"
#include "utf8path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace cubrelwen {
inline void PrintTo(const rgba& c, std::ostream* os)
{
    *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
} // namespace cubrelwen

namespace fixtures {

namespace fs = std::filesystem;
using cubrelwen::rgba;

// Paths in the converter are UTF-8.
inline fs::path u8(const std::string& path)
{
    return cubrelwen::utf8path(path);
}

// A folder of its own for one test, removed with everything in it.
struct tempfolder {
    fs::path path;
    tempfolder()
    {
        std::random_device seed;
        path = fs::path(testing::TempDir()) /
               ("cubrelwen-" + std::to_string(seed()) + "-" + std::to_string(seed()));
        fs::create_directories(path);
    }
    ~tempfolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    tempfolder(const tempfolder&) = delete;
    tempfolder& operator=(const tempfolder&) = delete;

    // UTF-8, as the converter takes it.
    std::string file(const std::string& name) const
    {
        return cubrelwen::pathutf8(path / u8(name));
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(path))
            found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
};

// w x h pixels, row by row.
struct pixels {
    std::size_t w = 0, h = 0;
    std::vector<rgba> px;

    pixels(std::size_t width, std::size_t height, rgba fill = {0, 0, 0, 255})
        : w(width), h(height), px(width * height, fill)
    {
    }
    rgba& at(std::size_t y, std::size_t x) { return px[y * w + x]; }
    const rgba& at(std::size_t y, std::size_t x) const { return px[y * w + x]; }
};

// Rows of characters, each standing for the colour the legend gives it.
inline pixels frommap(const std::vector<std::string>& rows, const std::map<char, rgba>& legend)
{
    pixels p(rows.empty() ? 0 : rows[0].size(), rows.size());
    for (std::size_t y = 0; y < p.h; ++y)
        for (std::size_t x = 0; x < p.w; ++x)
            p.at(y, x) = legend.at(rows[y][x]);
    return p;
}

inline std::string bytesof(const Magick::Blob& blob)
{
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// The pixels in a format, the picture first adjusted as the case needs
// (its type, depth, page ...).
template <class Adjust>
std::string encodewith(const pixels& p, const char* format, Adjust adjust)
{
    // The fixtures are written under the same policy as the tool reads them.
    cubrelwen::setupimaging();
    Magick::Image image(p.w, p.h, "RGBA", Magick::CharPixel, p.px.data());
    adjust(image);
    image.magick(format);
    Magick::Blob blob;
    image.write(&blob);
    return bytesof(blob);
}

inline std::string encode(const pixels& p, const char* format = "PNG")
{
    return encodewith(p, format, [](Magick::Image&) {});
}

// What a decoded picture holds, pixel by pixel.
inline pixels pixelsof(Magick::Image image)
{
    pixels p(image.columns(), image.rows());
    image.write(0, 0, p.w, p.h, "RGBA", Magick::CharPixel, p.px.data());
    return p;
}

inline void writefile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(u8(path), std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

inline std::string readfile(const std::string& path)
{
    std::ifstream in(u8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline cubrelwen::picture topicture(const pixels& p)
{
    cubrelwen::picture pic;
    pic.w = p.w;
    pic.h = p.h;
    for (const rgba& c : p.px)
        pic.bytes.insert(pic.bytes.end(), {c.r, c.g, c.b, c.a});
    return pic;
}

// A context whose colour table holds these colours as indexes 1, 2, ...
inline cubrelwen::context withcolours(const std::vector<rgba>& colours, std::int64_t widthverge = 1,
                                      bool removehide = false)
{
    cubrelwen::context ctx;
    ctx.widthverge = widthverge;
    ctx.removehide = removehide;
    for (const rgba& c : colours) {
        ctx.table.colindex.push_back(c);
        ctx.table.col[cubrelwen::packkey(c)] =
            static_cast<std::uint8_t>(ctx.table.colindex.size());
    }
    return ctx;
}

inline std::uint32_t le32(const std::string& b, std::size_t at)
{
    return std::uint32_t{static_cast<std::uint8_t>(b[at])} |
           std::uint32_t{static_cast<std::uint8_t>(b[at + 1])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(b[at + 2])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(b[at + 3])} << 24;
}

struct voxrecord {
    int x, y, z, cid;
    friend bool operator==(const voxrecord&, const voxrecord&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const voxrecord& v)
{
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ", colour " << v.cid << ")";
}

// What a VOX file written by the converter says, checked against its fixed layout.
struct voxfile {
    std::uint32_t sizex = 0, sizey = 0, sizez = 0;
    std::vector<voxrecord> voxels;
    std::vector<rgba> palette; // 256 entries
};

inline voxfile readvox(const std::string& bytes)
{
    voxfile f;
    EXPECT_GE(bytes.size(), 1096u);
    if (bytes.size() < 1096)
        return f;
    const std::size_t n = (bytes.size() - 1096) / 4;
    EXPECT_EQ(bytes.substr(0, 4), "VOX ");
    EXPECT_EQ(le32(bytes, 4), 150u);
    EXPECT_EQ(bytes.substr(8, 4), "MAIN");
    EXPECT_EQ(le32(bytes, 16), 4 * n + 1076);
    EXPECT_EQ(bytes.substr(20, 4), "SIZE");
    f.sizex = le32(bytes, 32);
    f.sizey = le32(bytes, 36);
    f.sizez = le32(bytes, 40);
    EXPECT_EQ(bytes.substr(44, 4), "XYZI");
    EXPECT_EQ(le32(bytes, 56), n);
    for (std::size_t k = 0; k < n; ++k) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(bytes.data() + 60 + 4 * k);
        f.voxels.push_back({r[0], r[1], r[2], r[3]});
    }
    EXPECT_EQ(bytes.substr(60 + 4 * n, 4), "RGBA");
    for (std::size_t k = 0; k < 256; ++k) {
        const auto* r = reinterpret_cast<const std::uint8_t*>(bytes.data() + 72 + 4 * n + 4 * k);
        f.palette.push_back({r[0], r[1], r[2], r[3]});
    }
    return f;
}

} // namespace fixtures
