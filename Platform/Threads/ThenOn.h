// Runs a step on an object's thread once a future has finished, on behalf of that object, and
// drops it quietly when the object has gone meanwhile.
//
// Qt's own `future.then(context, step)` asserts that the context is still alive when the future
// finishes: a window or model closed while a save or a read was still running would stop a debug
// build, and a release build drops the step with a warning and never finishes the future it
// returned. Here the object's end simply cancels the returned future. (Qt's continuations are
// also unsafe across threads; see WhenFinished.h.)
#pragma once

#include <QFuture>
#include <QObject>
#include <QPromise>

#include "Platform/Threads/WhenFinished.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace ThenOn {

namespace Detail {

template<typename R, typename Call>
void fulfil(QPromise<R>& promise, Call&& call)
{
    if constexpr (std::is_void_v<R>) {
        call();
    } else {
        promise.addResult(call());
    }
    promise.finish();
}

template<typename T, typename Step>
struct StepResult : std::invoke_result<Step, const T&> {};
template<typename Step>
struct StepResult<void, Step> : std::invoke_result<Step> {};

// The step will never run: whoever holds the returned future sees it cancelled and finished.
template<typename R>
void abandon(QPromise<R>& promise)
{
    promise.future().cancel();
    promise.finish();
}

} // namespace Detail

// `step` takes the future's value (nothing for a QFuture<void>) and runs on `context`'s thread,
// always on a later turn of its event loop, and only while `context` lives. The returned future
// carries the step's value; it is cancelled when the parent was (or failed), or when `context`
// went before the step could run.
template<typename T, typename Step>
auto then(QFuture<T> future, QObject* context, Step step)
{
    using Result = typename Detail::StepResult<T, Step>::type;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> result = promise->future();
    promise->start();
    // Once this returns the step holds the only reference to the promise: when the context goes
    // first, the step goes with it, and a promise destroyed unfinished ends cancelled.
    WhenFinished::call(future, context, [promise, step = std::move(step)](const QFuture<T>& finished) mutable {
        if (finished.isCanceled()) {
            Detail::abandon(*promise);
        } else if constexpr (std::is_void_v<T>) {
            Detail::fulfil(*promise, step);
        } else if (finished.resultCount() == 0) {
            Detail::abandon(*promise);
        } else {
            Detail::fulfil(*promise, [&step, value = finished.result()]() mutable { return step(value); });
        }
    });
    return result;
}

} // namespace ThenOn
