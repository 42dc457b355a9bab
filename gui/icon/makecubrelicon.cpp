// Draws the window icon, an isometric cube of 3 x 3 x 3 voxels, and writes it
// as an ICO file with one 32-bit 256 x 256 image, stored PNG-compressed as
// icons of that size usually are, and as the C++ source that embeds that file
// as Base64 text. The output depends on nothing but this file (and zlib's
// deflate), so a test can regenerate it and compare.
//
//     makecubrelicon <icon.ico> <cubrelicondata.cpp>
//
// Not part of the normal build: the generated source is committed, and the
// target `regenerateicon` runs this program again after a change here.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

namespace {

constexpr int side = 256;           // the icon is side x side pixels
constexpr double centre = side / 2.0;
constexpr double edgelength = 112;  // length of a cube edge on screen, pixels
constexpr int cells = 3;            // voxels along each cube edge
constexpr int samples = 4;          // samples per pixel along each axis

struct rgb {
    double r, g, b;
};

const rgb topcolour{246, 190, 80};
const rgb leftcolour{214, 122, 52};
const rgb rightcolour{158, 80, 40};
const rgb edgecolour{54, 32, 24};

rgb scaled(rgb c, double f) { return {c.r * f, c.g * f, c.b * f}; }

// The colour at a point of one visible face, given by its two coordinates in
// [0, 1] across that face.
rgb facecolour(rgb base, double u, double v)
{
    constexpr double edge = 0.022;  // outline, in face units
    constexpr double line = 0.012;  // half width of the lines between voxels
    if (u < edge || v < edge || u > 1 - edge || v > 1 - edge)
        return edgecolour;
    const double cu = u * cells;
    const double cv = v * cells;
    const double du = std::abs(cu - std::round(cu)) / cells;
    const double dv = std::abs(cv - std::round(cv)) / cells;
    if (du < line || dv < line)
        return scaled(base, 0.74);
    // Neighbouring voxels differ a little, as hand-painted voxels do.
    const int i = static_cast<int>(cu);
    const int j = static_cast<int>(cv);
    return (i + j) % 2 ? scaled(base, 0.93) : base;
}

// The colour at screen point (x, y), or false where the cube isn't.
bool cubecolour(double x, double y, rgb& out)
{
    // Screen directions of the cube's axes: x to the right and down, y to the
    // left and down, z up. The cube's origin and its far corner both land on
    // the centre of the icon.
    const double a = edgelength * std::sqrt(3.0) / 2;
    const double b = edgelength / 2;
    const double px = x - centre;
    const double py = y - centre;
    {   // top face, z = 1
        const double dx = px, dy = py + edgelength;
        const double u = (dx / a + dy / b) / 2;
        const double v = (dy / b - dx / a) / 2;
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
            out = facecolour(topcolour, u, v);
            return true;
        }
    }
    {   // left face, y = 1
        const double dx = px + a, dy = py - b;
        const double u = dx / a;
        const double v = (u * b - dy) / edgelength;
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
            out = facecolour(leftcolour, u, v);
            return true;
        }
    }
    {   // right face, x = 1
        const double dx = px - a, dy = py - b;
        const double u = -dx / a;
        const double v = (u * b - dy) / edgelength;
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
            out = facecolour(rightcolour, u, v);
            return true;
        }
    }
    return false;
}

// Straight (not premultiplied) RGBA, top row first.
std::vector<std::uint8_t> drawicon()
{
    std::vector<std::uint8_t> rgba(side * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            rgb sum{0, 0, 0};
            int covered = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    rgb c;
                    if (cubecolour(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples, c)) {
                        sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                        ++covered;
                    }
                }
            std::uint8_t* p = &rgba[(y * side + x) * 4];
            if (covered == 0)
                continue;
            p[0] = static_cast<std::uint8_t>(std::lround(sum.r / covered));
            p[1] = static_cast<std::uint8_t>(std::lround(sum.g / covered));
            p[2] = static_cast<std::uint8_t>(std::lround(sum.b / covered));
            p[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / (samples * samples)));
        }
    return rgba;
}

void put16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>((v >> 8) & 0xff);
}

void put32(std::string& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putbig32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xff);
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void pngchunk(std::string& out, const char* type, const std::string& data)
{
    putbig32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putbig32(out, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// The rows as PNG filters them: each row gets the filter whose bytes, read as
// signed, sum to the least, the usual choice of PNG writers.
std::string filteredrows(const std::vector<std::uint8_t>& rgba)
{
    constexpr int stride = side * 4;
    std::string out;
    for (int y = 0; y < side; ++y) {
        const std::uint8_t* row = &rgba[y * stride];
        const std::uint8_t* up = y > 0 ? &rgba[(y - 1) * stride] : nullptr;
        std::string best;
        long bestcost = -1;
        for (int filter = 0; filter <= 4; ++filter) {
            std::string candidate(1, static_cast<char>(filter));
            long cost = 0;
            for (int i = 0; i < stride; ++i) {
                const int a = i >= 4 ? row[i - 4] : 0;
                const int b = up ? up[i] : 0;
                const int c = up && i >= 4 ? up[i - 4] : 0;
                const int predicted[] = {0, a, b, (a + b) / 2, paeth(a, b, c)};
                const auto value = static_cast<std::uint8_t>(row[i] - predicted[filter]);
                candidate += static_cast<char>(value);
                cost += value < 128 ? value : 256 - value;
            }
            if (bestcost < 0 || cost < bestcost) {
                bestcost = cost;
                best = std::move(candidate);
            }
        }
        out += best;
    }
    return out;
}

std::string pngfile(const std::vector<std::uint8_t>& rgba)
{
    const std::string raw = filteredrows(rgba);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string deflated(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress the icon");
    deflated.resize(size);

    std::string header;
    putbig32(header, side);
    putbig32(header, side);
    header += '\x08';  // bits per channel
    header += '\x06';  // colour type: RGBA
    header += '\0';    // deflate
    header += '\0';    // adaptive filtering
    header += '\0';    // not interlaced
    std::string out = "\x89PNG\r\n\x1a\n";
    pngchunk(out, "IHDR", header);
    pngchunk(out, "IDAT", deflated);
    pngchunk(out, "IEND", "");
    return out;
}

// An ICO container around one PNG image.
std::string icofile(const std::string& png)
{
    std::string out;
    put16(out, 0);   // reserved
    put16(out, 1);   // type: icon
    put16(out, 1);   // one image
    out += static_cast<char>(side % 256);  // width, 0 meaning 256
    out += static_cast<char>(side % 256);  // height, 0 meaning 256
    out += '\0';     // no palette
    out += '\0';     // reserved
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(png.size()));
    put32(out, 22);  // offset of the image, right after this directory
    out += png;
    return out;
}

std::string base64(const std::string& bytes)
{
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = v << 8 | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        for (std::size_t k = 0; k < 4; ++k)
            out += k <= n ? alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::string datasource(const std::string& text)
{
    constexpr std::size_t linelength = 64;
    std::string out =
        "// Generated by gui/icon/makecubrelicon.cpp: the window icon, an ICO file\n"
        "// with one 32-bit 256 x 256 image stored as PNG, as Base64 text. Don't\n"
        "// edit by hand; build the target regenerateicon instead.\n"
        "#include \"cubrelicon.hpp\"\n"
        "\n"
        "namespace cubrelwengui {\n"
        "\n"
        "namespace {\n"
        "\n"
        "const char* const iconlines[] = {\n";
    for (std::size_t i = 0; i < text.size(); i += linelength)
        out += "    \"" + text.substr(i, linelength) + "\",\n";
    out +=
        "};\n"
        "\n"
        "} // namespace\n"
        "\n"
        "const std::span<const char* const> icondata(iconlines);\n"
        "\n"
        "} // namespace cubrelwengui\n";
    return out;
}

void writefile(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: makecubrelicon <icon.ico> <cubrelicondata.cpp>\n";
        return 2;
    }
    try {
        const std::string ico = icofile(pngfile(drawicon()));
        writefile(argv[1], ico);
        writefile(argv[2], datasource(base64(ico)));
    } catch (const std::exception& error) {
        std::cerr << "makecubrelicon: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
