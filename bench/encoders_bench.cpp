// The WebP, AVIF and JPEG XL encoders on one 2048 px photo-like picture at the default settings
// (quality 0.6, effort balanced), and beside them the libraries' own command-line encoders (cwebp,
// avifenc) at equal settings when they are installed (`make bench` installs them). Each row shows
// the time of one encode and the bytes it wrote. The command-line rows include starting the
// process and reading a PNG, so they are an upper bound for the library time they stand for.

#include "BrevixCore/Pipeline/Encoders/AvifEncoding.h"
#include "BrevixCore/Pipeline/Encoders/JXLCodec.h"
#include "BrevixCore/Pipeline/Encoders/WebPEncoding.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

const CompressionSettings kDefaults;

// Smooth light with a few hard edges and sensor-like noise: compresses like a photograph, not like
// a flat test card.
const Picture& photo()
{
    static const Picture picture = [] {
        const int width = 2048, height = 1536;
        Picture p = *Picture::allocate(width, height, Picture::Depth::eight);
        std::mt19937 random(7);
        std::normal_distribution<double> noise(0.0, 4.0);
        for (int y = 0; y < height; ++y) {
            uchar* row = p.row(y);
            for (int x = 0; x < width; ++x, row += 4) {
                const double sky = 180 - 90.0 * y / height;
                const double hill = y > height * 0.55 + 80 * std::sin(x * 0.004) ? 1 : 0;
                const double texture = 18 * std::sin(x * 0.05 + y * 0.03) * std::cos(y * 0.021);
                const double base[3] = { hill ? 70 + texture : sky * 0.6, hill ? 110 + texture : sky * 0.8, hill ? 50 : sky + 40 };
                for (int c = 0; c < 3; ++c)
                    row[c] = uchar(std::clamp(base[c] + noise(random), 0.0, 255.0));
                row[3] = 255;
            }
        }
        return p;
    }();
    return picture;
}

void report(benchmark::State& state, qint64 bytes)
{
    state.counters["bytes"] = benchmark::Counter(double(bytes));
}

void webp(benchmark::State& state)
{
    photo(); // made once, outside the timing
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto out = WebPEncoding::encodeWebP(photo(), std::nullopt, kDefaults.quality);
        bytes = out.ok() ? out.value().size() : 0;
    }
    report(state, bytes);
}

void avif(benchmark::State& state)
{
    photo(); // made once, outside the timing
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto out = AvifEncoding::encodeAVIF(photo(), AvifEncoding::speed(kDefaults.effort), kDefaults.quality);
        bytes = out.ok() ? out.value().size() : 0;
    }
    report(state, bytes);
}

void jxl(benchmark::State& state)
{
    photo(); // made once, outside the timing
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto out = JXLCodec::encodeAtQuality(photo(), JXLCodec::effortLevel(kDefaults.effort), std::nullopt, 0, true,
            kDefaults.quality);
        bytes = out ? out->size() : 0;
    }
    report(state, bytes);
}

// Runs a command-line encoder on the picture written once as PNG; skipped when it is not installed.
void commandLine(benchmark::State& state, const QString& tool, const QStringList& options)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        state.SkipWithError((tool + " is not installed (make bench installs it)").toUtf8().constData());
        return;
    }
    static QTemporaryDir dir;
    const QString input = dir.filePath("photo.png");
    if (!QFile::exists(input) && !photo().toQImage().save(input)) {
        state.SkipWithError("could not write the input picture");
        return;
    }
    const QString output = dir.filePath("out-" + tool);
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile::remove(output);
        QProcess process;
        process.start(program, options + (tool == "cwebp" ? QStringList { input, "-o", output } : QStringList { input, output }));
        process.waitForFinished(-1);
        if (process.exitCode() != 0) {
            state.SkipWithError((tool + " failed: " + process.readAllStandardError()).toUtf8().constData());
            return;
        }
        bytes = QFileInfo(output).size();
    }
    report(state, bytes);
}

void cwebp(benchmark::State& state)
{
    // The library call's defaults: lossy, method 4, no preset, one thread.
    commandLine(state, "cwebp", { "-quiet", "-q", QString::number(kDefaults.quality * 100), "-m", "4" });
}

void avifenc(benchmark::State& state)
{
    const QString q = QString::number(AvifEncoding::quantizer(kDefaults.quality));
    commandLine(state, "avifenc",
        { "-j", "1", "-c", "aom", "-s", QString::number(AvifEncoding::speed(kDefaults.effort)), "-y", "420", "-r", "limited",
            "--min", q, "--max", q, "--minalpha", q, "--maxalpha", q });
}

}

BENCHMARK(webp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(cwebp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(avif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(avifenc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(jxl)->Unit(benchmark::kMillisecond)->UseRealTime();
