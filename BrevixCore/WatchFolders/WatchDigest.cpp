/*
 * Tallies outcomes per watch folder and turns the tallies into notifications. The record methods
 * go through `touch`, which finds or creates the folder's entry in `pending` and stamps it, and
 * then raise one counter. Draining moves entries out of `pending` and hands them to `contents`,
 * which orders them and builds the notifications. An entry that has left `pending` is gone, so the
 * folder's next outcome starts again from zero.
 */
#include "BrevixCore/WatchFolders/WatchDigest.h"

#include <algorithm>

WatchDigest::Entry& WatchDigest::touch(const QUuid& folderID, const QString& folder,
                                       const std::optional<QString>& destination, const QDateTime& at)
{
    // A folder seen for the first time gets a default entry here, with all tallies at zero. The
    // returned reference holds only until `pending` next changes, so callers use it at once.
    Entry& entry = pending[folderID];
    entry.folder = folder;
    entry.destination = destination;
    // Each outcome restarts the quiet period: with outcomes at 0 ms and 3000 ms, a drain at 4000
    // ms sees only 1000 ms of quiet, and the entry falls due at 7000 ms.
    entry.lastEventAt = at;
    return entry;
}

void WatchDigest::recordCompressed(const QUuid& folderID, const QString& folder,
                                   const std::optional<QString>& destination, qint64 savedBytes, const QDateTime& at)
{
    Entry& entry = touch(folderID, folder, destination, at);
    entry.compressed += 1;
    if (savedBytes > 0)
        entry.savedBytes += savedBytes;
}

void WatchDigest::recordFailure(const QUuid& folderID, const QString& folder,
                                const std::optional<QString>& destination, const QDateTime& at)
{
    touch(folderID, folder, destination, at).failed += 1;
}

void WatchDigest::recordKept(const QUuid& folderID, const QString& folder, const std::optional<QString>& destination,
                             bool animated, const QDateTime& at)
{
    Entry& entry = touch(folderID, folder, destination, at);
    if (animated)
        entry.keptAnimated += 1;
    else
        entry.keptSmallest += 1;
}

QList<NotificationContent> WatchDigest::drainSettled(const QDateTime& now)
{
    QList<Entry> due;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->lastEventAt.msecsTo(now) >= quietPeriod.count()) {
            // The copy must come before the erase, which destroys the entry and returns the
            // iterator to carry on from.
            due.append(*it);
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    return contents(std::move(due));
}

QList<NotificationContent> WatchDigest::drain()
{
    QList<Entry> all = pending.values();
    pending.clear();
    return contents(std::move(all));
}

QList<NotificationContent> WatchDigest::contents(QList<Entry> entries)
{
    // Hash order is arbitrary, so the order of the notifications comes from this sort alone;
    // entries with equal times stay in whatever order the hash gave.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.lastEventAt < b.lastEventAt; });
    QList<NotificationContent> result;
    for (const Entry& entry : entries) {
        // An entry that yields no content is dropped for good, since both drains have already
        // removed it from `pending`.
        if (std::optional<NotificationContent> content = NotificationContent::watchDigest(entry))
            result.append(*content);
    }
    return result;
}
