// The watcher's second half: waiting for files to settle, handing them over, finishing them and
// moving the resume marks. Everything here runs on the watcher's queue.
#include "BrevixCore/WatchFolders/FolderWatcher.h"

#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Threads/WhenFinished.h"

#include <QPointer>
#include <QTimer>

void FolderWatcher::settle(const QStringList& files, const WatchFolder& folder, const Counts& missing,
    const Counts& steady)
{
    Sizes sizes;
    for (const QString& file : files)
        sizes.insert(file, m_fileSize(file).value_or(-1));
    QTimer::singleShot(m_timing.settleDelayMs, m_context, [this, files, folder, sizes, missing, steady] {
        recheck(files, folder, sizes, missing, steady);
    });
}

void FolderWatcher::recheck(const QStringList& files, const WatchFolder& folder, const Sizes& before,
    const Counts& missing, const Counts& steady)
{
    if (m_stopped)
        return;
    Counts newMissing, newSteady;
    QStringList ready, waiting;
    for (const QString& file : files) {
        const std::optional<qint64> size = m_fileSize(file);
        if (!size || *size < 0) {
            const int count = missing.value(file, 0) + 1;
            if (count < steadyChecks) {
                waiting.append(file);
                newMissing.insert(file, count);
            } else {
                giveUp(file);
            }
        } else if (*size == before.value(file, -1)) {
            const int count = steady.value(file, 0) + 1;
            if (count >= steadyChecks) {
                ready.append(file);
            } else {
                waiting.append(file);
                newSteady.insert(file, count);
            }
        } else {
            waiting.append(file);
        }
    }
    if (!ready.isEmpty())
        handOver(ready, folder);
    if (!waiting.isEmpty())
        settle(waiting, folder, newMissing, newSteady);
}

void FolderWatcher::giveUp(const QString& path)
{
    m_inFlight.remove(path);
    advanceMarks();
    reportPending();
}

void FolderWatcher::handOver(const QStringList& files, const WatchFolder& folder)
{
    QHash<QString, QString> signatures;
    for (const QString& file : files) {
        signatures.insert(file, signature(file));
        m_compressing.insert(file);
        m_left.remove(file);
    }
    QFuture<void> done
        = m_callbacks.onFound ? m_callbacks.onFound(files, folder, progressOf()) : QtFuture::makeReadyFuture();
    // Finished or dropped unanswered, the files are done with here; the queue's end drops it.
    WhenFinished::call(done, m_context, [this, files, signatures, folder](const QFuture<void>&) {
        finish(files, signatures, folder);
    });
}

// The receiver's reports come to the queue in the order they were made, so all of them arrive
// before the hand-over's end (whose continuation is queued once its future finishes).
FolderWatcher::Progress FolderWatcher::progressOf()
{
    QPointer<QObject> context = m_context;
    const auto onQueueFor = [this, context](QSet<QString> FolderWatcher::*into) {
        return [this, context, into](const QString& file) {
            if (!context)
                return;
            QMetaObject::invokeMethod(context, [this, into, file] {
                if (!m_compressing.contains(file))
                    return;
                (this->*into).insert(file);
                reportPending();
            }, Qt::QueuedConnection);
        };
    };
    return {onQueueFor(&FolderWatcher::m_begunInHand), onQueueFor(&FolderWatcher::m_doneInHand),
        onQueueFor(&FolderWatcher::m_left)};
}

void FolderWatcher::finish(const QStringList& files, const QHash<QString, QString>& signatures,
    const WatchFolder& folder)
{
    QStringList again;
    for (const QString& file : files) {
        m_compressing.remove(file);
        m_begunInHand.remove(file);
        m_doneInHand.remove(file);
        // Not begun: it stays in flight (the marks stay below it) and is not taken for seen.
        if (m_left.contains(file))
            continue;
        const QString fileSignature = signatures.contains(file) ? signatures.value(file) : signature(file);
        m_seen.insert(file, fileSignature);
        const auto inFlight = m_inFlight.constFind(file);
        if (inFlight == m_inFlight.constEnd())
            continue;
        const quint64 id = *inFlight;
        m_inFlight.erase(inFlight);
        if (m_watermarks) {
            m_watermarks->recordFinished(file, id, fileSignature, folder.id);
            if (m_watermarks->doneSignature(file, folder.id) == fileSignature)
                m_done[folder.id].insert(fileSignature);
        }
        if (!m_stopped && retriesOnce(file, id, folder))
            again.append(file);
    }
    if (!again.isEmpty())
        settle(again, folder, {}, {});
    advanceMarks();
    reportPending();
    wakeIdleWaiters();
}

// A first failure earns one more attempt once the file has settled again (it may have been read
// while a slow writer paused); the file stays in flight meanwhile, so the mark does not pass it.
bool FolderWatcher::retriesOnce(const QString& path, quint64 id, const WatchFolder& folder)
{
    if (!m_watermarks || m_retried.contains(path) || m_watermarks->failureCount(path, folder.id) != 1)
        return false;
    m_retried.insert(path);
    m_inFlight.insert(path, id);
    return true;
}

void FolderWatcher::advanceMarks()
{
    if (!m_watermarks || m_highestSeen == 0 || m_awaitingReplay)
        return;
    quint64 mark = m_highestSeen;
    for (const quint64 id : std::as_const(m_inFlight))
        mark = std::min(mark, id - 1);
    if (mark == 0)
        return;
    for (const WatchFolder& folder : std::as_const(m_folders))
        m_watermarks->advance(mark, folder.id);
}
