// The compressed files of the watch folders that no history entry counts yet, per folder, kept in
// the preferences beside the resume state and put on disk with it as each file ends. A process
// killed after an output was written, and before its folder's quiet time turned it into a history
// entry, leaves its totals here; the next start writes them to the history. Whatever stops the
// process, a file that will not be done again is in the history once, and one that will be done
// again (the file in progress) is counted by the attempt that finishes it.
//
// Each file in progress also keeps the outputs counted for it: an output that an attempt killed
// before the file's end had counted is not counted a second time when the next start finishes
// the file. That list goes when the file is done.
//
// A folder that moves its originals into "Done" counts the last output of a file across the
// move: the count is put on disk as expected before the original moves, and is counted after.
// An original moved and then killed before its count is never handed over again (the watcher
// does not look inside "Done"), so each start first counts the expected outputs whose original
// has left its place; one whose original is still there is finished by the next hand-over.
//
// Every operation reads the stored dictionary, changes it and writes it back under the resume
// state's lock (WatchWatermarks::storeLock), from any thread.
#pragma once

#include "BrevixCore/WatchFolders/WatchRunnerRecords.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QUuid>

#include <functional>

class DefaultsStore;

class WatchRunLedger {
public:
    static inline const QString key = QStringLiteral("watchFolderUnrecorded");

    struct Totals {
        int files = 0;
        qint64 originalBytes = 0;
        qint64 resultBytes = 0;
        QString destination; // the name of the folder the outputs went to; empty when unknown
        QDateTime lastAt;    // when the last of them was counted
        bool operator==(const Totals&) const = default;
    };

    // The store must outlive this value.
    explicit WatchRunLedger(DefaultsStore& defaults) : m_defaults(&defaults) {}

    // Counts a run of one version (`signature`) of its source; false, counting nothing, when that
    // output of that version was counted before.
    bool count(const WatchRecords::Run& run, const QString& signature, const QString& destination, const QDateTime& at);
    // The source is done: its list of counted outputs goes; its totals stay until recorded.
    void fileDone(const QUuid& folder, const QString& path);

    // Before the original of `run` moves into "Done": its count, to be made by count() after
    // the move, or by settleMoves() at the next start should the process end in between. Nothing
    // when that output of that version was counted before.
    void expectMove(const WatchRecords::Run& run, const QString& signature, const QString& destination,
        const QDateTime& at);
    // The move failed: the original stays, and so nothing is counted for it.
    void dropMove(const QUuid& folder, const QString& path);
    // At a start, before any file is handed over: counts each expected output that is on disk
    // and whose original no longer stands at its path in the same version, and forgets that
    // original. Gives the number of outputs counted.
    int settleMoves();

    // The totals of every folder with files that no history entry counts.
    QHash<QUuid, Totals> uncounted() const;
    // Takes `recorded` off the folder's totals while `record` writes them to the history: both
    // happen under the lock the runner puts the preferences on disk with, so they land together.
    void settle(const QUuid& folder, const Totals& recorded, const std::function<void()>& record);

private:
    DefaultsStore* m_defaults;
};
