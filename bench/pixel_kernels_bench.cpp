// The per-pixel steps one picture of the web preset goes through, each alone on one thread (no
// PictureWork, so nothing is split over spare cores): the resize of a 3892x2189 wallpaper to
// 2560x1440, the sharpen after it, the averaging of an 8-megapixel PNG's rows by two, a PNG's
// rows unfiltered, the transparency test every encoder asks, the look measure of two 2560x1440
// pictures, and premultiplying a see-through one and back. Run pinned (`taskset -c N`) for
// figures that compare. Arg 1 runs the processor's widest form of each loop, arg 0 the plain form
// every processor has.
#include "BrevixCore/Pipeline/Geometry/Sharpen.h"
#include "BrevixCore/Pipeline/Quality/ImageQuality.h"
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/ImageIO/PixelQuads.h"
#include "Platform/ImageIO/Resampler.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

Picture noisy(int width, int height, Picture::Depth depth, bool opaque)
{
    Picture picture = *Picture::allocate(width, height, depth);
    std::mt19937 random(7);
    auto* bytes = reinterpret_cast<uchar*>(picture.pixels.data());
    for (qsizetype i = 0; i < picture.pixels.size(); ++i)
        bytes[i] = uchar(random());
    if (opaque)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::memset(picture.row(y) + qsizetype(x) * picture.bytesPerPixel() + 3 * picture.bytesPerChannel(), 0xff,
                            size_t(picture.bytesPerChannel()));
    return picture;
}

void chooseLanes(const benchmark::State& state)
{
    PixelLanes::allowWide(state.range(0) != 0);
}

// A wallpaper of the given size brought down to 2560x1440. The resampler also has a 512-bit form:
// arg 1 runs the 256-bit one, arg 2 the widest the processor has.
void resizeTo2560(benchmark::State& state, int width, int height)
{
    chooseLanes(state);
    PixelLanes::allowWidest(state.range(0) > 1);
    const Picture picture = noisy(width, height, Picture::Depth::eight, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(Resampler::resize(picture, 2560, 1440));
    PixelLanes::allowWide(true);
    PixelLanes::allowWidest(true);
}

void Resize(benchmark::State& state)
{
    resizeTo2560(state, 3892, 2189);
}
BENCHMARK(Resize)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The largest wallpaper of the bench set: twice as many taps down, and a ring of filtered rows
// larger than one core's cache.
void ResizeByTwo(benchmark::State& state)
{
    resizeTo2560(state, 5164, 2905);
}
BENCHMARK(ResizeByTwo)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void SharpenAfterResize(benchmark::State& state)
{
    chooseLanes(state);
    const Picture picture = noisy(2560, 1440, Picture::Depth::eight, true);
    constexpr Sharpen::Amount amount = Sharpen::Amount::afterResize();
    for (auto _ : state)
        benchmark::DoNotOptimize(Sharpen::apply(picture, amount.radius, amount.intensity));
    PixelLanes::allowWide(true);
}
BENCHMARK(SharpenAfterResize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sharpen as the pipeline runs it, over the picture's own memory: without the fresh pages of
// an output, which the copy made outside the timing has already faulted in.
void SharpenOverItsOwnMemory(benchmark::State& state)
{
    chooseLanes(state);
    const Picture picture = noisy(2560, 1440, Picture::Depth::eight, true);
    constexpr Sharpen::Amount amount = Sharpen::Amount::afterResize();
    Picture done;
    for (auto _ : state) {
        state.PauseTiming();
        done = {};
        Picture own = picture;
        own.pixels.detach();
        state.ResumeTiming();
        done = Sharpen::apply(std::move(own), amount.radius, amount.intensity);
    }
    PixelLanes::allowWide(true);
}
BENCHMARK(SharpenOverItsOwnMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void ShrinkByTwo(benchmark::State& state)
{
    chooseLanes(state);
    const Picture source = noisy(3840, 2160, Picture::Depth::eight, false);
    Picture out = *Picture::allocate(1920, 1080, Picture::Depth::eight);
    for (auto _ : state) {
        int y = 0;
        const auto nextRow = [&](uchar* row) {
            std::memcpy(row, source.row(y++), size_t(source.bytesPerLine()));
            return true;
        };
        benchmark::DoNotOptimize(PngDirect::shrinkRows<uchar>(source.width, source.height, 2, &out, 0, out.height, nextRow));
    }
    PixelLanes::allowWide(true);
}
BENCHMARK(ShrinkByTwo)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A 3840x2160 8-bit RGB PNG's inflated rows unfiltered, every row of one filter type: the arg (1
// Sub, 2 Up, 3 Average, 4 Paeth). One form: the filters are SSE2 code every processor runs. The
// bytes are noise, which unfilters as fast as any.
void Unfilter(benchmark::State& state)
{
    constexpr quint32 width = 3840, height = 2160;
    constexpr size_t rowBytes = size_t(width) * 3;
    std::vector<uchar> rows((1 + rowBytes) * height + 8);
    std::mt19937 random(7);
    for (uchar& byte : rows)
        byte = uchar(random());
    for (quint32 y = 0; y < height; ++y)
        rows[y * (1 + rowBytes)] = uchar(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PngDirect::unfilter(rows.data(), height, rowBytes, 3));
}
BENCHMARK(Unfilter)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void HasTransparency(benchmark::State& state)
{
    chooseLanes(state);
    const Picture picture = noisy(2560, 1440, Picture::Depth::eight, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.hasTransparency());
    PixelLanes::allowWide(true);
}
BENCHMARK(HasTransparency)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LookMeasure(benchmark::State& state)
{
    chooseLanes(state);
    const Picture first = noisy(2560, 1440, Picture::Depth::eight, true);
    Picture second = first;
    second.pixels[7] = char(second.pixels[7] ^ 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageQuality::ssim(first, second));
    PixelLanes::allowWide(true);
}
BENCHMARK(LookMeasure)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PremultiplyAndBack(benchmark::State& state)
{
    chooseLanes(state);
    const Picture picture = noisy(2560, 1440, Picture::Depth::eight, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(picture.premultipliedCopy().unpremultipliedCopy());
    PixelLanes::allowWide(true);
}
BENCHMARK(PremultiplyAndBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}
