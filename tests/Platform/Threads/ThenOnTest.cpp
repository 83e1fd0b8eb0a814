#include "Platform/Threads/ThenOn.h"

#include "support/WaitFor.h"

#include <QPromise>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

TEST(ThenOnTest, TheStepRunsOnTheMainThreadOnALaterTurnAndCarriesItsValue)
{
    QObject owner;
    Qt::HANDLE ranOn = nullptr;
    QFuture<int> doubled = ThenOn::then(QtConcurrent::run([] { return 21; }), &owner, [&](int value) {
        ranOn = QThread::currentThreadId();
        return value * 2;
    });
    EXPECT_EQ(resultOf(doubled), 42);
    EXPECT_EQ(ranOn, QThread::currentThreadId());

    // Even a future that has already finished waits for the next turn: the caller's own work
    // ends before the step runs.
    bool ran = false;
    QFuture<void> later = ThenOn::then(QtFuture::makeReadyFuture(), &owner, [&] { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_TRUE(finishes(later));
    EXPECT_TRUE(ran);
}

TEST(ThenOnTest, AnOwnerGoneBeforeTheFutureFinishesDropsTheStepAndCancelsItsFuture)
{
    // The case that stopped debug builds: a model closed while a save was still running.
    auto owner = std::make_unique<QObject>();
    QPromise<int> work;
    work.start();
    std::atomic<bool> ran{false};
    QFuture<int> result = ThenOn::then(work.future(), owner.get(), [&](int) {
        ran = true;
        return 1;
    });
    owner.reset();
    QtConcurrent::run([&work] {
        work.addResult(7);
        work.finish();
    }).waitForFinished();
    ASSERT_TRUE(waitFor([&] { return result.isFinished(); }));
    EXPECT_TRUE(result.isCanceled());
    EXPECT_FALSE(ran);

    // Gone after the future finished but before the step's turn came: dropped too.
    auto late = std::make_unique<QObject>();
    QFuture<void> dropped = ThenOn::then(QtFuture::makeReadyFuture(), late.get(), [&] { ran = true; });
    late.reset();
    ASSERT_TRUE(finishes(dropped));
    EXPECT_TRUE(dropped.isCanceled());
    EXPECT_FALSE(ran);
}

TEST(ThenOnTest, ACancelledParentCancelsTheResultWithoutRunningTheStep)
{
    QObject owner;
    QPromise<int> work;
    work.start();
    bool ran = false;
    QFuture<int> result = ThenOn::then(work.future(), &owner, [&](int value) {
        ran = true;
        return value;
    });
    work.future().cancel();
    work.finish();
    ASSERT_TRUE(waitFor([&] { return result.isFinished(); }));
    EXPECT_TRUE(result.isCanceled());
    EXPECT_FALSE(ran);
}

} // namespace
