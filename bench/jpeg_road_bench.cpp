// Where one photograph's time goes on the JPEG road at the default settings: the source decode,
// the transparency scan, the platform encode, jpegli's encode, the look check that decides
// between the two files, the whole road on one thread and on spare cores, and the whole picture
// from its file with the encoders after the decode or following it. Run with TESSARY_BENCH_PHOTO=path to time a real photo instead of the
// generated one.
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/CodecEncoders.h"
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Threads/SpareCores.h"

#include "BenchPhotos.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdlib>
#include <optional>

namespace {

const QByteArray& photo()
{
    static const QByteArray bytes = [] {
        if (const char* path = std::getenv("TESSARY_BENCH_PHOTO")) {
            QFile file(QString::fromLocal8Bit(path));
            if (file.open(QIODevice::ReadOnly))
                return file.readAll();
        }
        return BenchPhotos::largeJpeg();
    }();
    return bytes;
}

const Picture& decoded()
{
    static const Picture picture = *ImageSource::fromData(photo())->decode();
    return picture;
}

JpegEncoder::Options defaults()
{
    JpegEncoder::Options options;
    options.chroma = JpegliCodec::chroma(decoded(), ChromaSubsampling::automatic);
    return options;
}

const QByteArray& platformFile()
{
    static const QByteArray bytes = JpegEncoder::encode(decoded(), defaults(), {});
    return bytes;
}

void SourceDecode(benchmark::State& state)
{
    const auto source = ImageSource::fromData(photo());
    for (auto _ : state)
        benchmark::DoNotOptimize(source->decode());
}
BENCHMARK(SourceDecode)->Unit(benchmark::kMillisecond);

void TransparencyScan(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(decoded().hasTransparency());
}
BENCHMARK(TransparencyScan)->Unit(benchmark::kMillisecond);

void PlatformEncode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegEncoder::encode(decoded(), defaults(), {}));
}
BENCHMARK(PlatformEncode)->Unit(benchmark::kMillisecond);

// The same encode with libjpeg's own writer of the progressive scans (jpeg_finish_compress), which
// walks the coefficients twice a scan: what the encoder's writer is measured against.
void PlatformEncodeLibraryScans(benchmark::State& state)
{
    JpegEncoder::Options options = defaults();
    options.libraryScans = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegEncoder::encode(decoded(), options, {}));
}
BENCHMARK(PlatformEncodeLibraryScans)->Unit(benchmark::kMillisecond);

void JpegliEncode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegliCodec::encode(decoded(), true, defaults().chroma, 0.6));
}
BENCHMARK(JpegliEncode)->Unit(benchmark::kMillisecond);

void LookCheck(benchmark::State& state)
{
    const QByteArray candidate = *JpegliCodec::encode(decoded(), true, defaults().chroma, 0.6);
    for (auto _ : state)
        benchmark::DoNotOptimize(JpegliCodec::looksTheSame(candidate, platformFile(), decoded()));
}
BENCHMARK(LookCheck)->Unit(benchmark::kMillisecond);

// The whole road as the pipeline runs it on a finished picture (both encoders, the splice and the
// look check, web settings): on the calling thread alone (arg 0) and on the cores no other picture
// uses (arg 1), as one picture alone gets them. Wall time is what a user waits for.
void WholeRoad(benchmark::State& state)
{
    CompressionSettings settings;
    settings.format = OutputFormat::jpeg;
    settings.quality = 0.75;
    const auto source = ImageSource::fromData(photo());
    std::optional<SpareCores::PictureWork> working;
    if (state.range(0) == 1)
        working.emplace();
    for (auto _ : state)
        benchmark::DoNotOptimize(Codec::encodePicture(decoded(), settings, {}, *source));
}
BENCHMARK(WholeRoad)->ArgName("spare_cores")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// One picture from its file's bytes to its JPEG file as the command line makes it (web settings),
// on the cores no other picture uses: the encoders started after the decode (arg 0) or on the
// rows as they are decoded (arg 1), the two alternated in one run. Wall time.
void FromTheFile(benchmark::State& state)
{
    CompressionSettings settings;
    settings.format = OutputFormat::jpeg;
    settings.quality = 0.75;
    settings.maxLongEdge = 2560;
    Codec::allowEncodingAsDecoded(state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(Codec::encodeOnce(photo(), settings, CropChoice::centred(), {}, Codec::Stamp{}, 0));
    Codec::allowEncodingAsDecoded(true);
}
BENCHMARK(FromTheFile)->ArgName("as_decoded")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}
