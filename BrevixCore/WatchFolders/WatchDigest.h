// Watch folders can compress dozens of files in a burst; rather than one notification per file,
// outcomes are tallied per folder and a folder's tally becomes one notification once the folder
// has been quiet for `quietPeriod`. A plain value changed on one thread; callers pass the time of
// each outcome and of each drain, so nothing here reads a clock.
#pragma once

#include "BrevixCore/Notifications/NotificationContent.h"
#include "BrevixCore/WatchFolders/WatchDigestEntry.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUuid>

#include <chrono>

class WatchDigest {
public:
    using Entry = WatchDigestEntry;

    static constexpr std::chrono::milliseconds quietPeriod{4000};

    QHash<QUuid, Entry> pending;

    bool hasEntry(const QUuid& folderID) const { return pending.contains(folderID); }
    bool isEmpty() const { return pending.isEmpty(); }

    // A negative saving counts the file but adds nothing to the saved bytes.
    void recordCompressed(const QUuid& folderID, const QString& folder, const std::optional<QString>& destination,
                          qint64 savedBytes, const QDateTime& at);
    void recordFailure(const QUuid& folderID, const QString& folder, const std::optional<QString>& destination,
                       const QDateTime& at);
    // `animated`: kept because compressing would drop its frames; otherwise kept because it was
    // already as small as it gets.
    void recordKept(const QUuid& folderID, const QString& folder, const std::optional<QString>& destination,
                    bool animated, const QDateTime& at);

    // Takes the entries quiet for at least `quietPeriod` at `now`, longest quiet first.
    QList<NotificationContent> drainSettled(const QDateTime& now);
    // Takes every entry, longest quiet first.
    QList<NotificationContent> drain();

private:
    Entry& touch(const QUuid& folderID, const QString& folder, const std::optional<QString>& destination,
                 const QDateTime& at);
    static QList<NotificationContent> contents(QList<Entry> entries);
};
