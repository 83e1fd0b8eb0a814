// Runs a step on the main thread once a future has finished, on behalf of a main-thread object,
// and drops it quietly when that object has gone meanwhile.
//
// Qt's own `future.then(context, step)` asserts that the context is still alive when the future
// finishes: a window or model closed while a save or a read was still running would stop a debug
// build, and a release build drops the step with a warning and never finishes the future it
// returned. Here the object's end simply cancels the returned future.
#pragma once

#include <QCoreApplication>
#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QPromise>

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

// `step` takes the future's value (nothing for a QFuture<void>) and runs on the main thread, always
// on a later turn of its event loop, and only while `context` (an object of the main thread)
// lives. The returned future carries the step's value; it is cancelled when the parent was, or
// when `context` went before the step could run.
template<typename T, typename Step>
auto then(QFuture<T> future, QObject* context, Step step)
{
    using Result = typename Detail::StepResult<T, Step>::type;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> result = promise->future();
    promise->start();
    QPointer<QObject> target(context);
    // Posted to the application, not to the context: whether the context still lives can only be
    // asked safely on its own thread, and that question is asked when the step comes to run.
    const auto post = [target, promise](auto run) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, promise, run = std::move(run)]() mutable {
                if (target)
                    Detail::fulfil(*promise, run);
                else
                    Detail::abandon(*promise);
            },
            Qt::QueuedConnection);
    };
    QFuture<void> posted;
    if constexpr (std::is_void_v<T>) {
        posted = future.then(QtFuture::Launch::Sync, [post, step = std::move(step)]() mutable { post(std::move(step)); });
    } else {
        posted = future.then(QtFuture::Launch::Sync, [post, step = std::move(step)](const T& value) mutable {
            post([step = std::move(step), value]() mutable { return step(value); });
        });
    }
    // A cancelled parent never calls the step above; the finished parent's continuation is kept
    // as long as the parent is, so the promise is ended here rather than left to its destructor.
    posted.onCanceled([promise] { Detail::abandon(*promise); });
    return result;
}

} // namespace ThenOn
