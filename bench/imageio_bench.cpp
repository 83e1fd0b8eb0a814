// Decoding a large JPEG straight to a bounded long edge (DCT scaling, then our resampler) against a
// full decode followed by the same resize. The bounded path should cost well under half. Also the
// cost of a file's orientation on a full-size picture, and a shrunk decode at 5, 6 and 7 eighths
// with its inverse DCT in bands on spare cores against the decode row by row, each with our vector
// inverse DCTs or the library's plain ones (TESSARY_BENCH_JPEG decodes a file of your own there).
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/Decoders/JpegDecoder/JpegScaledIdct.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/OrientationTransform.h"
#include "Platform/ImageIO/Resampler.h"
#include "Platform/Process/PictureMemory.h"
#include "Platform/Threads/SpareCores.h"

#include "BenchPhotos.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = BenchPhotos::kLargeWidth;
constexpr int kHeight = BenchPhotos::kLargeHeight;
constexpr int kLongEdge = 2048;


void FullDecodeThenResize(benchmark::State& state)
{
    const auto source = ImageSource::fromData(BenchPhotos::largeJpeg());
    for (auto _ : state) {
        auto full = source->decode();
        auto resized = Resampler::resize(*full, kLongEdge, kLongEdge * kHeight / kWidth);
        benchmark::DoNotOptimize(resized->pixels.data());
    }
}
BENCHMARK(FullDecodeThenResize)->Unit(benchmark::kMillisecond);

void BoundedDecode(benchmark::State& state)
{
    const auto source = ImageSource::fromData(BenchPhotos::largeJpeg());
    for (auto _ : state) {
        auto picture = source->decode({ kLongEdge, true });
        benchmark::DoNotOptimize(picture->pixels.data());
    }
}
BENCHMARK(BoundedDecode)->Unit(benchmark::kMillisecond);

// The two halves of each path, to see where the time goes.
void DecodeOnly(benchmark::State& state)
{
    const auto source = ImageSource::fromData(BenchPhotos::largeJpeg());
    for (auto _ : state)
        benchmark::DoNotOptimize(source->decode({ int(state.range(0)), false }));
}
BENCHMARK(DecodeOnly)->Arg(0)->Arg(2560)->Unit(benchmark::kMillisecond);

void ResizeOnly(benchmark::State& state)
{
    const auto picture = ImageSource::fromData(BenchPhotos::largeJpeg())->decode({ int(state.range(0)), false });
    for (auto _ : state)
        benchmark::DoNotOptimize(Resampler::resize(*picture, kLongEdge, kLongEdge * kHeight / kWidth));
}
BENCHMARK(ResizeOnly)->Arg(0)->Arg(2560)->Unit(benchmark::kMillisecond);

const QByteArray& shrunkJpeg()
{
    static const QByteArray bytes = [] {
        QFile file(QString::fromLocal8Bit(qgetenv("TESSARY_BENCH_JPEG")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : BenchPhotos::largeJpeg();
    }();
    return bytes;
}

// Arguments: the scale in eighths, whether the bands may run on spare cores (1) or the decode goes
// row by row on the picture's thread (0), and whether the inverse DCTs are our vector forms (1) or
// the library's plain ones (0). Run as one picture's work, with the machine's spare cores (pinned
// to one core, `taskset -c N`, the bands have none and the decode is row by row).
void ShrunkDecode(benchmark::State& state)
{
    const auto source = ImageSource::fromData(shrunkJpeg());
    const int longSide = std::max(source->pixelWidth(), source->pixelHeight());
    const int longEdge = (longSide * int(state.range(0)) + 7) / 8;
    const SpareCores::PictureWork working;
    Decoders::allowJpegBands(state.range(1) != 0);
    JpegScaledIdct::allow(state.range(2) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(source->decode({ longEdge, false }));
    JpegScaledIdct::allow(true);
    Decoders::allowJpegBands(true);
}
BENCHMARK(ShrunkDecode)
    ->ArgNames({ "eighths", "bands", "vector" })
    ->ArgsProduct({ { 5, 6, 7 }, { 0, 1 }, { 0, 1 } })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A file's own orientation (or the user's turn) applied to a full-size decoded picture: the
// quarter turn a phone's portrait photo needs, the half turn, and a mirror.
void Orient(benchmark::State& state)
{
    const auto picture = ImageSource::fromData(BenchPhotos::largeJpeg())->decode({ 0, false });
    for (auto _ : state)
        benchmark::DoNotOptimize(OrientationTransform::apply(*picture, int(state.range(0))).pixels.data());
}
BENCHMARK(Orient)->ArgName("exif")->Arg(6)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond);

// What a source costs to open and answer its questions (type, count, properties), without decoding.
void OpenAndReadProperties(benchmark::State& state)
{
    const QByteArray bytes = BenchPhotos::largeJpeg();
    for (auto _ : state) {
        const auto source = ImageSource::fromData(bytes);
        benchmark::DoNotOptimize(source->properties());
    }
}
BENCHMARK(OpenAndReadProperties)->Unit(benchmark::kMicrosecond);

}

// The decoders and the turn run here with the application's memory set-up: big buffers on huge
// pages, and freed blocks kept for the next picture (TESSARY_LARGE_PAGES=0 measures without huge pages).
int main(int argc, char** argv)
{
    BenchMain::useApplicationMemory(argv);
    PictureMemory::keepFreedBuffers();
    return BenchMain::run(argc, argv);
}
