// The watcher's reading of event batches: lost roots, catch-up scans and the filter that decides
// which files are taken in. Everything here runs on the watcher's queue.
#include "BrevixCore/WatchFolders/FolderWatcher.h"

#include "BrevixCore/Engine/CodecFileChecks.h"
#include "BrevixCore/WatchFolders/WatchFolderRules.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/FileEvents/EventIdClock.h"
#include "Platform/FileEvents/TreeScan.h"
#include "Platform/Files/FilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Regular files below `folder` modified at or after `since`; hidden files and folders skipped.
void collectModified(const QString& folder, const QDateTime& since, quint64 id, QList<FileEvent>& out)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            collectModified(entry.filePath(), since, id, out);
            continue;
        }
        const QDateTime modified = entry.lastModified();
        if (FilePaths::isRegularFile(entry.filePath()) && modified.isValid() && modified >= since)
            out.append({entry.filePath(), id, FileEvent::none, TreeScan::changeMicros(entry.filePath())});
    }
}

}

quint64 FolderWatcher::resumeID(const FileEvent& event)
{
    if (event.changed == 0 || event.path.isEmpty())
        return event.id;
    return std::max<quint64>(1, std::min(event.id, event.changed));
}

void FolderWatcher::handleBatch(const FileEventBatch& events)
{
    QStringList roots;
    QList<FileEvent> records;
    quint32 flags = 0;
    quint64 highest = 0;
    for (const FileEvent& event : events) {
        if (event.flags & FileEvent::rootChanged) {
            roots.append(event.path);
            continue;
        }
        if (event.flags & FileEvent::historyDone) {
            m_awaitingReplay = false;
            continue;
        }
        if (!event.path.isEmpty())
            records.append(event);
        flags |= event.flags;
        highest = std::max(highest, resumeID(event));
    }
    if (!roots.isEmpty())
        rootsLost(roots);
    if (flags & FileEvent::mustScanSubDirs)
        records.append(catchUpScan(std::nullopt));
    handle(records, highest);
}

void FolderWatcher::rootsLost(const QStringList& roots)
{
    QSet<QString> lostPaths;
    for (const QString& root : roots)
        lostPaths.insert(canonicalURL(root));
    QList<WatchFolder> lost;
    for (qsizetype i = m_folders.size() - 1; i >= 0; --i) {
        if (lostPaths.contains(canonicalURL(m_folders.at(i).folder)))
            lost.prepend(m_folders.takeAt(i));
    }
    if (!m_callbacks.onRootLost)
        return;
    for (const WatchFolder& folder : std::as_const(lost))
        m_callbacks.onRootLost(folder);
}

// File times come from the kernel's coarse clock (and FAT keeps only even seconds), so a file
// written just after the last look can carry a time before it. The scan reaches back this far;
// files already handed over are told apart by their signatures.
constexpr qint64 fileTimeSlackMs = 2000;

QList<FileEvent> FolderWatcher::catchUpScan(const std::optional<QDateTime>& at)
{
    const QDateTime now = at.value_or(m_clock());
    const quint64 current = EventIdClock::now();
    QList<FileEvent> records;
    for (const WatchFolder& folder : std::as_const(m_folders)) {
        const QDateTime since = m_lastLooked.value(folder.id, now);
        m_lastLooked.insert(folder.id, now);
        collectModified(folder.folder, since.addMSecs(-fileTimeSlackMs), current, records);
    }
    return records;
}

bool FolderWatcher::accepts(const WatchFolder& folder, quint64 floor, const QString& path, quint64 id) const
{
    if (id <= floor)
        return false;
    if (!isWithin(path, folder.folder) || isWithin(path, folder.destination))
        return false;
    if (isWithin(path, folder.folder + QLatin1Char('/') + WatchFolderRules::doneFolderName))
        return false;
    if (!Codec::isPicture(path) || FilePaths::lastComponent(path).startsWith(QLatin1Char('.')))
        return false;
    if (m_inFlight.contains(path) || !m_fileSize(path))
        return false;
    const QString current = signature(path);
    // Gone since its size was read (an editor saving by writing a new file and renaming it over
    // the old one): the version that takes its place brings an event of its own.
    if (current == unreadableSignature)
        return false;
    const auto seen = m_seen.constFind(path);
    if (seen != m_seen.constEnd() && *seen == current)
        return false;
    return !m_done.value(folder.id).contains(current);
}

void FolderWatcher::handle(const QList<FileEvent>& events, quint64 highest)
{
    if (m_stopped)
        return;
    m_highestSeen = std::max(m_highestSeen, highest);
    const QDateTime now = m_clock();
    for (const WatchFolder& folder : std::as_const(m_folders))
        m_lastLooked.insert(folder.id, now);
    const QList<WatchFolder> folders = m_folders;
    for (const WatchFolder& folder : folders) {
        const quint64 floor = m_floors.value(folder.id, 0);
        QStringList order;
        QHash<QString, quint64> ids;
        QHash<QString, quint64> resume;
        for (const FileEvent& event : events) {
            const QString& path = event.path;
            const quint64 id = event.id;
            if (id == 0 || !accepts(folder, floor, path, id))
                continue;
            const auto kept = ids.find(path);
            if (kept == ids.end()) {
                order.append(path);
                ids.insert(path, id);
                resume.insert(path, resumeID(event));
            } else if (id > *kept) {
                *kept = id;
                resume.insert(path, resumeID(event));
            }
        }
        if (order.isEmpty())
            continue;
        // In flight under its change time, not the time it was heard of: the marks then stay
        // below what the start-up replay compares, and a file not finished is replayed.
        for (const QString& path : std::as_const(order))
            m_inFlight.insert(path, resume.value(path));
        if (folder.waitUntilStable)
            settle(order, folder, {}, {});
        else
            handOver(order, folder);
    }
    advanceMarks();
    reportPending();
}

// Files in flight less those done in a hand-over still running and those left for the next start.
int FolderWatcher::pendingNow() const
{
    int count = 0;
    for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it)
        count += m_doneInHand.contains(it.key()) || m_left.contains(it.key()) ? 0 : 1;
    return count;
}

// Pending files less the one the receiver is working on.
int FolderWatcher::unbegunNow() const
{
    int count = 0;
    for (auto it = m_inFlight.cbegin(); it != m_inFlight.cend(); ++it) {
        const QString& file = it.key();
        count += m_doneInHand.contains(file) || m_left.contains(file) || m_begunInHand.contains(file) ? 0 : 1;
    }
    return count;
}

void FolderWatcher::reportPending()
{
    if (m_callbacks.onPending)
        m_callbacks.onPending(pendingNow());
    if (m_callbacks.onUnbegun)
        m_callbacks.onUnbegun(unbegunNow());
}
