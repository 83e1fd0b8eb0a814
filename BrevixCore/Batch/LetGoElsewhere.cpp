#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <utility>

namespace {

// The lists waiting to be let go of, and whether the worker has been sent for: lists handed over
// while it works are taken on its round, so that a snapshot every few milliseconds does not wake
// a thread every time.
struct Releasing
{
    QMutex mutex;
    QList<QList<BatchItem>> waiting;
    bool sentFor = false;
};

void letGoOfWaiting(Releasing& releasing, QPointer<QObject> home)
{
    for (;;) {
        QList<QList<BatchItem>> lists;
        {
            const QMutexLocker lock(&releasing.mutex);
            if (releasing.waiting.isEmpty()) {
                releasing.sentFor = false;
                return;
            }
            lists = std::exchange(releasing.waiting, {});
        }
        // The items go here, each list keeping its storage; the storage itself (one large block
        // from the window thread's heap per list) is freed back on the window's thread. Freed
        // here, it took that heap's lock, and a worker the scheduler kept waiting while it held
        // it kept the window waiting too, by up to a frame.
        for (QList<BatchItem>& list : lists)
            list.clear();
        if (!home || !QMetaObject::invokeMethod(
                         home.data(), [emptied = std::move(lists)] { Q_UNUSED(emptied) }, Qt::QueuedConnection))
            lists.clear();
    }
}

} // namespace

void BatchItems::letGoElsewhere(QList<BatchItem> items)
{
    if (items.isEmpty() || !items.isDetached())
        return; // empty, or still held by another that lets it go itself
    // Both live as long as the process, so that no exit waits on them.
    static Releasing* const releasing = new Releasing;
    static QThreadPool* const pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    {
        const QMutexLocker lock(&releasing->mutex);
        releasing->waiting.append(std::move(items));
        if (std::exchange(releasing->sentFor, true))
            return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    const QPointer<QObject> home = app && app->thread() == QThread::currentThread() ? app : nullptr;
    pool->start([home] { letGoOfWaiting(*releasing, home); });
}
