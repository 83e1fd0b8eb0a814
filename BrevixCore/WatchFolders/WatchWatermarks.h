// Resume state of the watch folders, kept in the preferences so that a quit and a restart neither
// compress a picture twice nor miss one that arrived meanwhile. Per watch folder:
//   - the mark: the file-event id up to which every event of the folder has been dealt with;
//   - files finished above the mark (finished while an earlier event was still in flight), known
//     again after a restart by path and file signature;
//   - failed attempts per file: one retry, then the file is given up.
//
// Every operation reads the stored dictionary, changes it and writes it back; nothing is cached.
// The watcher's queue, the runner's thread and the main thread all call in, so every operation
// runs under one process-wide lock and whole-dictionary rewrites never interleave.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class DefaultsStore;

class WatchWatermarks {
public:
    static inline const QString marksKey = QStringLiteral("watchFolderWatermarks");
    static inline const QString finishedKey = QStringLiteral("watchFolderFinishedSinceMark");
    static inline const QString failedKey = QStringLiteral("watchFolderFailedAttempts");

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

    // Marks and finished records of every folder not in `keep` go; failure counts stay.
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
    DefaultsStore* m_defaults;
};
