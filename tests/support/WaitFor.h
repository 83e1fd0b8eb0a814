#pragma once
// Waiting in tests for something that happens on another thread or in the event loop: the
// condition is checked while events are processed, until it holds or the timeout passes.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFuture>
#include <QThread>

template <typename Condition>
bool waitFor(Condition condition, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// The future's result, with the event loop running meanwhile.
template <typename T>
T resultOf(QFuture<T> future, int timeoutMs = 20000)
{
    waitFor([&future] { return future.isFinished(); }, timeoutMs);
    return future.result();
}

inline bool finishes(QFuture<void> future, int timeoutMs = 20000)
{
    return waitFor([&future] { return future.isFinished(); }, timeoutMs);
}
