// A whole batch through the compression engine at the default settings: once with one picture at a
// time and once with the automatic pool. Prints pictures per second, the speed-up, and the peak
// resident memory against the engine's own memory budget.
//
// The batch is generated photographs of 12 to 15 megapixels, four per thread of the automatic
// pool (TESSARY_BENCH_PICTURES sets another count), or the pictures of the folder named by
// TESSARY_BENCH_FOLDER. A batch of whole waves matters: 16 pictures on a pool of 7 run in three
// waves, the last with 2 pictures, so even a perfectly parallel engine would be only 16 / 3 = 5.3
// times faster; the bench prints that ceiling beside the measured speed-up.
//
// On a busy machine wall-clock speed-ups mean little, so each run also reports the processor time
// it used (all threads) and the parallelism it reached (processor time / wall time). Processor
// time that grows with the pool shows contention inside the process; parallelism far below the
// pool with unchanged processor time shows the machine's other load.
//
// TESSARY_BENCH_ONLY=single or =automatic runs one side alone (for a profiler). An empty or new
// TESSARY_BENCH_FOLDER receives the generated photographs and keeps them for later runs.
// TESSARY_LARGE_PAGES=0 measures without huge pages for the big buffers.

#include "BenchPhotos.h"
#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/Engine/MachineResources.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <sys/resource.h>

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

QStringList batch(QTemporaryDir& scratch)
{
    // A folder that holds no files yet receives the generated photographs and keeps them, so that
    // repeated runs skip the slow generation.
    const QByteArray folder = qgetenv("TESSARY_BENCH_FOLDER");
    QDir destination(scratch.path());
    if (!folder.isEmpty()) {
        destination = QDir(QString::fromLocal8Bit(folder));
        QStringList files;
        for (const QFileInfo& info : destination.entryInfoList(QDir::Files, QDir::Name))
            files.append(info.absoluteFilePath());
        if (!files.isEmpty())
            return files;
        destination.mkpath(QStringLiteral("."));
    }
    const int pool = MachineResources::automaticPoolSize(MachineResources::activeProcessors());
    const int count = qEnvironmentVariableIntValue("TESSARY_BENCH_PICTURES") > 0
        ? qEnvironmentVariableIntValue("TESSARY_BENCH_PICTURES") : 4 * pool;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const int width = 4000 + 32 * (i % 16); // 4000 × 3000 (12 MP) up to 4480 × 3360 (15 MP)
        const QString path = destination.filePath(QStringLiteral("photo-%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        BenchPhotos::photograph(width, width * 3 / 4, quint32(i)).save(path, "JPEG", 92);
        files.append(path);
    }
    return files;
}

double processorSeconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
    double processor = 0;
    double adding = 0; // seconds until add() returned; the batch already runs meanwhile
    int ready = 0;
    int pool = 0;
    int peakRunning = 0;
    qint64 budget = 0;
};

Run runBatch(const QStringList& files, std::optional<int> pool)
{
    CompressionEngine::Options options;
    options.poolSize = pool;
    CompressionEngine engine(CompressionSettings(), options);
    QElapsedTimer timer;
    const double processorBefore = processorSeconds();
    timer.start();
    engine.add(files).waitForFinished();
    const double adding = timer.nsecsElapsed() / 1e9;
    engine.waitUntilIdle().waitForFinished();
    Run run;
    run.adding = adding;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.processor = processorSeconds() - processorBefore;
    run.pool = engine.poolSize().result();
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
        const QByteArray only = qgetenv("TESSARY_BENCH_ONLY");
        const Run single = only == "automatic" ? Run{} : runBatch(files, 1);
        const qint64 peakSingle = peakResidentBytes();
        const Run automatic = only == "single" ? Run{} : runBatch(files, std::nullopt);
        if (!only.isEmpty()) {
            const Run& run = only == "single" ? single : automatic;
            std::printf("engine batch, %s only: %.2f pictures/s, %.1f s (adding %.2f s), processor %.1f s\n",
                        only.constData(), files.size() / run.seconds, run.seconds, run.adding, run.processor);
            continue;
        }
        const qint64 peakAll = peakResidentBytes();
        const double mib = 1024.0 * 1024.0;
        std::printf("engine batch: %lld pictures\n", static_cast<long long>(files.size()));
        std::printf("  pool 1:    %.2f pictures/s (%d ready, %.1f s), peak RSS %.0f MiB\n",
                    files.size() / single.seconds, single.ready, single.seconds, peakSingle / mib);
        std::printf("  automatic: %.2f pictures/s (%d ready, %.1f s, %d at once), peak RSS %.0f MiB\n",
                    files.size() / automatic.seconds, automatic.ready, automatic.seconds, automatic.peakRunning,
                    peakAll / mib);
        const int waves = int((files.size() + automatic.pool - 1) / automatic.pool);
        std::printf("  processor time: pool 1 %.1f s (parallelism %.2f), automatic %.1f s (parallelism %.2f, pool %d)\n",
                    single.processor, single.processor / single.seconds, automatic.processor,
                    automatic.processor / automatic.seconds, automatic.pool);
        std::printf("  speed-up %.2fx (at most %.2fx for %lld pictures in %d waves of %d); memory budget %.0f MiB; "
                    "peak RSS is %.0f%% of it\n",
                    single.seconds / automatic.seconds, double(files.size()) / waves, static_cast<long long>(files.size()),
                    waves, automatic.pool, automatic.budget / mib, 100.0 * peakAll / automatic.budget);
        state.counters["pictures_per_s_pool1"] = files.size() / single.seconds;
        state.counters["pictures_per_s_auto"] = files.size() / automatic.seconds;
        state.counters["speedup"] = single.seconds / automatic.seconds;
        state.counters["processor_s_pool1"] = single.processor;
        state.counters["processor_s_auto"] = automatic.processor;
        state.counters["peak_rss_MiB"] = peakAll / mib;
        state.counters["budget_MiB"] = automatic.budget / mib;
    }
}

BENCHMARK(WholeBatch)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The engine runs here as it runs in the application: with its big buffers on huge pages
// (TESSARY_LARGE_PAGES=0 measures without them).
int main(int argc, char** argv)
{
    const bool hugePages = BenchMain::useApplicationMemory(argv);
    std::printf("huge pages for big buffers: %s\n", hugePages ? "yes" : "no");
    return BenchMain::run(argc, argv);
}
