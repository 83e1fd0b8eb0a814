// The never-replacing writes every output goes through, one file at a time as the engine, the
// watch runner and the command line make them: bytes to a new file under the first free name
// (an engine's staged output, a watch output), a copy across file systems (a window save from a
// staging folder in memory to a folder on disk) and the atomic replacement of a small file of
// our own (the preferences). Each is flushed to disk, so the times are mostly the disk's: compare
// runs on one machine, side by side.
//
// WriteToFreeNameUnderAHiddenName writes as on a file system without unnamed files (vfat, many
// network drives), where each file is on the run's record of temporary files until named.
//
// The folders: TESSARY_BENCH_DISK (default: the temporary folder) and, for the copy,
// TESSARY_BENCH_MEMORY (default /dev/shm) as the other file system.

#include "Platform/Files/SafeFileOps.h"
#if __has_include("Platform/Files/TemporaryRecord.h")
#include "Platform/Files/TemporaryRecord.h"
#define BENCH_HAS_TEMPORARY_RECORD 1
#endif

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(3);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QString folderFrom(const char* variable, const QString& fallback)
{
    const QString set = qEnvironmentVariable(variable);
    return set.isEmpty() ? fallback : set;
}

// A process that writes outputs keeps its record of temporary files, as the application and the
// command line do.
struct RecordForTheRun
{
    QTemporaryDir state;
    RecordForTheRun()
    {
#ifdef BENCH_HAS_TEMPORARY_RECORD
        TemporaryRecord::begin(state.path());
#endif
    }
    ~RecordForTheRun()
    {
#ifdef BENCH_HAS_TEMPORARY_RECORD
        TemporaryRecord::end();
#endif
    }
};

void WriteToFreeName(benchmark::State& state)
{
    const RecordForTheRun record;
    QTemporaryDir folder(folderFrom("TESSARY_BENCH_DISK", QDir::tempPath()) + QStringLiteral("/safe-ops-XXXXXX"));
    const QByteArray bytes = randomBytes(qsizetype(state.range(0)));
    const QString wanted = folder.filePath(QStringLiteral("photo.jpg"));
    for (auto _ : state) {
        const FileResult<QString> written = SafeFileOps::writeToFreeName(bytes, wanted);
        if (!written) {
            state.SkipWithError("the write failed");
            break;
        }
        QFile::remove(written.value());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * bytes.size());
}
BENCHMARK(WriteToFreeName)->Arg(2 << 20)->Arg(24 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// As on a file system without unnamed files: under a hidden name first, on the run's record.
void WriteToFreeNameUnderAHiddenName(benchmark::State& state)
{
#ifdef BENCH_HAS_TEMPORARY_RECORD
    SafeFileOps::setUnnamedFilesAllowed(false);
#endif
    WriteToFreeName(state);
#ifdef BENCH_HAS_TEMPORARY_RECORD
    SafeFileOps::setUnnamedFilesAllowed(true);
#endif
}
BENCHMARK(WriteToFreeNameUnderAHiddenName)->Arg(2 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void CopyAcrossFileSystems(benchmark::State& state)
{
    const RecordForTheRun record;
    QTemporaryDir memory(folderFrom("TESSARY_BENCH_MEMORY", QStringLiteral("/dev/shm")) + QStringLiteral("/safe-ops-XXXXXX"));
    QTemporaryDir disk(folderFrom("TESSARY_BENCH_DISK", QDir::tempPath()) + QStringLiteral("/safe-ops-XXXXXX"));
    const QString source = memory.filePath(QStringLiteral("staged.jpg"));
    {
        QFile file(source);
        if (!memory.isValid() || !file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no memory folder");
            return;
        }
        file.write(randomBytes(qsizetype(state.range(0))));
    }
    const QString wanted = disk.filePath(QStringLiteral("photo.jpg"));
    for (auto _ : state) {
        const FileResult<QString> copied = SafeFileOps::copyToFreeName(source, wanted);
        if (!copied) {
            state.SkipWithError("the copy failed");
            break;
        }
        QFile::remove(copied.value());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * state.range(0));
}
BENCHMARK(CopyAcrossFileSystems)->Arg(2 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReplaceSmallFile(benchmark::State& state)
{
    const RecordForTheRun record;
    QTemporaryDir folder(folderFrom("TESSARY_BENCH_DISK", QDir::tempPath()) + QStringLiteral("/safe-ops-XXXXXX"));
    const QByteArray bytes = randomBytes(20 << 10);
    const QString path = folder.filePath(QStringLiteral("preferences.json"));
    for (auto _ : state) {
        if (SafeFileOps::replaceFileAtomically(path, bytes)) {
            state.SkipWithError("the replacement failed");
            break;
        }
    }
}
BENCHMARK(ReplaceSmallFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}
