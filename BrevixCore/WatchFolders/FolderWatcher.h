// Turns file activity in the enabled watch folders into batches of files ready to compress.
//
// The watcher reads the file-event stream over the watched folders, keeps the new or changed
// pictures (never hidden files, nothing in a folder's destination or its "Done" folder), waits
// until each file's size has stopped changing when the folder asks for that, and hands the files
// of one folder at a time to `onFound`, whose future tells when they are finished; meanwhile the
// receiver says of each file when it is done (the pending count follows it, file by file) or that
// it was left unbegun because the work is ending (it stays in flight for the next start). Resume marks,
// finished records and retry lists go through WatchWatermarks, so that after a restart the
// stream is replayed from where everything had been dealt with and nothing is done twice.
//
// All state lives on the watcher's own thread (its serial queue); the stream delivers there,
// size checks and finishes are scheduled there, and the public calls below post to it (the
// synchronous ones block until it has answered, so they must not be called from `onFound`'s
// continuation or the callbacks). `onPending`, `onUnbegun` and `onRootLost` are called on that thread.
//
// Resume: a file in flight holds the marks below its change time (the time the start-up replay
// compares), so a file not finished when the watcher stops, is reconfigured or the process dies is
// brought back by the next start; what was done meanwhile is known by its signature
// (WatchWatermarks' finished and done records) and not done again.
//
// Retry rule: a file whose hand-over ends with its first failed attempt (one failure counted in
// the watermarks) is handed over once more after it has settled again; the second failure gives
// it up until the file changes.
#pragma once

#include "BrevixCore/WatchFolders/WatchFolder.h"
#include "Platform/FileEvents/FileEvent.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

class FileEventStream;
class WatchWatermarks;

// The watcher's waits, which tests shorten.
struct FolderWatcherTiming {
    int latencyMs = 600;
    int settleDelayMs = 1000;
    int pollIntervalMs = 2000;
    bool polling = false; // poll the folders instead of using inotify
    bool useStream = true; // false: only the batches given to receive()
};

class FolderWatcher {
public:
    using Clock = std::function<QDateTime()>;
    using FileSize = std::function<std::optional<qint64>(const QString&)>;
    // What the receiver of a hand-over tells the watcher about its files while it works on them.
    // Safe to call from any thread; a call about a file no longer handed over changes nothing.
    struct Progress {
        // The work on the file begins: it is no longer among those a stop would leave unbegun.
        std::function<void(const QString&)> begun;
        // The file is finished: it no longer counts as pending.
        std::function<void(const QString&)> done;
        // The file was not begun because the work is ending: it is not recorded as finished and
        // holds the marks below it, so the next start brings it back.
        std::function<void(const QString&)> left;
    };
    using Found = std::function<QFuture<void>(const QStringList& files, const WatchFolder& folder,
        const Progress& progress)>;

    using Timing = FolderWatcherTiming;

    static constexpr int steadyChecks = 2;

    struct Callbacks {
        std::function<void(int)> onPending;
        // The files in flight whose work has not begun: what a stop now would leave for the next
        // start. Told with each pending count.
        std::function<void(int)> onUnbegun;
        std::function<void(const WatchFolder&)> onRootLost;
        Found onFound;
    };

    // `watermarks`, when given, must outlive the watcher.
    FolderWatcher(WatchWatermarks* watermarks, Callbacks callbacks, Clock clock = defaultClock,
        FileSize fileSize = defaultFileSize, Timing timing = {});
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Starts watching the enabled folders of the list. A folder that clashes with another gives
    // its problem and nothing changes.
    std::optional<WatchFolder::Problem> watch(const QList<WatchFolder>& folders);
    // Stops delivering; running hand-overs still finish. Safe to call more than once.
    void stop();
    // Finishes when no hand-over is running, or when the timeout has passed.
    QFuture<void> waitUntilIdle(int timeoutMs);
    int pendingCount() const;
    // Whether the stream fell back to polling (or was asked to).
    bool isPolling() const;

    // Hands a batch to the watcher as if the stream had delivered it.
    void receive(const FileEventBatch& events);

    // Advances each folder's mark to the current event id: what happened before is never replayed.
    static void markAllSeen(const QList<QUuid>& folders, WatchWatermarks& watermarks);
    // "<file number>-<size>": one version of a file; unreadableSignature when nothing can be read.
    static QString signature(const QString& path);
    static inline const QString unreadableSignature = QStringLiteral("0--1");
    static std::optional<qint64> defaultFileSize(const QString& path);
    static QDateTime defaultClock();

private:
    using Counts = QHash<QString, int>;
    using Sizes = QHash<QString, qint64>;

    template <typename Work> void onQueueSync(Work work) const;
    template <typename Work> void onQueue(Work work) const;

    void start();
    void handleBatch(const FileEventBatch& events);
    void rootsLost(const QStringList& roots);
    QList<FileEvent> catchUpScan(const std::optional<QDateTime>& at);
    void handle(const QList<FileEvent>& events, quint64 highest);
    bool accepts(const WatchFolder& folder, quint64 floor, const QString& path, quint64 id) const;
    void restoreDone(const WatchFolder& folder);
    // The id a file of this report holds the marks below: its id, or its change time when that
    // is lower (never 0).
    static quint64 resumeID(const FileEvent& event);
    void settle(const QStringList& files, const WatchFolder& folder, const Counts& missing, const Counts& steady);
    void recheck(const QStringList& files, const WatchFolder& folder, const Sizes& before, const Counts& missing,
        const Counts& steady);
    void giveUp(const QString& path);
    void handOver(const QStringList& files, const WatchFolder& folder);
    Progress progressOf();
    void finish(const QStringList& files, const QHash<QString, QString>& signatures, const WatchFolder& folder);
    bool retriesOnce(const QString& path, quint64 id, const WatchFolder& folder);
    void advanceMarks();
    int pendingNow() const;
    int unbegunNow() const;
    void reportPending();
    void wakeIdleWaiters();

    WatchWatermarks* m_watermarks;
    Callbacks m_callbacks;
    Clock m_clock;
    FileSize m_fileSize;
    Timing m_timing;

    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread: the queue

    // Owned by the queue.
    FileEventStream* m_stream = nullptr;
    QList<WatchFolder> m_folders;
    QHash<QString, QString> m_seen;
    QHash<QString, quint64> m_inFlight;
    QSet<QString> m_compressing;
    QSet<QString> m_begunInHand; // handed over and begun by the receiver while their hand-over runs
    QSet<QString> m_doneInHand; // handed over and reported done while their hand-over still runs
    QSet<QString> m_left;       // left unbegun by the receiver: in flight until the next start
    QSet<QString> m_retried;
    quint64 m_highestSeen = 0;
    bool m_stopped = false;
    QHash<QUuid, QDateTime> m_lastLooked;
    QHash<QUuid, quint64> m_floors;
    // Signatures of the files done in each folder (WatchWatermarks::done): a renamed file or one
    // whose attributes alone changed is the same picture.
    QHash<QUuid, QSet<QString>> m_done;
    // Set while the start-up replay has not been delivered: until then events from now on could
    // move the marks past files only the replay brings back.
    bool m_awaitingReplay = false;
    QList<std::shared_ptr<QPromise<void>>> m_idleWaiters;
};
