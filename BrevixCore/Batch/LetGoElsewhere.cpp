#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <QMutex>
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

void letGoOfWaiting(Releasing& releasing)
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
    pool->start([] { letGoOfWaiting(*releasing); });
}
