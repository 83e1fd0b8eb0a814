#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <QThread>
#include <QThreadPool>

#include <utility>

void BatchItems::letGoElsewhere(QList<BatchItem> items)
{
    if (items.isEmpty() || !items.isDetached())
        return; // empty, or still held by another that lets it go itself
    static QThreadPool* const releasing = [] {
        auto* pool = new QThreadPool; // lives as long as the process, so that no exit waits on it
        pool->setMaxThreadCount(1);
        pool->setThreadPriority(QThread::LowPriority);
        return pool;
    }();
    releasing->start([items = std::move(items)]() mutable { items = QList<BatchItem>(); });
}
