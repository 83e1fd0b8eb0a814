#include "Platform/FileEvents/TreeScan.h"

#include "Platform/Files/NativeNames.h"
#include "Platform/Files/FilePaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>

namespace {

quint64 micros(const struct timespec& time)
{
    if (time.tv_sec < 0)
        return 0;
    return quint64(time.tv_sec) * 1000000 + quint64(time.tv_nsec) / 1000;
}

quint64 changeOf(const struct stat& info)
{
    return std::max(micros(info.st_mtim), micros(info.st_ctim));
}

QString joinedEntryName(const QString& folder, const char* name)
{
    return FilePaths::joined(folder, NativeNames::decode(name));
}

using Entry = std::pair<QString, struct stat>;

// One folder's entries (not "." or "..") with their lstat data; an entry that vanishes while the
// folder is read is left out.
QList<Entry> entriesOf(const QString& folder)
{
    QList<Entry> entries;
    DIR* dir = ::opendir(FilePaths::nativePath(folder).constData());
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        const QString path = joinedEntryName(folder, name);
        struct stat info {};
        if (::lstat(FilePaths::nativePath(path).constData(), &info) == 0)
            entries.append({path, info});
    }
    ::closedir(dir);
    return entries;
}

// Calls `visit` with each entry's path and lstat data, descending into real folders.
template <typename Visit>
void walk(const QString& folder, Visit& visit, int depth = 0)
{
    if (depth > 256)
        return;
    QStringList subfolders;
    for (const auto& [path, info] : entriesOf(folder)) {
        visit(path, info);
        if (S_ISDIR(info.st_mode))
            subfolders.append(path);
    }
    for (const QString& sub : subfolders)
        walk(sub, visit, depth + 1);
}

}

namespace TreeScan {

QList<ScannedFile> files(const QString& folder)
{
    QList<ScannedFile> found;
    auto visit = [&found](const QString& path, const struct stat& info) {
        if (S_ISREG(info.st_mode))
            found.append({path, changeOf(info), micros(info.st_mtim), qint64(info.st_size), quint64(info.st_ino)});
    };
    walk(folder, visit);
    return found;
}

namespace {

// One tick of the clock the kernel stamps folder times with; at least a microsecond.
quint64 coarseTick()
{
    static const quint64 tick = [] {
        struct timespec resolution {};
        if (::clock_getres(CLOCK_REALTIME_COARSE, &resolution) != 0)
            return quint64(1);
        return std::max<quint64>(1, micros(resolution));
    }();
    return tick;
}

// One folder of the replay walk: when its entries last changed, and the change time of the
// nearest folder at or above it that came in whole (0 when none did).
void replayWalk(const QString& folder, quint64 since, quint64 entriesAt, quint64 cameInWhole,
    QList<ScannedFile>& found, int depth)
{
    if (depth > 256)
        return;
    const bool entriesChanged = entriesAt >= since;
    QList<Entry> subfolders;
    for (const auto& [path, info] : entriesOf(folder)) {
        if (S_ISDIR(info.st_mode)) {
            subfolders.append({path, info});
            continue;
        }
        if (!S_ISREG(info.st_mode))
            continue;
        const quint64 change = changeOf(info);
        const bool written = micros(info.st_mtim) >= since;
        // A file's status time can be finer than its folder's time of the same arrival, which
        // the kernel takes from its coarse clock: within the slack it is the same moment.
        const bool arrived = change >= since && (entriesChanged || change < entriesAt + arrivalSlackMicros());
        if (written || arrived || cameInWhole)
            found.append({path, std::max(change, cameInWhole), micros(info.st_mtim), qint64(info.st_size),
                quint64(info.st_ino)});
    }
    for (const auto& [path, info] : subfolders) {
        const quint64 entries = micros(info.st_mtim);
        const quint64 status = micros(info.st_ctim);
        // Moved or renamed: its status changed later than its entries did (a folder that only
        // gained entries has both times alike), while its parent gained an entry.
        quint64 whole = cameInWhole;
        if (entriesChanged && status >= since && status > entries)
            whole = std::max(whole, status);
        replayWalk(path, since, entries, whole, found, depth + 1);
    }
}

}

QList<ScannedFile> changedSince(const QString& root, quint64 since)
{
    QList<ScannedFile> found;
    struct stat info {};
    if (::stat(FilePaths::nativePath(root).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return found;
    replayWalk(root, since, micros(info.st_mtim), 0, found, 0);
    return found;
}

quint64 coarseTickMicros()
{
    return coarseTick();
}

quint64 arrivalSlackMicros()
{
    // Seen lagging by a tick and a half (6 ms of a 4 ms tick) on a loaded virtual machine; a file
    // taken in by mistake is told apart by its signature, one left out is lost.
    return std::max<quint64>(coarseTick(), 100000);
}

QStringList folders(const QString& folder)
{
    QStringList found;
    auto visit = [&found](const QString& path, const struct stat& info) {
        if (S_ISDIR(info.st_mode))
            found.append(path);
    };
    walk(folder, visit);
    return found;
}

quint64 changeMicros(const QString& path)
{
    struct stat info {};
    if (::stat(FilePaths::nativePath(path).constData(), &info) != 0)
        return 0;
    return changeOf(info);
}

}
