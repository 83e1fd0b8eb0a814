// One watch folder's tallies since its last notification. The watch digest keeps one per folder
// and turns each into a notification when the folder has gone quiet; the digest itself names
// this record WatchDigest::Entry.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

struct WatchDigestEntry {
    QString folder;                     // the watched folder
    std::optional<QString> destination; // its output folder, when it has one of its own
    int compressed = 0;
    int failed = 0;
    int keptSmallest = 0; // kept because the result was not smaller
    int keptAnimated = 0; // kept whole because compressing would drop frames
    qint64 savedBytes = 0; // each addition counted as at least 0
    QDateTime lastEventAt;

    bool operator==(const WatchDigestEntry&) const = default;
};
