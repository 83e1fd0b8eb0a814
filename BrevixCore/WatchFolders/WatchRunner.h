// The worker of the watch folders. It readies the enabled folders (bookmarks resolved, folders in
// a trash refused), runs one FolderWatcher over them, and compresses every file handed over with
// the folder's own settings into its destination, one file and one delivery at a time for all
// folders together. Afterwards the original stays or moves into the folder's "Done" folder.
// Every outcome becomes a record, reported through the callbacks and kept for the runner's life.
// Each file's progress (the outputs written, the file done) goes into WatchWatermarks and onto
// disk as the file ends, so a file already done is passed over when it is handed over again and a
// retry never writes an output twice. An original is kept instead of an output by the engine's
// rule (OriginalKeeping). Access to the folders goes through one ScopedAccess, ended at each stop.
//
// The runner is an actor: a QObject on its own thread whose state is touched only there. Every
// operation is posted to that thread and answered with a QFuture; callbacks run on that thread,
// except onBusy (below).
// configure() and stop() are queued behind each other: each runs to its end (including the
// drain of up to two minutes in which the old watcher's files are finished) before the next
// starts, so every watcher started is also stopped, and an older call never ends the access of a
// newer watch. The runner keeps serving hand-overs while it drains.
//
// The count of files in hand comes from the watcher's queue and is told from there at once: the
// runner's own thread is busy compressing the very files it counts, so a count sent through it
// would arrive only once the whole group had ended.
//
// Each run is counted in the WatchRunLedger (with the watermarks, over the same preferences)
// before it is reported, and reaches the disk with the file's end: a history entry the process
// did not live to write is written by the next start. An original that moves into "Done" has its
// count put on disk before it moves, and a new runner first counts what a killed one moved and
// did not count.
//
// At quit the work ends in order: interrupt() lets the file in progress finish and begins no
// other (the files not begun stay in flight for the next start, by the resume rules), and
// abandon() makes the file in progress write nothing more, so that nothing is written once the
// history of the run has been taken.
#pragma once

#include "BrevixCore/WatchFolders/FolderWatcher.h"
#include "BrevixCore/WatchFolders/WatchFolder.h"
#include "BrevixCore/WatchFolders/WatchRunLedger.h"
#include "BrevixCore/WatchFolders/WatchRunnerRecords.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/SecurityScope/ScopedAccess.h"

#include <QFuture>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

struct Delivery;
class WatchWatermarks;

struct WatchRunnerOptions {
    FolderWatcherTiming timing;
    int drainTimeoutMs = 120000; // how long a stop waits for the files in flight
};

class WatchRunner : public QObject {
public:
    using Run = WatchRecords::Run;
    using Failure = WatchRecords::Failure;
    using Kept = WatchRecords::Kept;
    using Unreachable = WatchRecords::Unreachable;

    struct Callbacks {
        std::function<void(const Run&)> onRun;
        std::function<void(const Failure&)> onFailure;
        std::function<void(const Kept&)> onKept;
        std::function<void(int)> onBusy;
    };

    using Options = WatchRunnerOptions;

    // `watermarks`, when given, must outlive the runner.
    explicit WatchRunner(WatchWatermarks* watermarks, Options options = {}, QObject* parent = nullptr);
    ~WatchRunner() override;

    // Stops the current watch, then watches the enabled, valid and reachable folders of the list.
    QFuture<void> configure(const QList<WatchFolder>& folders, const Callbacks& callbacks);
    QFuture<void> stop();

    QFuture<int> busy();
    // Any thread, without waiting: the files in hand that no work has begun on, which a stop now
    // leaves for the next start (the one in progress runs to its end). As the watcher last told it.
    int unbegun() const;
    QFuture<QList<Unreachable>> unreachable();
    QFuture<QList<WatchFolder>> rebookmarked();
    QFuture<int> openScopeCount();
    QFuture<QList<Run>> runs();
    QFuture<QList<Failure>> failures();
    QFuture<QList<Kept>> kepts();
    // The number of runs and the bytes they saved.
    QFuture<std::pair<int, qint64>> savedBytesTotal();
    QFuture<void> setOnUnreachable(std::function<void(const Unreachable&)> onUnreachable);

    // Processes every file with every delivery of the folder; what the watcher hands over. Each
    // file is told to `progress` as it is done, or as left when the work was interrupted.
    QFuture<void> handle(const QStringList& files, const WatchFolder& folder,
        const FolderWatcher::Progress& progress = {});
    // From now on no file is begun; the one in progress runs to its end. Any thread; for good.
    void interrupt() { m_interrupted.store(true); }
    // The file in progress writes, copies and moves nothing more; it is left for the next start.
    void abandon()
    {
        m_interrupted.store(true);
        m_abandoned.store(true);
    }
    QFuture<void> folderLost(const WatchFolder& folder);

    // True when the folder lies in a trash: a ".Trash"/".Trashes"/".Trash-<uid>" component, or
    // inside the user's XDG trash folder.
    static bool isInTrash(const QString& path);

private:
    template <typename Work> auto onActor(Work work) -> QFuture<std::invoke_result_t<Work>>;
    QFuture<void> enqueueLifecycle(std::function<QFuture<void>()> operation);
    void runNextLifecycle();
    QFuture<void> stopNow();
    void startWatching(const QList<WatchFolder>& folders);
    // A new watch (or none): counts of another generation are dropped from now on.
    void beginGeneration();
    // Any thread: the watcher's count of files in hand, told on when it changes under the watch
    // that is current.
    void reportBusy(int generation, int count);
    void endBusy();
    std::shared_ptr<FolderWatcher> makeWatcher(int generation);
    std::optional<WatchFolder> prepare(const WatchFolder& folder);

    enum class Outcome { succeeded, failed, givenUp, left };
    // One file being processed: its version when its processing began and the outputs an
    // earlier attempt already wrote for that version (delivery id -> path).
    struct Attempt {
        QString file;
        QString signature;
        QHash<QString, QString> written;
    };

    void handleNow(const QStringList& files, const WatchFolder& folder, const FolderWatcher::Progress& progress);
    bool handleFile(const QString& file, const QList<Delivery>& deliveries, const NamingRule& naming,
        const WatchFolder& folder);
    bool isDone(const QString& file, const QString& signature, const WatchFolder& folder) const;
    SafeFileOps::ClaimNotice claimNotice(const Attempt& attempt, const QString& key, const WatchFolder& folder);
    Outcome process(const Attempt& attempt, const Delivery& delivery, const Delivery& last, const NamingRule& naming,
        const WatchFolder& folder);
    static bool keepsOriginal(const QString& file, const CompressionSettings& settings, const Codec::Result& result,
        qint64 originalBytes);
    Outcome finishWritten(const Attempt& attempt, const Delivery& delivery, const Delivery& last,
        const WatchFolder& folder, const QString& output, qint64 originalBytes, qint64 outputBytes);
    std::optional<QString> keepOriginal(const Attempt& attempt, const Delivery& delivery, const Delivery& last,
        const NamingRule& naming, const WatchFolder& folder);
    Outcome recordFailure(Failure failure);
    void recordKept(const Kept& kept);

    WatchWatermarks* m_watermarks;
    Options m_options;
    std::atomic<bool> m_interrupted{false};
    std::atomic<bool> m_abandoned{false};
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread

    // Touched only on m_thread.
    std::shared_ptr<FolderWatcher> m_watcher;
    std::vector<std::shared_ptr<FolderWatcher>> m_draining; // stopped, finishing their hand-overs
    ScopedAccess m_access; // the watched folders and destinations of the current watch
    QList<Run> m_runs;
    QSet<QString> m_reported; // the outputs of m_runs
    QList<Failure> m_failures;
    QList<Kept> m_kepts;
    Callbacks m_callbacks;
    std::function<void(const Unreachable&)> m_onUnreachable;
    int m_generation = 0;
    std::optional<WatchRunLedger> m_ledger; // with the watermarks

    // The count of files in hand, told from the watcher's queue: guarded by m_busyLock.
    mutable QMutex m_busyLock;
    int m_busy = 0;
    int m_unbegun = 0;
    int m_busyGeneration = 0;
    std::function<void(int)> m_onBusy;
    QList<Unreachable> m_unreachable;
    QList<WatchFolder> m_rebookmarked;
    std::deque<std::pair<std::function<QFuture<void>()>, std::shared_ptr<QPromise<void>>>> m_lifecycle;
    bool m_lifecycleRunning = false;
};

template <typename Work>
auto WatchRunner::onActor(Work work) -> QFuture<std::invoke_result_t<Work>>
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        m_context,
        [promise, work = std::move(work)]() mutable {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                promise->addResult(work());
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    return future;
}
