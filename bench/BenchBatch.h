// The whole-batch benches' shared pieces: the generated batch of large photographs and wallpapers
// (or the files of TESSARY_BENCH_FOLDER), and the running and measuring of other processes (wall
// time, processor time of every process, peak resident memory).
#pragma once

#include "BenchPhotos.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace BenchBatch {

// Picture i of n: from 2.5 to 15 megapixels, photographs (3:2, 4:3) as JPEG and wallpapers (16:9)
// as PNG, taking turns.
inline void writePicture(const QString& folder, int i, int n, std::vector<QString>& files)
{
    const double megapixels = 2.5 + 12.5 * (n > 1 ? double(i) / (n - 1) : 1.0);
    const bool wallpaper = i % 2 == 1;
    const double aspect = wallpaper ? 16.0 / 9.0 : (i % 4 == 0 ? 3.0 / 2.0 : 4.0 / 3.0);
    const int height = int(std::lround(std::sqrt(megapixels * 1e6 / aspect)));
    const int width = int(std::lround(height * aspect));
    const QImage image = BenchPhotos::photograph(width, height, quint32(i), wallpaper ? 3 : 12);
    const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.%3")
                                                   .arg(wallpaper ? QStringLiteral("wallpaper") : QStringLiteral("photo"))
                                                   .arg(i, 3, 10, QLatin1Char('0'))
                                                   .arg(wallpaper ? QStringLiteral("png") : QStringLiteral("jpg")));
    image.save(path, wallpaper ? "PNG" : "JPEG", wallpaper ? -1 : 92);
    files[size_t(i)] = path;
}

inline QStringList batch(const QTemporaryDir& scratch)
{
    QString folder = scratch.path();
    const QString given = qEnvironmentVariable("TESSARY_BENCH_FOLDER");
    if (!given.isEmpty()) {
        folder = given;
        QStringList files;
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
            files.append(info.absoluteFilePath());
        if (!files.isEmpty())
            return files;
        QDir().mkpath(folder);
    }
    const int count = qEnvironmentVariableIntValue("TESSARY_BENCH_PICTURES") > 0
        ? qEnvironmentVariableIntValue("TESSARY_BENCH_PICTURES") : 28;
    std::printf("generating %d pictures in %s ...\n", count, qPrintable(folder));
    std::fflush(stdout);
    std::vector<QString> files(static_cast<size_t>(count));
    // A few threads: the machine may be shared.
    std::vector<std::unique_ptr<QThread>> writers;
    for (int t = 0; t < 3; ++t) {
        writers.emplace_back(QThread::create([&, t] {
            for (int i = t; i < count; i += 3)
                writePicture(folder, i, count, files);
        }));
        writers.back()->start();
    }
    for (auto& writer : writers)
        writer->wait();
    return QStringList(files.begin(), files.end());
}

struct Measure
{
    double wall = 0;
    double processor = 0; // user and system seconds of every process of the side
    qint64 peakBytes = 0; // resident memory, the highest sum over the processes alive together
    int failures = 0;     // processes that did not exit with 0 (or with 1 for the command line)

    double busyCores() const { return wall > 0 ? processor / wall : 0; }
};

inline qint64 residentBytes(pid_t pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

inline double seconds(const timeval& t)
{
    return double(t.tv_sec) + t.tv_usec / 1e6;
}

inline pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment = {},
                   bool quiet = false)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    // A child's own report would only mix with the bench's: it goes nowhere when asked.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (quiet)
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    return failed != 0 ? -1 : pid;
}

// Runs the commands, at most `atOnce` together, and measures them as one side.
inline Measure runSide(const std::vector<std::vector<std::string>>& commands, int atOnce,
                const std::vector<std::string>& extraEnvironment = {}, int acceptedStatus = 0, bool quiet = false)
{
    Measure measure;
    std::map<pid_t, qint64> alive; // pid -> its highest sampled resident size
    size_t next = 0;
    QElapsedTimer timer;
    timer.start();
    while (next < commands.size() || !alive.empty()) {
        while (next < commands.size() && int(alive.size()) < atOnce) {
            const pid_t pid = spawn(commands[next++], extraEnvironment, quiet);
            if (pid < 0)
                ++measure.failures;
            else
                alive.emplace(pid, 0);
        }
        int status = 0;
        struct rusage usage {};
        const pid_t done = ::wait4(-1, &status, WNOHANG, &usage);
        if (done > 0) {
            measure.processor += seconds(usage.ru_utime) + seconds(usage.ru_stime);
            const qint64 peak = std::max(alive[done], qint64(usage.ru_maxrss) * 1024);
            alive.erase(done);
            measure.peakBytes = std::max(measure.peakBytes, peak);
            if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != acceptedStatus))
                ++measure.failures;
            continue;
        }
        qint64 together = 0;
        for (auto& [pid, peak] : alive) {
            peak = std::max(peak, residentBytes(pid));
            together += residentBytes(pid);
        }
        measure.peakBytes = std::max(measure.peakBytes, together);
        ::usleep(5000);
    }
    measure.wall = timer.nsecsElapsed() / 1e9;
    return measure;
}

inline std::string text(const QString& s)
{
    return s.toStdString();
}

}
