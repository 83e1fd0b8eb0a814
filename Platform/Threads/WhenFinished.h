// Runs a step on an object's thread once a future has finished, however it finished.
//
// This is the one way the program waits for a future that another thread finishes. Qt's own
// `future.then(...)` is not safe for that in the Qt we ship with: a continuation attached while
// the other thread is finishing the future can run twice (once by the attaching thread, which
// sees the future finished, and once more by the finishing thread, which still finds it stored),
// and its second run crashes inside Qt. A watcher learns of the end through the future's own
// locked list of listeners instead, which hears of it exactly once.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <utility>

namespace WhenFinished {

namespace Detail {

template<typename T, typename Step>
void watch(const QFuture<T>& future, QObject* context, Step step)
{
    // A child of the context, on its thread: the context's end takes the watcher and the step
    // with it, so the step never runs for an object that has gone.
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, step = std::move(step)]() mutable {
                         // Let go of the context before the step runs: a step that ends its
                         // context would otherwise delete the watcher inside its own event.
                         const QFuture<T> finished = watcher->future();
                         watcher->setParent(nullptr);
                         watcher->deleteLater();
                         step(finished);
                     });
    watcher->setFuture(future);
}

} // namespace Detail

// Calls `step(future)` on `context`'s thread once `future` has finished, with a value, cancelled
// or failed: the step asks which. It always runs on a later turn of that thread's event loop,
// never inside the call, even when the future has already finished. It does not run at all when
// `context` has gone first. May be called from any thread; the context's thread must run an event
// loop.
template<typename T, typename Step>
void call(const QFuture<T>& future, QObject* context, Step step)
{
    if (!context)
        return;
    if (QThread::currentThread() == context->thread()) {
        Detail::watch(future, context, std::move(step));
        return;
    }
    // A watcher must be made on its context's own thread; a context gone before that turn comes
    // drops the step with the posted call.
    QPointer<QObject> target(context);
    QMetaObject::invokeMethod(
        context,
        [target, future, step = std::move(step)]() mutable {
            if (target)
                Detail::watch(future, target.data(), std::move(step));
        },
        Qt::QueuedConnection);
}

} // namespace WhenFinished
