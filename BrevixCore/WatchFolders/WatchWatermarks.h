// Resume state of the watch folders, kept in the preferences so that a quit and a restart neither
// compress a picture twice nor miss one that arrived meanwhile. Per watch folder:
//   - the mark: the file-event id up to which every event of the folder has been dealt with;
//   - files finished above the mark (finished while an earlier event was still in flight), known
//     again after a restart by path and file signature;
//   - failed attempts per file: one retry, then the file is given up;
//   - progress per file, recorded by the runner as each file ends: the files done (compressed,
//     kept or given up) that are still in the watched folder, by path and file signature, and
//     the outputs already written for a file that is not done yet. A file renamed, moved within
//     the folder or only changed in its attributes keeps its signature and is not done again; a
//     retry or a restart never writes an output a second time.
//
// Every operation reads the stored dictionary, changes it and writes it back; nothing is cached.
// The watcher's queue, the runner's thread and the main thread all call in, so every operation
// runs under one process-wide lock and whole-dictionary rewrites never interleave.
#pragma once

#include "Platform/Files/SafeFileOps.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class DefaultsStore;
class QRecursiveMutex;

class WatchWatermarks {
public:
    static inline const QString marksKey = QStringLiteral("watchFolderWatermarks");
    static inline const QString finishedKey = QStringLiteral("watchFolderFinishedSinceMark");
    static inline const QString failedKey = QStringLiteral("watchFolderFailedAttempts");
    static inline const QString doneKey = QStringLiteral("watchFolderDone");
    static inline const QString writtenKey = QStringLiteral("watchFolderWritten");

    struct Finished {
        quint64 eventID = 0;
        QString signature;
        bool operator==(const Finished&) const = default;
    };

    // The store must outlive this value.
    explicit WatchWatermarks(DefaultsStore& defaults) : m_defaults(&defaults) {}

    DefaultsStore& defaults() const { return *m_defaults; }

    std::optional<quint64> mark(const QUuid& folder) const;
    // Raises the mark when `eventID` is above it (or there is none) and drops the finished
    // records the new mark covers; an equal or lower id changes nothing.
    void advance(quint64 eventID, const QUuid& folder);
    void dropFinished(quint64 eventID, const QUuid& folder);
    QHash<QString, Finished> finished(const QUuid& folder) const;
    // Stored only when the folder has no mark or `eventID` is above it.
    void recordFinished(const QString& path, quint64 eventID, const QString& signature, const QUuid& folder);

    int recordFailure(const QString& path, const QUuid& folder);
    void clearFailure(const QString& path, const QUuid& folder);
    std::optional<int> failureCount(const QString& path, const QUuid& folder) const;
    // The paths that failed fewer than two times.
    QSet<QString> pathsToRetry(const QUuid& folder) const;

    // A file's end: done with this signature; its written outputs are no longer needed.
    void recordDone(const QString& path, const QString& signature, const QUuid& folder);
    // Path -> signature of the done files.
    QHash<QString, QString> done(const QUuid& folder) const;
    std::optional<QString> doneSignature(const QString& path, const QUuid& folder) const;
    // Keeps the done records whose signature is among `present` (signature -> the path it is at
    // now), under that path: renamed files are followed, files gone from the folder forgotten.
    void pruneDone(const QUuid& folder, const QHash<QString, QString>& present);
    // One output of a file not done yet, written for one delivery.
    void recordWritten(const QString& path, const QString& signature, const QString& deliveryID,
        const QString& output, const QUuid& folder);
    // Just before an output is given its name (`claim.name`): recorded with its temporary file
    // (when it has one) and its identity, so that a process killed around the naming can tell
    // afterwards whether it happened.
    void recordClaim(const QString& path, const QString& signature, const QString& deliveryID,
        const SafeFileOps::Claim& claim, const QUuid& folder);
    // Resolves the claims a killed process left for a file: an output whose temporary file is
    // still there was not written, and that file is removed; otherwise it was written when the
    // name holds the claimed file (by identity; by the name alone for claims recorded without one).
    void settleClaims(const QString& path, const QUuid& folder);
    // Delivery id -> output already written for this version of the file.
    QHash<QString, QString> written(const QString& path, const QString& signature, const QUuid& folder) const;

    // Puts what was recorded on disk now, when the preferences live in a file: progress must
    // survive the process being killed right after. Under storeLock(), so that changes made
    // together under it reach the disk together.
    void sync();
    // The lock every read-modify-write of the resume state runs under, in every thread.
    static QRecursiveMutex& storeLock();

    // Marks, finished records and progress of every folder not in `keep` go; failure counts stay.
    void prune(const QSet<QUuid>& keep);
    void pruneFinished(const QSet<QUuid>& keep);
    void forget(const QUuid& folder);

    // The current file-event id ("everything up to this moment"), with the event clock first
    // raised to the highest stored mark so that a fresh process never hands out ids below what an
    // earlier run recorded.
    quint64 currentEventID() const;

    // "<event id>|<signature>" split at the first bar; none when the part before it is not an
    // unsigned 64-bit decimal number.
    static std::optional<Finished> parseFinished(const QString& text);

private:
    void storeOutput(const QString& path, const QString& signature, const QString& deliveryID,
        const QString& output, const SafeFileOps::Claim* claim, const QUuid& folder);

    DefaultsStore* m_defaults;
};
