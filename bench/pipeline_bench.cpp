// The whole single-picture run "5120x2880 JPEG -> JPEG at 2048 px, quality 0.6" on one thread,
// against `vips thumbnail` doing the same on one thread (VIPS_CONCURRENCY=1), when the vips tool
// is installed. Both figures and their ratio are printed; the goal is a ratio of at most 1.
#include "BrevixCore/Pipeline/Codec.h"

#include "BenchPhotos.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = BenchPhotos::kLargeWidth;
constexpr int kHeight = BenchPhotos::kLargeHeight;
constexpr int kLongEdge = 2048;
constexpr double kQuality = 0.6;


CompressionSettings benchSettings()
{
    CompressionSettings s;
    s.format = OutputFormat::jpeg;
    s.quality = kQuality;
    s.maxLongEdge = kLongEdge;
    return s;
}

qint64 runPipeline()
{
    const auto result = Codec::encode(BenchPhotos::largeJpeg(), benchSettings(), CropChoice::centred(), {}, {}, 0);
    return result ? result.value().data.size() : -1;
}

void BM_PipelineJpegTo2048(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runPipeline());
    state.counters["bytes"] = double(runPipeline());
}
BENCHMARK(BM_PipelineJpegTo2048)->Unit(benchmark::kMillisecond)->UseRealTime();

// Best of three wall-clock runs of each, so that a stray hiccup on a busy machine counts less.
void BM_PipelineAgainstVipsThumbnail(benchmark::State& state)
{
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty()) {
        state.SkipWithError("vips is not installed (libvips-tools); `make bench` installs it");
        return;
    }
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.jpg"));
    QFile file(in);
    file.open(QIODevice::WriteOnly);
    file.write(BenchPhotos::largeJpeg());
    file.close();
    // The platform quality our JPEG encoder is given for the setting, on libjpeg's scale.
    const int q = int(std::lround(Codec::imageIOQuality(kQuality) * 100));
    const QString out = dir.filePath(QStringLiteral("out.jpg")) + QStringLiteral("[Q=%1,optimize_coding,interlace,strip]").arg(q);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));

    double ours = 1e300;
    double theirs = 1e300;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(runPipeline());
            ours = std::min(ours, timer.nsecsElapsed() / 1e6);

            QProcess process;
            process.setProcessEnvironment(env);
            timer.restart();
            process.start(vips, { QStringLiteral("thumbnail"), in, out, QString::number(kLongEdge) });
            process.waitForFinished(-1);
            theirs = std::min(theirs, timer.nsecsElapsed() / 1e6);
        }
    }
    state.counters["pipeline_ms"] = ours;
    state.counters["vips_ms"] = theirs;
    state.counters["ratio"] = ours / theirs;
    std::printf("pipeline %.1f ms, vips thumbnail %.1f ms (one thread each), ratio %.2f\n", ours, theirs, ours / theirs);
}
BENCHMARK(BM_PipelineAgainstVipsThumbnail)->Iterations(1)->Unit(benchmark::kMillisecond);

}
