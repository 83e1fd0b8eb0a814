// Decoding a 3840x2160 wallpaper PNG (8-bit RGB, as the batch benches write them) and a 16-bit RGBA
// one: the PNG decoder as the pipeline calls it (its direct road, libdeflate and our own row
// filters) against libpng alone, at full size and averaged down by 2 (to a 1920 long edge).
// TESSARY_BENCH_PNG names a file of your own to decode instead of the 16-bit one.
#include "Platform/ImageIO/Decoders/PngDirect.h"

#include "BenchMain.h"
#include "BenchPhotos.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>

namespace {

QByteArray wallpaper(bool sixteenBitAlpha)
{
    QImage image = BenchPhotos::photograph(3840, 2160, 7, 3);
    if (sixteenBitAlpha)
        image = image.convertToFormat(QImage::Format_RGBA64);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray given()
{
    QFile file(qEnvironmentVariable("TESSARY_BENCH_PNG"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray& file(bool sixteenBitAlphaOrGiven)
{
    static const QByteArray eight = wallpaper(false);
    static const QByteArray sixteen = qEnvironmentVariableIsSet("TESSARY_BENCH_PNG") ? given() : wallpaper(true);
    return sixteenBitAlphaOrGiven ? sixteen : eight;
}

// Arguments: which road (0 the decoder as used, 1 libpng alone), 16-bit RGBA (or the given file)
// or not, the long edge asked for (0 full size).
void DecodePng(benchmark::State& state)
{
    const QByteArray& bytes = file(state.range(1) != 0);
    const auto info = Decoders::probePng(bytes);
    const auto decode = state.range(0) == 0 ? Decoders::decodePng : Decoders::decodePngThroughLibpng;
    if (!info || !decode(bytes, *info, 0)) {
        state.SkipWithError("the wallpaper does not decode");
        return;
    }
    for (auto _ : state) {
        auto picture = decode(bytes, *info, int(state.range(2)));
        benchmark::DoNotOptimize(picture->pixels.data());
    }
    state.SetLabel(state.range(0) == 0 ? "direct" : "libpng");
}
BENCHMARK(DecodePng)->ArgsProduct({ { 0, 1 }, { 0, 1 }, { 0, 1920 } })->Unit(benchmark::kMillisecond)->MinTime(1);

}

// With the application's memory set-up, as imageio_bench.
int main(int argc, char** argv)
{
    BenchMain::useApplicationMemory(argv);
    PictureMemory::keepFreedBuffers();
    return BenchMain::run(argc, argv);
}
