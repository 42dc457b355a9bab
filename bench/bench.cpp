// End-to-end timings of mainfunc on generated strips, next to a plain write
// of as many bytes as the largest model's file, so the two can be compared.
//
// Peak memory of one case: /usr/bin/time -v bench --benchmark_filter=<name>
// Before Magick++, whose headers take the assert macro into their namespace.
#include <benchmark/benchmark.h>

#include "cubrelwen.hpp"
#include "imaging.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct rgbapixel {
    std::uint8_t r, g, b, a;
};

// A folder for the run's pictures and models, removed at exit.
struct benchfolder {
    fs::path path;
    benchfolder()
    {
        std::random_device seed;
        path = fs::temp_directory_path() / ("cubrelwen-bench-" + std::to_string(seed()));
        fs::create_directories(path);
    }
    ~benchfolder()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

const fs::path& folder()
{
    static const benchfolder dir;
    return dir.path;
}

std::string writepng(const std::string& name, std::size_t w, std::size_t h,
                     const std::vector<rgbapixel>& px)
{
    cubrelwen::setupimaging();
    Magick::Image image(w, h, "RGBA", Magick::CharPixel, px.data());
    image.magick("PNG");
    Magick::Blob blob;
    image.write(&blob);
    const fs::path path = folder() / name;
    std::ofstream(path, std::ios::binary)
        .write(static_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.length()));
    return path.string();
}

// 765 x 255, opaque, two colours alternating pixel by pixel.
const std::string& checker()
{
    static const std::string path = [] {
        std::vector<rgbapixel> px(765 * 255);
        for (std::size_t y = 0; y < 255; ++y)
            for (std::size_t x = 0; x < 765; ++x)
                px[y * 765 + x] = (x + y) % 2 ? rgbapixel{220, 40, 40, 255} : rgbapixel{40, 40, 220, 255};
        return writepng("checker.png", 765, 255, px);
    }();
    return path;
}

// 765 x 255, every pixel a colour of its own.
const std::string& allcolours()
{
    static const std::string path = [] {
        std::vector<rgbapixel> px(765 * 255);
        for (std::size_t k = 0; k < px.size(); ++k)
            px[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8),
                     static_cast<std::uint8_t>(k >> 16), 255};
        return writepng("allcolours.png", 765, 255, px);
    }();
    return path;
}

// Three 48 x 48 views of a figure: a disc with a few colours on a clear background.
const std::string& pixelart()
{
    static const std::string path = [] {
        const rgbapixel colours[] = {
            {240, 200, 160, 255}, {40, 90, 200, 255}, {30, 30, 30, 255}, {200, 40, 40, 255}};
        std::vector<rgbapixel> px(144 * 48, rgbapixel{0, 0, 0, 0});
        for (std::size_t view = 0; view < 3; ++view)
            for (std::size_t y = 0; y < 48; ++y)
                for (std::size_t x = 0; x < 48; ++x) {
                    const long dx = static_cast<long>(x) - 24, dy = static_cast<long>(y) - 24;
                    if (dx * dx + dy * dy < 22 * 22)
                        px[y * 144 + view * 48 + x] = colours[(y / 12 + view) % 4];
                }
        return writepng("pixelart.png", 144, 48, px);
    }();
    return path;
}

// 1024 x 512 of one colour: with w1 = 256 a model 512 deep, which no VOX file holds.
const std::string& toolong()
{
    static const std::string path = [] {
        const std::vector<rgbapixel> px(1024 * 512, rgbapixel{90, 140, 60, 255});
        return writepng("toolong.png", 1024, 512, px);
    }();
    return path;
}

void convert(benchmark::State& state, const std::string& picture, std::int64_t w1,
             bool removehide)
{
    const std::string voxpath = (folder() / "model.vox").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(cubrelwen::mainfunc(picture, voxpath, w1, 1, removehide));
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(voxpath));
}

void BM_checker(benchmark::State& state) { convert(state, checker(), 255, false); }
void BM_checker_removehide(benchmark::State& state) { convert(state, checker(), 255, true); }
void BM_allcolours(benchmark::State& state) { convert(state, allcolours(), 255, false); }
void BM_pixelart(benchmark::State& state) { convert(state, pixelart(), 48, false); }

// The refusal comes once the model's box is known, before any voxel is written.
void BM_toolong(benchmark::State& state)
{
    const std::string voxpath = (folder() / "toolong.vox").string();
    for (auto _ : state) {
        try {
            cubrelwen::mainfunc(toolong(), voxpath, 256, 1, false);
            throw std::logic_error("a model 512 deep was written");
        } catch (const std::range_error&) {
        }
    }
}

// The file of BM_checker: 16,581,375 voxels of 4 bytes, and 1096 bytes more.
// Flushed to disk before it is closed, as the converter flushes its file.
void BM_plainwrite(benchmark::State& state)
{
    const std::vector<std::uint8_t> buf(1096 + 4 * std::size_t{16581375}, 7);
    const std::string path = (folder() / "plain.bin").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const bool written = f && std::fwrite(buf.data(), 1, buf.size(), f) == buf.size() &&
                             std::fflush(f) == 0 && fsync(fileno(f)) == 0;
        if (!f || std::fclose(f) != 0 || !written)
            throw std::runtime_error("plain write failed");
    }
    state.counters["file_bytes"] = static_cast<double>(buf.size());
}

} // namespace

BENCHMARK(BM_checker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_checker_removehide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_allcolours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_pixelart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_toolong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_plainwrite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
