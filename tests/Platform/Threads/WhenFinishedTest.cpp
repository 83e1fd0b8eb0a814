#include "Platform/Threads/WhenFinished.h"

#include "support/WaitFor.h"

#include <QPromise>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(WhenFinishedTest, TheStepRunsOnceOnTheContextsThreadOnALaterTurn)
{
    QObject owner;
    int runs = 0;
    Qt::HANDLE ranOn = nullptr;
    WhenFinished::call(QtFuture::makeReadyFuture(5), &owner, [&](const QFuture<int>& finished) {
        ++runs;
        ranOn = QThread::currentThreadId();
        EXPECT_EQ(finished.result(), 5);
    });
    // Already finished, and still not inside the call: the caller's own work ends first.
    EXPECT_EQ(runs, 0);
    ASSERT_TRUE(waitFor([&] { return runs == 1; }));
    EXPECT_EQ(ranOn, QThread::currentThreadId());

    // Asked from another thread, the step still runs on the context's.
    std::atomic<int> fromWorker{0};
    QtConcurrent::run([&] {
        WhenFinished::call(QtConcurrent::run([] {}), &owner, [&](const QFuture<void>&) {
            EXPECT_EQ(QThread::currentThread(), owner.thread());
            ++fromWorker;
        });
    }).waitForFinished();
    ASSERT_TRUE(waitFor([&] { return fromWorker == 1; }));

    // A cancelled future ends the wait too; the step sees how it ended.
    QPromise<int> dropped;
    dropped.start();
    bool sawCancel = false;
    WhenFinished::call(dropped.future(), &owner, [&](const QFuture<int>& finished) {
        sawCancel = finished.isCanceled();
    });
    dropped.future().cancel();
    dropped.finish();
    ASSERT_TRUE(waitFor([&] { return sawCancel; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(WhenFinishedTest, AFutureFinishedOnAnotherThreadWhileItIsWatchedEndsTheWaitExactlyOnce)
{
    // The other thread finishes each future the moment this one starts to wait for it, the
    // window in which a continuation could run twice (and crash the second time).
    constexpr int count = 20000;
    std::vector<std::shared_ptr<QPromise<void>>> promises(count);
    for (auto& promise : promises) {
        promise = std::make_shared<QPromise<void>>();
        promise->start();
    }
    std::atomic<int> released{0};
    std::thread finisher([&] {
        for (int i = 0; i < count; ++i) {
            while (released.load() <= i)
                std::this_thread::yield();
            promises[i]->finish();
        }
    });
    QObject owner;
    std::vector<int> runs(count, 0);
    for (int i = 0; i < count; ++i) {
        const QFuture<void> future = promises[i]->future();
        released.store(i + 1);
        WhenFinished::call(future, &owner, [&runs, i](const QFuture<void>&) { ++runs[i]; });
    }
    finisher.join();
    ASSERT_TRUE(waitFor([&] { return std::count(runs.begin(), runs.end(), 1) == count; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), count);
}

TEST(WhenFinishedTest, AContextGoneFirstDropsTheStep)
{
    bool ran = false;
    // Gone while the future still runs.
    auto owner = std::make_unique<QObject>();
    QPromise<void> work;
    work.start();
    WhenFinished::call(work.future(), owner.get(), [&](const QFuture<void>&) { ran = true; });
    owner.reset();
    work.finish();
    // Gone after the future finished but before the step's turn came.
    auto late = std::make_unique<QObject>();
    WhenFinished::call(QtFuture::makeReadyFuture(), late.get(), [&](const QFuture<void>&) { ran = true; });
    late.reset();
    // Gone before the wait asked for from another thread could begin on the context's thread.
    auto far = std::make_unique<QObject>();
    QtConcurrent::run([&] {
        WhenFinished::call(QtFuture::makeReadyFuture(), far.get(), [&](const QFuture<void>&) { ran = true; });
    }).waitForFinished();
    far.reset();
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ran);

    // A step may end its own context.
    auto* closing = new QObject;
    QPointer<QObject> watched(closing);
    WhenFinished::call(QtFuture::makeReadyFuture(), closing, [closing](const QFuture<void>&) { delete closing; });
    ASSERT_TRUE(waitFor([&] { return watched.isNull(); }));
}

} // namespace
