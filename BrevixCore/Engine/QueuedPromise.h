#pragma once
// The engine's operations that run as soon as they reach the engine's thread, ahead of a drop
// still being read (a stop, a wait for idle), share this set-up: a started promise whose future
// the caller gets at once, and the work queued to the engine's thread with it.

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPromise>

#include <functional>
#include <memory>

namespace QueuedPromise {

using Work = std::function<void(const std::shared_ptr<QPromise<void>>&)>;

// Queues `work` to `context`'s thread; `work` finishes the promise, then or later.
inline QFuture<void> run(QObject* context, Work work)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    QMetaObject::invokeMethod(
        context, [promise, work = std::move(work)] { work(promise); }, Qt::QueuedConnection);
    return future;
}

} // namespace QueuedPromise
