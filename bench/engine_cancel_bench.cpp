// How soon a stopped batch stops working, inside one process and without a window: the stall
// bench's photographs (1 to 4 megapixels, JPEG) go to the engine at the web preset's settings,
// the batch is stopped TESSARY_CANCEL_MS after the hand-over (3200 by default), and two times are
// printed from the stop: until every running job has ended (the engine is idle again), and until
// the process's CPU use fell for good (its CPU time read every 5 ms; the end of the last 20 ms
// that used more than 1.5 cores, the stall bench's rule at a finer step). Each round is a new
// engine; TESSARY_BENCH_ROUNDS sets how many (5 by default).
//
// The photographs are those the stall bench keeps in the temporary folder (tessary-stall-photos;
// run it once first), or the files of TESSARY_BENCH_FOLDER. Its source builds against the
// engine's public interface alone, so the same file can time another build's engine.

#include "BrevixCore/Engine/CompressionEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

double processorSeconds()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QStringList photographs()
{
    const QString folder = qEnvironmentVariableIsEmpty("TESSARY_BENCH_FOLDER")
        ? QDir::temp().filePath(QStringLiteral("tessary-stall-photos"))
        : qEnvironmentVariable("TESSARY_BENCH_FOLDER");
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        files.append(info.absoluteFilePath());
    return files;
}

struct Round
{
    double toIdle = 0;     // ms from the stop until no job runs
    double cpuStopped = 0; // ms from the stop until the CPU use fell for good
    int readyAtStop = 0;
};

Round runRound(const QStringList& files, int cancelMs)
{
    CompressionSettings web;
    web.format = OutputFormat::jpeg;
    web.quality = 0.75;
    web.maxLongEdge = 2560;
    CompressionEngine engine(web);
    QElapsedTimer clock;
    clock.start();
    QFuture<QStringList> adding = engine.add(files);
    QThread::msleep(cancelMs);

    std::vector<std::pair<double, double>> samples; // ms since the stop, CPU seconds
    std::atomic<bool> sampling{true};
    const double stopAt = clock.nsecsElapsed() / 1e6;
    QThread* sampler = QThread::create([&] {
        while (sampling.load() || clock.nsecsElapsed() / 1e6 - stopAt < 1000) {
            samples.emplace_back(clock.nsecsElapsed() / 1e6 - stopAt, processorSeconds());
            QThread::usleep(5000);
        }
    });
    sampler->start();
    engine.stop().waitForFinished();
    engine.waitUntilIdle().waitForFinished();
    Round round;
    round.toIdle = clock.nsecsElapsed() / 1e6 - stopAt;
    sampling = false;
    sampler->wait();
    delete sampler;
    adding.waitForFinished();
    round.readyAtStop = engine.snapshot().result().readyCount();
    for (size_t i = 0, j = 0; j < samples.size(); ++j) {
        while (i + 1 < j && samples[j].first - samples[i + 1].first >= 20)
            ++i;
        const double span = samples[j].first - samples[i].first;
        if (span >= 20 && (samples[j].second - samples[i].second) * 1000 / span > 1.5)
            round.cpuStopped = samples[j].first;
    }
    return round;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList files = photographs();
    if (files.isEmpty()) {
        std::printf("engine_cancel_bench: no photographs (run window_stall_bench once, or set TESSARY_BENCH_FOLDER)\n");
        return 0;
    }
    const int cancelMs = qEnvironmentVariableIsEmpty("TESSARY_CANCEL_MS") ? 3200 : qEnvironmentVariableIntValue("TESSARY_CANCEL_MS");
    const int rounds = std::max(1, qEnvironmentVariableIsEmpty("TESSARY_BENCH_ROUNDS") ? 5 : qEnvironmentVariableIntValue("TESSARY_BENCH_ROUNDS"));
    QFile loadFile(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadFile.open(QIODevice::ReadOnly) ? loadFile.readAll().trimmed() : QByteArray();
    std::printf("engine_cancel_bench: %lld photographs, stop %d ms after the hand-over, load %s\n",
                static_cast<long long>(files.size()), cancelMs, load.constData());
    std::vector<double> idle, cpu;
    for (int r = 0; r < rounds; ++r) {
        const Round round = runRound(files, cancelMs);
        idle.push_back(round.toIdle);
        cpu.push_back(round.cpuStopped);
        std::printf("  round %d: every job ended %.0f ms after the stop, CPU under 1.5 cores %.0f ms after it (%d ready at the stop)\n",
                    r + 1, round.toIdle, round.cpuStopped, round.readyAtStop);
        std::fflush(stdout);
    }
    std::sort(idle.begin(), idle.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("median: every job ended %.0f ms, CPU fell %.0f ms after the stop; worst %.0f / %.0f ms\n",
                idle[idle.size() / 2], cpu[cpu.size() / 2], idle.back(), cpu.back());
    return 0;
}
