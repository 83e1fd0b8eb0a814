// The whole single-picture run "5120x2880 JPEG -> JPEG at 2048 px, quality 0.6" on one thread,
// against `vips thumbnail` doing the same on one thread (VIPS_CONCURRENCY=1), when the vips tool
// is installed. Both figures and their ratio are printed; the goal is a ratio of at most 1.
#include "BrevixCore/Pipeline/Codec.h"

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

constexpr int kWidth = 5120;
constexpr int kHeight = 2880;
constexpr int kLongEdge = 2048;
constexpr double kQuality = 0.6;

// A photo-like picture: smooth gradients with fine noise, written at libjpeg quality 90.
const QByteArray& sourceJpeg()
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
        std::free(buffer);
        return out;
    }();
    return bytes;
}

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
    const auto result = Codec::encode(sourceJpeg(), benchSettings(), CropChoice::centred(), {}, {}, 0);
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
    file.write(sourceJpeg());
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
