#include "BrevixCore/WatchFolders/WatchRunner.h"

#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Threads/ThenOn.h"
#include "Platform/Threads/WhenFinished.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>

#include <algorithm>

WatchRunner::WatchRunner(WatchWatermarks* watermarks, Options options, QObject* parent)
    : QObject(parent), m_watermarks(watermarks), m_options(options)
{
    if (m_watermarks) {
        m_ledger.emplace(m_watermarks->defaults());
        // Before any watch: what a killed process moved into "Done" and did not live to count.
        if (m_ledger->settleMoves() > 0)
            m_watermarks->sync();
    }
    m_thread.setObjectName(QStringLiteral("WatchRunner"));
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    m_thread.start();
}

WatchRunner::~WatchRunner()
{
    // Files not begun wait for the next start; the one in progress is let finish.
    interrupt();
    // The watcher goes first, so that none of its callbacks can reach a runner in pieces.
    QMetaObject::invokeMethod(m_context, [this] {
        if (m_watcher)
            m_watcher->stop();
        m_watcher.reset();
        m_draining.clear();
        m_lifecycle.clear();
        // Work posted here and not yet run (a drain's end the watcher's going just finished) is
        // dropped while this context still exists. Dropping it cancels futures whose continuations
        // are posted here in turn, a few links deep; dropped as the context is deleted, those
        // continuations would find their context already gone.
        for (int link = 0; link < 8; ++link) {
            QCoreApplication::removePostedEvents(m_context, QEvent::MetaCall);
            // The steps waiting for a future here go with their watchers, finished or not.
            qDeleteAll(m_context->findChildren<QFutureWatcherBase*>(Qt::FindDirectChildrenOnly));
        }
        // Deleted as the thread ends: an object must not be deleted inside its own event.
        m_context->deleteLater();
    }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    m_context = nullptr;
}

QFuture<void> WatchRunner::configure(const QList<WatchFolder>& folders, const Callbacks& callbacks)
{
    return enqueueLifecycle([this, folders, callbacks] {
        m_callbacks = callbacks;
        {
            QMutexLocker guard(&m_busyLock);
            m_onBusy = callbacks.onBusy;
        }
        return ThenOn::then(stopNow(), m_context, [this, folders] { startWatching(folders); });
    });
}

QFuture<void> WatchRunner::stop()
{
    return enqueueLifecycle([this] { return stopNow(); });
}

QFuture<void> WatchRunner::enqueueLifecycle(std::function<QFuture<void>()> operation)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    QMetaObject::invokeMethod(m_context, [this, operation = std::move(operation), promise] {
        m_lifecycle.emplace_back(operation, promise);
        runNextLifecycle();
    }, Qt::QueuedConnection);
    return future;
}

void WatchRunner::runNextLifecycle()
{
    if (m_lifecycleRunning || m_lifecycle.empty())
        return;
    m_lifecycleRunning = true;
    auto [operation, promise] = std::move(m_lifecycle.front());
    m_lifecycle.pop_front();
    auto done = [this, promise] {
        promise->finish();
        m_lifecycleRunning = false;
        runNextLifecycle();
    };
    WhenFinished::call(operation(), m_context, [done](const QFuture<void>&) { done(); });
}

QFuture<void> WatchRunner::stopNow()
{
    std::shared_ptr<FolderWatcher> old = std::exchange(m_watcher, nullptr);
    beginGeneration();
    // The draining watcher is owned here, not by the continuation, so that it is always
    // destroyed on this thread and never on its own queue.
    FolderWatcher* draining = old.get();
    auto finishStop = [this, draining] {
        m_draining.erase(std::remove_if(m_draining.begin(), m_draining.end(),
                             [draining](const auto& watcher) { return watcher.get() == draining; }),
            m_draining.end());
        m_access.endAll();
        // Whatever the files in flight recorded reaches the disk before the stop is over.
        if (m_watermarks)
            m_watermarks->sync();
        endBusy();
    };
    if (!old) {
        finishStop();
        return QtFuture::makeReadyFuture();
    }
    old->stop();
    QFuture<void> idle = old->waitUntilIdle(m_options.drainTimeoutMs);
    m_draining.push_back(std::move(old));
    return ThenOn::then(idle, m_context, finishStop);
}

void WatchRunner::startWatching(const QList<WatchFolder>& folders)
{
    m_unreachable.clear();
    m_rebookmarked.clear();
    QList<WatchFolder> enabled;
    QSet<QUuid> all;
    for (const WatchFolder& folder : folders) {
        all.insert(folder.id);
        if (folder.isEnabled)
            enabled.append(folder);
    }
    QList<WatchFolder> ready;
    for (const WatchFolder& folder : WatchFolderStore::validate(enabled).folders)
        if (const auto prepared = prepare(folder))
            ready.append(*prepared);
    if (ready.isEmpty())
        return;
    if (m_watermarks)
        m_watermarks->prune(all);
    beginGeneration();
    std::shared_ptr<FolderWatcher> watcher = makeWatcher(m_generation);
    if (!watcher->watch(ready))
        m_watcher = std::move(watcher);
}

std::shared_ptr<FolderWatcher> WatchRunner::makeWatcher(int generation)
{
    QPointer<QObject> context = m_context;
    FolderWatcher::Callbacks callbacks;
    // The watcher goes before the runner's members do (see the destructor): its queue may call in.
    callbacks.onPending = [this, generation](int count) { reportBusy(generation, count); };
    callbacks.onUnbegun = [this, generation](int count) {
        QMutexLocker guard(&m_busyLock);
        if (generation == m_busyGeneration)
            m_unbegun = count;
    };
    callbacks.onRootLost = [this, context](const WatchFolder& folder) {
        if (context)
            folderLost(folder);
    };
    callbacks.onFound = [this, context](const QStringList& files, const WatchFolder& folder,
                            const FolderWatcher::Progress& progress) {
        return context ? handle(files, folder, progress) : QtFuture::makeReadyFuture();
    };
    return std::make_shared<FolderWatcher>(m_watermarks, callbacks, FolderWatcher::defaultClock,
        FolderWatcher::defaultFileSize, m_options.timing);
}

void WatchRunner::beginGeneration()
{
    QMutexLocker guard(&m_busyLock);
    m_busyGeneration = ++m_generation;
}

void WatchRunner::reportBusy(int generation, int count)
{
    QMutexLocker guard(&m_busyLock);
    if (generation != m_busyGeneration || count == m_busy)
        return;
    m_busy = count;
    if (m_onBusy)
        m_onBusy(count);
}

// At a stop, with the watch's files finished or left: nothing is in hand any more.
void WatchRunner::endBusy()
{
    QMutexLocker guard(&m_busyLock);
    m_unbegun = 0;
    if (m_busy == 0)
        return;
    m_busy = 0;
    if (m_onBusy)
        m_onBusy(0);
}

int WatchRunner::unbegun() const
{
    QMutexLocker guard(&m_busyLock);
    return m_unbegun;
}

QFuture<int> WatchRunner::busy()
{
    return onActor([this] {
        QMutexLocker guard(&m_busyLock);
        return m_busy;
    });
}

QFuture<QList<WatchRunner::Unreachable>> WatchRunner::unreachable()
{
    return onActor([this] { return m_unreachable; });
}

QFuture<QList<WatchFolder>> WatchRunner::rebookmarked()
{
    return onActor([this] { return m_rebookmarked; });
}

QFuture<int> WatchRunner::openScopeCount()
{
    return onActor([this] { return m_access.openCount(); });
}

QFuture<QList<WatchRunner::Run>> WatchRunner::runs()
{
    return onActor([this] { return m_runs; });
}

QFuture<QList<WatchRunner::Failure>> WatchRunner::failures()
{
    return onActor([this] { return m_failures; });
}

QFuture<QList<WatchRunner::Kept>> WatchRunner::kepts()
{
    return onActor([this] { return m_kepts; });
}

QFuture<std::pair<int, qint64>> WatchRunner::savedBytesTotal()
{
    return onActor([this] {
        qint64 saved = 0;
        for (const Run& run : std::as_const(m_runs))
            saved += run.savedBytes();
        return std::pair<int, qint64>(int(m_runs.size()), saved);
    });
}

QFuture<void> WatchRunner::setOnUnreachable(std::function<void(const Unreachable&)> onUnreachable)
{
    return onActor([this, onUnreachable = std::move(onUnreachable)] { m_onUnreachable = onUnreachable; });
}

QFuture<void> WatchRunner::handle(const QStringList& files, const WatchFolder& folder,
    const FolderWatcher::Progress& progress)
{
    return onActor([this, files, folder, progress] { handleNow(files, folder, progress); });
}

QFuture<void> WatchRunner::folderLost(const WatchFolder& folder)
{
    return onActor([this, folder] {
        const Unreachable lost{folder.id, folder.folder, false};
        m_unreachable.append(lost);
        if (m_onUnreachable)
            m_onUnreachable(lost);
    });
}
