// Decoding a large JPEG straight to a bounded long edge (DCT scaling, then our resampler) against a
// full decode followed by the same resize. The bounded path should cost well under half.
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Resampler.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 5120;
constexpr int kHeight = 2880;
constexpr int kLongEdge = 2048;

// A photo-like picture: smooth gradients with fine noise, so that the DCT has real work to do.
QByteArray largeJpeg()
{
    static const QByteArray bytes = [] {
        std::vector<unsigned char> rgb(size_t(kWidth) * kHeight * 3);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-12, 12);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                unsigned char* p = &rgb[(size_t(y) * kWidth + x) * 3];
                const double t = std::sin(x * 0.002) * 0.5 + 0.5, u = std::cos(y * 0.003) * 0.5 + 0.5;
                p[0] = (unsigned char)std::clamp(int(255 * t) + noise(random), 0, 255);
                p[1] = (unsigned char)std::clamp(int(255 * u) + noise(random), 0, 255);
                p[2] = (unsigned char)std::clamp(int(128 * (t + u)) + noise(random), 0, 255);
            }
        jpeg_compress_struct cinfo {};
        jpeg_error_mgr error {};
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long length = 0;
        jpeg_mem_dest(&cinfo, &buffer, &length);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = &rgb[size_t(cinfo.next_scanline) * kWidth * 3];
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        QByteArray out(reinterpret_cast<const char*>(buffer), qsizetype(length));
        free(buffer);
        return out;
    }();
    return bytes;
}

void FullDecodeThenResize(benchmark::State& state)
{
    const auto source = ImageSource::fromData(largeJpeg());
    for (auto _ : state) {
        auto full = source->decode();
        auto resized = Resampler::resize(*full, kLongEdge, kLongEdge * kHeight / kWidth);
        benchmark::DoNotOptimize(resized->pixels.data());
    }
}
BENCHMARK(FullDecodeThenResize)->Unit(benchmark::kMillisecond);

void BoundedDecode(benchmark::State& state)
{
    const auto source = ImageSource::fromData(largeJpeg());
    for (auto _ : state) {
        auto picture = source->decode({ kLongEdge, true });
        benchmark::DoNotOptimize(picture->pixels.data());
    }
}
BENCHMARK(BoundedDecode)->Unit(benchmark::kMillisecond);

// The two halves of each path, to see where the time goes.
void DecodeOnly(benchmark::State& state)
{
    const auto source = ImageSource::fromData(largeJpeg());
    for (auto _ : state)
        benchmark::DoNotOptimize(source->decode({ int(state.range(0)), false }));
}
BENCHMARK(DecodeOnly)->Arg(0)->Arg(2560)->Unit(benchmark::kMillisecond);

void ResizeOnly(benchmark::State& state)
{
    const auto picture = ImageSource::fromData(largeJpeg())->decode({ int(state.range(0)), false });
    for (auto _ : state)
        benchmark::DoNotOptimize(Resampler::resize(*picture, kLongEdge, kLongEdge * kHeight / kWidth));
}
BENCHMARK(ResizeOnly)->Arg(0)->Arg(2560)->Unit(benchmark::kMillisecond);

// What a source costs to open and answer its questions (type, count, properties), without decoding.
void OpenAndReadProperties(benchmark::State& state)
{
    const QByteArray bytes = largeJpeg();
    for (auto _ : state) {
        const auto source = ImageSource::fromData(bytes);
        benchmark::DoNotOptimize(source->properties());
    }
}
BENCHMARK(OpenAndReadProperties)->Unit(benchmark::kMicrosecond);

}
