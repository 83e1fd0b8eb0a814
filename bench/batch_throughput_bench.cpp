// A batch of large photographs and wallpapers to the "web" preset (JPEG, quality 75, at most
// 2560 px), three ways side by side in one run, each in processes of its own:
// - the engine: the files added to a CompressionEngine with its automatic pool and budget, then
//   saved into a folder;
// - the command line: `tessary compress --preset web` over the same files;
// - `vips thumbnail` (libvips-tools), one process a picture, as many at once as the machine has
//   cores, each on one thread (VIPS_CONCURRENCY=1).
// Each side prints its wall time, its processor time (user and system, every process), the busy
// cores that gives (processor time / wall time) and its peak resident memory (for vips the highest
// sum over the processes alive together, sampled).
//
// On a shared machine wall times move with the other load: compare the sides of one run, and
// read processor time and busy cores beside them.
//
// The batch: the files of TESSARY_BENCH_FOLDER, or 28 generated pictures (TESSARY_BENCH_PICTURES
// sets another count) from 2.5 to 15 megapixels, alternately a JPEG photograph and a smoother PNG
// wallpaper. An empty or new TESSARY_BENCH_FOLDER receives the generated pictures and keeps them.
// TESSARY_BENCH_ONLY=engine, cli or vips runs one side alone (for a profiler), =adding only adds
// the files to the engine, without compressing them;
// TESSARY_BENCH_ROUNDS=N runs the sides N times, interleaved.

#include "BenchBatch.h"
#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/Engine/MachineResources.h"
#include "BrevixCore/Input/ShortcutRun.h"
#include "Platform/Process/PictureMemory.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

using namespace BenchBatch;

constexpr const char* engineSideArgument = "--engine-side";
constexpr int longEdge = 2560;
constexpr int vipsQuality = 75;

// --- the engine's side, run in a process of its own -------------------------------------------

int engineSide(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString destination = QString::fromLocal8Bit(argv[2]);
    QStringList files;
    for (int i = 3; i < argc; ++i)
        files.append(QString::fromLocal8Bit(argv[i]));
    CompressionEngine engine(*ShortcutRun::presetSettings(QStringLiteral("web")));
    // TESSARY_BENCH_ONLY=adding: only the reading of the drop, with no picture compressed.
    const bool addingOnly = qEnvironmentVariable("TESSARY_BENCH_ONLY") == QLatin1String("adding");
    if (addingOnly)
        engine.setCompressesOnDrop(false).waitForFinished();
    QElapsedTimer timer;
    timer.start();
    engine.add(files).waitForFinished();
    const double adding = timer.nsecsElapsed() / 1e9;
    if (addingOnly) {
        std::printf("  engine: adding %lld files alone took %.2f s\n", static_cast<long long>(files.size()), adding);
        return 0;
    }
    engine.waitUntilIdle().waitForFinished();
    const SaveOutcome saved = engine.save(destination, false).result();
    const BatchSnapshot snapshot = engine.snapshot().result();
    std::printf("  engine: pool %d, %d at most at once, memory budget %.0f MiB, %d of %lld ready, "
                "add() returned after %.2f s, %lld save failures\n",
                engine.poolSize().result(), engine.peakRunning().result(),
                engine.memoryBudget().result() / (1024.0 * 1024.0), snapshot.readyCount() + snapshot.savedCount(),
                static_cast<long long>(files.size()), adding, static_cast<long long>(saved.failures.size()));
    std::fflush(stdout);
    return 0;
}

// --- the report ---------------------------------------------------------------------------------

int filesIn(const QString& folder)
{
    return int(QDir(folder).entryList(QDir::Files).size());
}

void printRow(const char* name, const Measure& m, int outputs)
{
    const double mib = 1024.0 * 1024.0;
    std::printf("  %-14s %8.2f s %10.1f s %9.2f %10.0f MiB %6d%s\n", name, m.wall, m.processor, m.busyCores(),
                m.peakBytes / mib, outputs, m.failures ? "  (a process failed)" : "");
}

// The goals, read off one round with all three sides: busy cores against the pool, the engine
// against vips, the command line against the engine, and peak memory against the budget.
void printTargets(const Measure* engine, const Measure* cli, const Measure* vips)
{
    if (!engine || !cli || !vips)
        return;
    const int pool = MachineResources::automaticPoolSize(MachineResources::activeProcessors());
    const double budget = double(MachineResources::automaticMemoryBudget());
    std::printf("  goals: engine busy cores %.2f of pool %d (goal %.1f); engine / vips wall %.2f (goal <= 1); "
                "command line / engine wall %.2f (goal <= 1.1); engine peak %.0f%% of its budget\n",
                engine->busyCores(), pool, 0.8 * pool, engine->wall / vips->wall, cli->wall / engine->wall,
                100.0 * engine->peakBytes / budget);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == engineSideArgument) {
        // The engine runs as it runs in the application: with its big buffers on huge pages.
        PictureMemory::restartWithHugePages(argv);
        return engineSide(argc, argv);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QStringList files = batch(scratch);
    const int cores = QThread::idealThreadCount();
    const std::string self = text(QCoreApplication::applicationFilePath());
    const std::string tessary = TESSARY_EXECUTABLE;
    const std::string vips = text(QStandardPaths::findExecutable(QStringLiteral("vips")));
    const QString only = qEnvironmentVariable("TESSARY_BENCH_ONLY");
    const int rounds = std::max(1, qEnvironmentVariableIntValue("TESSARY_BENCH_ROUNDS"));

    qint64 sourceBytes = 0;
    for (const QString& file : files)
        sourceBytes += QFileInfo(file).size();
    std::printf("batch: %lld pictures, %.0f MiB, to JPEG quality %d at most %d px; %d cores\n",
                static_cast<long long>(files.size()), sourceBytes / (1024.0 * 1024.0), vipsQuality, longEdge, cores);
    if (vips.empty())
        std::printf("vips is not installed (libvips-tools; `make bench` installs it): its side is skipped\n");

    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d of %d\n", round + 1, rounds);
        std::fflush(stdout);
        struct Row
        {
            const char* name;
            Measure measure;
            int outputs;
        };
        std::vector<Row> rows;
        if (only.isEmpty() || only == QLatin1String("engine") || only == QLatin1String("adding")) {
            QTemporaryDir out;
            std::vector<std::string> command{self, engineSideArgument, text(out.path())};
            for (const QString& file : files)
                command.push_back(text(file));
            const Measure m = runSide({command}, 1);
            rows.push_back({"engine", m, filesIn(out.path())});
        }
        if (only.isEmpty() || only == QLatin1String("cli")) {
            QTemporaryDir out;
            std::vector<std::string> command{tessary, "compress", "--preset", "web", "--quiet", "--output-dir",
                                             text(out.path())};
            for (const QString& file : files)
                command.push_back(text(file));
            // Exit status 1 only says that some file could not be read.
            const Measure m = runSide({command}, 1, {}, 1);
            rows.push_back({"command line", m, filesIn(out.path())});
        }
        if (!vips.empty() && (only.isEmpty() || only == QLatin1String("vips"))) {
            QTemporaryDir out;
            std::vector<std::vector<std::string>> commands;
            for (const QString& file : files) {
                const QString target = QDir(out.path()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".jpg"));
                commands.push_back({vips, "thumbnail", text(file),
                                    text(target + QStringLiteral("[Q=%1,strip]").arg(vipsQuality)),
                                    std::to_string(longEdge), "--size", "down"});
            }
            const Measure m = runSide(commands, cores, {"VIPS_CONCURRENCY=1"});
            rows.push_back({"vips thumbnail", m, filesIn(out.path())});
        }
        std::printf("  %-14s %10s %12s %9s %14s %6s\n", "side", "wall", "processor", "busy", "peak memory", "files");
        for (const Row& row : rows)
            printRow(row.name, row.measure, row.outputs);
        printTargets(rows.size() == 3 ? &rows[0].measure : nullptr, rows.size() == 3 ? &rows[1].measure : nullptr,
                     rows.size() == 3 ? &rows[2].measure : nullptr);
        std::fflush(stdout);
    }
    return 0;
}
