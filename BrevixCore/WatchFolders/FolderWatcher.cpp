/*
 * Runs the watcher's thread and life cycle: public calls become work posted to m_context, the
 * object living on that thread. watch() replaces the folder list and calls start(), which loads
 * floors and known signatures before it creates the stream, so the first batch is already filtered
 * against them. Batches from the stream and from receive() both end in handleBatch().
 */
#include "BrevixCore/WatchFolders/FolderWatcher.h"

#include "BrevixCore/WatchFolders/WatchFolderRules.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/FileEvents/EventIdClock.h"
#include "Platform/FileEvents/FileEventStream.h"
#include "Platform/FileEvents/TreeScan.h"
#include "Platform/Files/FilePaths.h"

#include <QTimer>

#include <sys/stat.h>

template <typename Work>
void FolderWatcher::onQueueSync(Work work) const
{
    // Work already on the queue runs directly, because a blocking call from a thread to itself
    // would deadlock.
    if (QThread::currentThread() == &m_thread)
        work();
    else
        QMetaObject::invokeMethod(m_context, std::move(work), Qt::BlockingQueuedConnection);
}

template <typename Work>
void FolderWatcher::onQueue(Work work) const
{
    // Posts even when called on the queue, and returns before the work runs, so the work must not
    // capture the caller's locals by reference.
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

FolderWatcher::FolderWatcher(WatchWatermarks* watermarks, Callbacks callbacks, Clock clock, FileSize fileSize,
    Timing timing)
    : m_watermarks(watermarks), m_callbacks(std::move(callbacks)), m_clock(std::move(clock)),
      m_fileSize(std::move(fileSize)), m_timing(timing)
{
    m_thread.setObjectName(QStringLiteral("brevix.watcher"));
    // Created without a parent, since Qt refuses to move an object that has one to another thread.
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

FolderWatcher::~FolderWatcher()
{
    // The stream, its timers and pending re-checks belong to the queue: they go there.
    onQueueSync([this] {
        m_stopped = true;
        delete m_stream;
        m_stream = nullptr;
        // Waiters are finished here so that nobody holding a waitUntilIdle() future is left
        // hanging; their timers go with the context.
        for (const auto& waiter : std::as_const(m_idleWaiters))
            waiter->finish();
        m_idleWaiters.clear();
        // Deleted as the thread ends: an object must not be deleted inside its own event.
        m_context->deleteLater();
    });
    m_thread.quit();
    // The members used on the queue must outlive the thread, so destruction waits for it to end.
    m_thread.wait();
    m_context = nullptr;
}

std::optional<WatchFolder::Problem> FolderWatcher::watch(const QList<WatchFolder>& folders)
{
    QList<WatchFolder> kept;
    for (const WatchFolder& folder : folders)
        if (folder.isEnabled)
            kept.append(folder);
    // Checked against the enabled folders alone, so a disabled folder cannot cause a clash. An
    // empty list passes and simply ends the watching.
    for (const WatchFolder& folder : std::as_const(kept))
        if (const auto problem = folder.check(kept))
            return problem;
    onQueueSync([this, kept] {
        m_folders = kept;
        m_seen.clear();
        m_inFlight.clear();
        m_compressing.clear();
        m_begunInHand.clear();
        m_doneInHand.clear();
        m_left.clear();
        m_retried.clear();
        m_highestSeen = 0;
        m_stopped = false;
        m_done.clear();
        m_awaitingReplay = false;
        start();
    });
    return std::nullopt;
}

// On the queue.
void FolderWatcher::start()
{
    delete m_stream;
    m_stream = nullptr;
    if (m_folders.isEmpty())
        return;
    const quint64 current = m_watermarks ? m_watermarks->currentEventID() : EventIdClock::now();
    QHash<QUuid, quint64> floors;
    QHash<QString, QString> restored;
    std::optional<quint64> lowest;
    QStringList roots;
    for (const WatchFolder& folder : std::as_const(m_folders)) {
        roots.append(folder.folder);
        // A folder without a mark starts at the current id, which is stored at once so that a
        // later start resumes from there. With marks 500 and none, and current id 900, the floors
        // are 500 and 900. The stream replays from 500, and accepts() rejects ids up to 900 for
        // the second folder.
        std::optional<quint64> mark = m_watermarks ? m_watermarks->mark(folder.id) : std::nullopt;
        if (!mark && m_watermarks)
            m_watermarks->advance(current, folder.id);
        const quint64 floor = mark.value_or(current);
        floors.insert(folder.id, floor);
        // Without watermarks `lowest` stays empty, so the stream begins at sinceNow and no replay
        // is awaited.
        if (!m_watermarks)
            continue;
        lowest = lowest ? std::min(*lowest, floor) : floor;
        restoreDone(folder);
        const QSet<QString> retry = m_watermarks->pathsToRetry(folder.id);
        const auto finished = m_watermarks->finished(folder.id);
        // Files due for a retry are left out: with their old signature in m_seen, accepts() would
        // turn them away as unchanged.
        for (auto it = finished.constBegin(); it != finished.constEnd(); ++it)
            if (!retry.contains(it.key()))
                restored.insert(it.key(), it->signature);
    }
    const QDateTime now = m_clock();
    m_floors = floors;
    for (auto it = restored.constBegin(); it != restored.constEnd(); ++it)
        m_seen.insert(it.key(), it.value());
    for (const WatchFolder& folder : std::as_const(m_folders))
        if (!m_lastLooked.contains(folder.id))
            m_lastLooked.insert(folder.id, now);

    if (!m_timing.useStream)
        return;
    FileEventStream::Options options;
    options.roots = roots;
    options.since = lowest.value_or(FileEventStream::sinceNow);
    options.latencyMs = m_timing.latencyMs;
    options.pollIntervalMs = m_timing.pollIntervalMs;
    options.polling = m_timing.polling;
    // Must be set before the stream starts, because the historyDone event is what clears it and
    // lets advanceMarks() move again.
    m_awaitingReplay = options.since != FileEventStream::sinceNow;
    m_stream = new FileEventStream(options, [this](const FileEventBatch& batch) { handleBatch(batch); }, m_context);
    m_stream->start();
}

// The done records follow the files still in the folder (outside "Done" and the destination,
// which are never handed over); the rest are forgotten.
void FolderWatcher::restoreDone(const WatchFolder& folder)
{
    // Without done records there is nothing to match, which spares a scan of the whole tree.
    if (m_watermarks->done(folder.id).isEmpty())
        return;
    const QString doneFolder = folder.folder + QLatin1Char('/') + WatchFolderRules::doneFolderName;
    QHash<QString, QString> present;
    for (const ScannedFile& file : TreeScan::files(folder.folder)) {
        if (isWithin(file.path, doneFolder) || isWithin(file.path, folder.destination))
            continue;
        // The same form as signature(): file number 812 with 4096 bytes gives "812-4096", so a
        // renamed file still matches its record.
        present.insert(QStringLiteral("%1-%2").arg(file.inode).arg(file.size), file.path);
    }
    m_watermarks->pruneDone(folder.id, present);
    QSet<QString>& signatures = m_done[folder.id];
    for (const QString& signature : m_watermarks->done(folder.id))
        signatures.insert(signature);
}

void FolderWatcher::stop()
{
    onQueueSync([this] {
        // The flag makes handle() and recheck() return early and keeps finish() from retrying;
        // files in flight stay there, holding the marks, until watch() resets the state.
        m_stopped = true;
        delete m_stream;
        m_stream = nullptr;
    });
}

QFuture<void> FolderWatcher::waitUntilIdle(int timeoutMs)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    onQueue([this, promise, timeoutMs] {
        if (m_compressing.isEmpty()) {
            promise->finish();
            return;
        }
        m_idleWaiters.append(promise);
        QTimer::singleShot(std::max(0, timeoutMs), m_context, [this, promise] {
            // Only a promise still in the list is finished, so the timer and wakeIdleWaiters()
            // cannot both finish it.
            if (m_idleWaiters.removeOne(promise))
                promise->finish();
        });
    });
    return future;
}

void FolderWatcher::wakeIdleWaiters()
{
    if (!m_compressing.isEmpty())
        return;
    // The list is emptied before any promise finishes, so a continuation that adds a waiter does
    // not change the list being walked.
    for (const auto& waiter : std::exchange(m_idleWaiters, {}))
        waiter->finish();
}

int FolderWatcher::pendingCount() const
{
    int count = 0;
    // Capturing the local by reference works because onQueueSync() returns only after the work has
    // run.
    onQueueSync([this, &count] { count = pendingNow(); });
    return count;
}

bool FolderWatcher::isPolling() const
{
    bool polling = false;
    onQueueSync([this, &polling] { polling = m_stream && m_stream->isPolling(); });
    return polling;
}

void FolderWatcher::receive(const FileEventBatch& events)
{
    onQueue([this, events] { handleBatch(events); });
}

void FolderWatcher::markAllSeen(const QList<QUuid>& folders, WatchWatermarks& watermarks)
{
    const quint64 current = watermarks.currentEventID();
    for (const QUuid& folder : folders)
        watermarks.advance(current, folder);
}

QString FolderWatcher::signature(const QString& path)
{
    struct stat info {};
    if (::stat(FilePaths::nativePath(path).constData(), &info) != 0)
        return unreadableSignature;
    return QStringLiteral("%1-%2").arg(quint64(info.st_ino)).arg(qint64(info.st_size));
}

std::optional<qint64> FolderWatcher::defaultFileSize(const QString& path)
{
    struct stat info {};
    // No size means the file cannot be read: accepts() turns it away, and recheck() counts it as
    // missing.
    if (::stat(FilePaths::nativePath(path).constData(), &info) != 0)
        return std::nullopt;
    return qint64(info.st_size);
}

QDateTime FolderWatcher::defaultClock()
{
    return QDateTime::currentDateTimeUtc();
}
