// `tessary compress --preset web` against `vips thumbnail FILE OUT.jpg[Q=75,optimize_coding,strip]
// 2560 --size down` (libvips-tools), three ways, each side in processes of its own:
// - one picture at a time, for every picture of the batch: what a user who drops one photo waits
//   for (vips with its own threads, as it runs by default);
// - the whole batch on every core: one tessary process for all files against one vips process a
//   picture, as many at once as the machine has cores, each on one thread (VIPS_CONCURRENCY=1);
// - the whole batch on one core: both sides bound to the bench's first processor, vips one picture
//   after the other.
// Each pair of runs is made side by side, one after the other (ours, theirs, ours, theirs, ...),
// and the best of each is kept, so that the other load of a shared machine weighs on both alike.
// Every line prints the times, their ratio (ours / theirs) and both sides' bytes; the summary gives
// the median and the highest single-picture ratio and the busy cores of the batch.
//
// The batch: the files of TESSARY_BENCH_FOLDER, or the generated one of batch_throughput_bench
// (TESSARY_BENCH_PICTURES sets its count). TESSARY_BENCH_ROUNDS=N runs each pair N times (2 by
// default); TESSARY_BENCH_EXECUTABLE times another tessary build instead of this one's.

#include "BenchBatch.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QStandardPaths>

#include <sched.h>

namespace {

using namespace BenchBatch;

constexpr int longEdge = 2560;

struct Pair
{
    Measure ours;
    Measure theirs;
    qint64 ourBytes = 0;
    qint64 theirBytes = 0;

    double ratio() const { return theirs.wall > 0 ? ours.wall / theirs.wall : 0; }
};

qint64 bytesIn(const QString& folder)
{
    qint64 sum = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        sum += info.size();
    return sum;
}

void keepBest(Measure& best, const Measure& run)
{
    if (best.wall <= 0 || run.wall < best.wall)
        best = run;
}

struct Sides
{
    std::string tessary;
    std::string vips;

    std::vector<std::string> ours(const QStringList& files, const QString& out) const
    {
        std::vector<std::string> command{tessary, "compress", "--preset", "web", "--quiet", "--output-dir", text(out)};
        for (const QString& file : files)
            command.push_back(text(file));
        return command;
    }

    std::vector<std::vector<std::string>> theirs(const QStringList& files, const QString& out) const
    {
        std::vector<std::vector<std::string>> commands;
        for (const QString& file : files) {
            const QString target = QDir(out).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".jpg"));
            commands.push_back({vips, "thumbnail", text(file), text(target + QStringLiteral("[Q=75,optimize_coding,strip]")),
                                std::to_string(longEdge), "--size", "down"});
        }
        return commands;
    }

    // vipsAtOnce processes of vips together; vipsEnvironment for each of them.
    Pair run(const QStringList& files, int rounds, int vipsAtOnce, const std::vector<std::string>& vipsEnvironment) const
    {
        Pair pair;
        for (int round = 0; round < rounds; ++round) {
            QTemporaryDir ourOut, theirOut;
            // Exit status 1 only says that some file could not be read.
            keepBest(pair.ours, runSide({ours(files, ourOut.path())}, 1, {}, 1, true));
            pair.ourBytes = bytesIn(ourOut.path());
            keepBest(pair.theirs, runSide(theirs(files, theirOut.path()), vipsAtOnce, vipsEnvironment, 0, true));
            pair.theirBytes = bytesIn(theirOut.path());
        }
        return pair;
    }
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("unknown");
}

void printPair(const char* name, const Pair& p)
{
    std::printf("  %-34s %7.3f s %7.3f s %6.2f %9lld %9lld  busy %5.2f / %5.2f\n", name, p.ours.wall, p.theirs.wall,
                p.ratio(), static_cast<long long>(p.ourBytes), static_cast<long long>(p.theirBytes),
                p.ours.busyCores(), p.theirs.busyCores());
    std::fflush(stdout);
}

void printHeading(const char* what)
{
    std::printf("%s (load average %s)\n  %-34s %9s %9s %6s %9s %9s\n", what, qPrintable(loadAverage()), "picture",
                "tessary", "vips", "ratio", "bytes", "vips bytes");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir scratch;
    const QStringList files = batch(scratch);
    Sides sides;
    const QString other = qEnvironmentVariable("TESSARY_BENCH_EXECUTABLE");
    sides.tessary = other.isEmpty() ? std::string(TESSARY_EXECUTABLE) : text(other);
    sides.vips = text(QStandardPaths::findExecutable(QStringLiteral("vips")));
    if (sides.vips.empty()) {
        std::printf("vips is not installed (libvips-tools; `make bench` installs it): nothing to compare\n");
        return 0;
    }
    const int rounds = qEnvironmentVariableIntValue("TESSARY_BENCH_ROUNDS") > 0
        ? qEnvironmentVariableIntValue("TESSARY_BENCH_ROUNDS") : 2;
    const int cores = QThread::idealThreadCount();
    std::printf("%lld pictures to JPEG at most %d px; %d cores; %s\n", static_cast<long long>(files.size()), longEdge,
                cores, sides.tessary.c_str());

    printHeading("one picture at a time");
    std::vector<double> ratios;
    for (const QString& file : files) {
        const Pair pair = sides.run({file}, rounds, 1, {});
        const QSize size = QImageReader(file).size();
        const QString name = QStringLiteral("%1 %2x%3").arg(QFileInfo(file).fileName()).arg(size.width()).arg(size.height());
        printPair(qPrintable(name.left(34)), pair);
        ratios.push_back(pair.ratio());
    }
    std::printf("  single pictures: median ratio %.2f, highest %.2f\n",
                median(ratios), ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end()));

    printHeading("the batch on every core");
    printPair("all pictures", sides.run(files, rounds, cores, {"VIPS_CONCURRENCY=1"}));

    // Both sides bound to one processor: the one the bench itself may run on first.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &one);
                break;
            }
        ::sched_setaffinity(0, sizeof one, &one);
        printHeading("the batch on one core");
        printPair("all pictures", sides.run(files, rounds, 1, {"VIPS_CONCURRENCY=1"}));
        ::sched_setaffinity(0, sizeof allowed, &allowed);
    }
    return 0;
}
