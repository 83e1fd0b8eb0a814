// A whole batch through the compression engine at the default settings: once with one picture at a
// time and once with the automatic pool. Prints pictures per second, the speed-up, and the peak
// resident memory against the engine's own memory budget.
//
// The batch is 16 generated photographs of 12 to 15 megapixels, or the pictures of the folder
// named by TESSARY_BENCH_FOLDER.

#include "BrevixCore/Engine/CompressionEngine.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "engine_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Smooth gradients with fine noise: compresses like a photograph, not like a flat test card.
QImage photograph(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(24u)) - 12;
            const int r = int(127 + 100 * std::sin(x * 0.002 + seed)) + noise;
            const int g = int(127 + 100 * std::cos(y * 0.003)) + noise;
            const int b = (x ^ y) % 256 / 2 + 64 + noise;
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

QStringList batch(QTemporaryDir& scratch)
{
    const QByteArray folder = qgetenv("TESSARY_BENCH_FOLDER");
    if (!folder.isEmpty()) {
        QStringList files;
        for (const QFileInfo& info : QDir(QString::fromLocal8Bit(folder)).entryInfoList(QDir::Files, QDir::Name))
            files.append(info.absoluteFilePath());
        return files;
    }
    QStringList files;
    for (int i = 0; i < 16; ++i) {
        const int width = 4000 + 32 * i; // 4000 × 3000 (12 MP) up to 4480 × 3360 (15 MP)
        const QString path = scratch.filePath(QStringLiteral("photo-%1.jpg").arg(i));
        photograph(width, width * 3 / 4, quint32(i)).save(path, "JPEG", 92);
        files.append(path);
    }
    return files;
}

qint64 peakResidentBytes()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

struct Run
{
    double seconds = 0;
    int ready = 0;
    int peakRunning = 0;
    qint64 budget = 0;
};

Run runBatch(const QStringList& files, std::optional<int> pool)
{
    CompressionEngine::Options options;
    options.poolSize = pool;
    CompressionEngine engine(CompressionSettings(), options);
    QElapsedTimer timer;
    timer.start();
    engine.add(files).waitForFinished();
    engine.waitUntilIdle().waitForFinished();
    Run run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    const BatchSnapshot snapshot = engine.snapshot().result();
    run.ready = snapshot.readyCount();
    run.peakRunning = engine.peakRunning().result();
    run.budget = engine.memoryBudget().result();
    return run;
}

void WholeBatch(benchmark::State& state)
{
    application();
    QTemporaryDir scratch;
    const QStringList files = batch(scratch);
    for (auto _ : state) {
        const Run single = runBatch(files, 1);
        const qint64 peakSingle = peakResidentBytes();
        const Run automatic = runBatch(files, std::nullopt);
        const qint64 peakAll = peakResidentBytes();
        const double mib = 1024.0 * 1024.0;
        std::printf("engine batch: %lld pictures\n", static_cast<long long>(files.size()));
        std::printf("  pool 1:    %.2f pictures/s (%d ready, %.1f s), peak RSS %.0f MiB\n",
                    files.size() / single.seconds, single.ready, single.seconds, peakSingle / mib);
        std::printf("  automatic: %.2f pictures/s (%d ready, %.1f s, %d at once), peak RSS %.0f MiB\n",
                    files.size() / automatic.seconds, automatic.ready, automatic.seconds, automatic.peakRunning,
                    peakAll / mib);
        std::printf("  speed-up %.2fx; memory budget %.0f MiB; peak RSS is %.0f%% of it\n",
                    single.seconds / automatic.seconds, automatic.budget / mib, 100.0 * peakAll / automatic.budget);
        state.counters["pictures_per_s_pool1"] = files.size() / single.seconds;
        state.counters["pictures_per_s_auto"] = files.size() / automatic.seconds;
        state.counters["speedup"] = single.seconds / automatic.seconds;
        state.counters["peak_rss_MiB"] = peakAll / mib;
        state.counters["budget_MiB"] = automatic.budget / mib;
    }
}

BENCHMARK(WholeBatch)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
