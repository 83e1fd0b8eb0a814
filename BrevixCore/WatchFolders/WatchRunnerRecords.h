// What the watch runner reports: each compressed file, each original kept as it is, each failure,
// and each folder it could not reach. The watch centre turns these into tallies and digests.
#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

#include <algorithm>

namespace WatchRecords {

struct Run {
    QUuid folderID;
    QString source;
    QString output;
    qint64 originalBytes = 0; // 0 when the original's size could not be read
    qint64 outputBytes = 0;
    qint64 savedBytes() const { return std::max<qint64>(0, originalBytes - outputBytes); }
    bool operator==(const Run&) const = default;
};

struct Failure {
    QUuid folderID;
    QString source;
    QString reason;
    bool givenUp = false; // failed at least twice: not tried again
    bool operator==(const Failure&) const = default;
};

struct Kept {
    enum class Reason { alreadySmallest, animation };
    QUuid folderID;
    QString source;
    Reason reason = Reason::alreadySmallest;
    bool operator==(const Kept&) const = default;
};

struct Unreachable {
    QUuid folderID;
    QString folder;           // the watched folder or the destination that could not be reached
    bool isDestination = false;
    bool operator==(const Unreachable&) const = default;
};

}
