// Workers are scheduled behind the window's thread; the toolkit's pool, which the window waits
// on while it paints, never is, whichever thread asks it for work.
#include "Platform/Process/WorkerPriority.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

// The policy alone, without the flag that threads made later start afresh.
int policyOfThisThread()
{
    return ::sched_getscheduler(pid_t(::syscall(SYS_gettid))) & ~SCHED_RESET_ON_FORK;
}

}

TEST(WorkerPriority, BatchWorkersRunBelowTheToolkitPoolTheyUse)
{
    WorkerPriority::startToolkitPoolHere();
    const int window = niceOfThisThread();
    std::atomic<int> worker = 0;
    std::atomic<int> workerPolicy = -1; // stays the normal one
    std::atomic<int> lowerInThePool = 0;
    std::thread batch([&] {
        WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork);
        WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork); // once per thread
        worker = niceOfThisThread();
        workerPolicy = policyOfThisThread();
        // Asking for as many tasks as the pool has threads, each held until all have started,
        // reaches every one of them.
        const int count = QThreadPool::globalInstance()->maxThreadCount();
        const auto started = std::make_shared<QSemaphore>();
        const auto done = std::make_shared<QSemaphore>();
        for (int i = 0; i < count; ++i)
            QThreadPool::globalInstance()->start([&lowerInThePool, window, count, started, done] {
                if (niceOfThisThread() != window || policyOfThisThread() != SCHED_OTHER)
                    ++lowerInThePool;
                started->release();
                started->acquire(count); // not before every task has started
                started->release(count);
                done->release();
            });
        done->acquire(count);
    });
    batch.join();
    EXPECT_EQ(worker, std::min(19, window + int(WorkerPriority::Step::batchWork)));
    EXPECT_EQ(workerPolicy, SCHED_OTHER);
    EXPECT_EQ(lowerInThePool, 0) << "no pool thread was made by the worker";
}

TEST(WorkerPriority, ThumbnailsStayUnderTheNormalPolicyAndAWindowlessBatchIsNotLowered)
{
    const int window = niceOfThisThread();
    const auto standingOfAThreadThat = [](auto&& lower) {
        WorkerPriority::Standing standing;
        std::thread([&] {
            lower();
            standing = WorkerPriority::standingOfThisThread();
        }).join();
        return standing;
    };
    const WorkerPriority::Standing view = standingOfAThreadThat(
        [] { WorkerPriority::lowerCurrentThread(WorkerPriority::Step::viewWork); });
    EXPECT_EQ(view.policy, SCHED_OTHER);
    EXPECT_EQ(view.nice, std::min(19, window + int(WorkerPriority::Step::viewWork)));

    WorkerPriority::setBatchYields(false);
    const WorkerPriority::Standing batch = standingOfAThreadThat(
        [] { WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork); });
    WorkerPriority::setBatchYields(true);
    EXPECT_EQ(batch.policy, SCHED_OTHER);
    EXPECT_EQ(batch.nice, window);
}

TEST(WorkerPriority, AHelperTakesOnALowerStandingButNeverAHigherOne)
{
    // Started at the lowest nice value already (a run under `nice -n 19`), no thread can stand lower.
    if (niceOfThisThread() >= 19)
        GTEST_SKIP() << "the tests already run at the lowest nice value";
    WorkerPriority::Standing lowered;
    std::thread([&] {
        WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork);
        lowered = WorkerPriority::standingOfThisThread();
    }).join();
    ASSERT_GT(lowered.nice, niceOfThisThread());
    const WorkerPriority::Standing idle{SCHED_IDLE, lowered.nice}; // a process started under chrt -i

    WorkerPriority::Standing helper, idleHelper, kept;
    std::thread([&] {
        WorkerPriority::standLike(lowered);
        helper = WorkerPriority::standingOfThisThread();
        WorkerPriority::standLike({SCHED_OTHER, 0}); // the window's: no way back up
        kept = WorkerPriority::standingOfThisThread();
        WorkerPriority::standLike(idle);
        idleHelper = WorkerPriority::standingOfThisThread();
    }).join();
    EXPECT_EQ(helper.policy, SCHED_OTHER);
    EXPECT_EQ(helper.nice, lowered.nice);
    EXPECT_EQ(kept.policy, helper.policy);
    EXPECT_EQ(kept.nice, helper.nice);
    EXPECT_EQ(idleHelper.policy, SCHED_IDLE);
}

TEST(WorkerPriority, AWindowThreadTakesShortTurnsAndKeepsItsNiceValueAndALoweredPolicyIsLeft)
{
    struct Seen
    {
        bool taken = false;
        int turn = 0;
        int nice = 0;
        int policy = -1;
        int standingPolicy = -1; // what a helper working for the thread takes on
    };
    const auto onAThreadThat = [](auto&& before) {
        Seen seen;
        std::thread([&] {
            before();
            seen.taken = WorkerPriority::takeShortTurns(WorkerPriority::currentThreadID());
            seen.turn = WorkerPriority::turnMicrosecondsOf(WorkerPriority::currentThreadID());
            seen.nice = niceOfThisThread();
            seen.policy = policyOfThisThread();
            seen.standingPolicy = WorkerPriority::standingOfThisThread().policy;
        }).join();
        return seen;
    };
    const Seen plain = onAThreadThat([] {});
    if (!plain.taken)
        GTEST_SKIP() << "this kernel keeps no turn of a chosen length";
    EXPECT_EQ(plain.turn, WorkerPriority::windowTurnMicroseconds);
    EXPECT_EQ(plain.policy, SCHED_OTHER);
    EXPECT_EQ(plain.standingPolicy, SCHED_OTHER);

    // A window started under `nice` stays as nice: the turn is asked for with the thread's own
    // value, which an ordinary user could not raise again.
    const Seen nicer = onAThreadThat([] { WorkerPriority::lowerCurrentThread(WorkerPriority::Step::viewWork); });
    EXPECT_TRUE(nicer.taken);
    EXPECT_EQ(nicer.nice, std::min(19, niceOfThisThread() + int(WorkerPriority::Step::viewWork)));
    EXPECT_EQ(nicer.turn, WorkerPriority::windowTurnMicroseconds);

    const Seen idle = onAThreadThat([] { WorkerPriority::standLike({SCHED_IDLE, niceOfThisThread()}); });
    EXPECT_FALSE(idle.taken);
    EXPECT_EQ(idle.policy, SCHED_IDLE);
}

TEST(WorkerPriority, TheWindowsShortTurnsReachTheDisplayReaderButNoThreadMadeAfterwards)
{
    std::atomic<int> reader = 0;
    std::atomic<bool> ended = false;
    // A thread named as the toolkit names its reader of display events.
    std::thread named([&] {
        ::pthread_setname_np(::pthread_self(), "QXcbEventQueue");
        reader = WorkerPriority::currentThreadID();
        while (!ended)
            std::this_thread::yield();
    });
    while (reader == 0)
        std::this_thread::yield();
    const int before = WorkerPriority::turnMicrosecondsOf(WorkerPriority::currentThreadID());
    int later = 0;
    std::thread([&] {
        WorkerPriority::takeShortTurnsForTheWindow();
        std::thread([&] { later = WorkerPriority::turnMicrosecondsOf(WorkerPriority::currentThreadID()); }).join();
        if (WorkerPriority::turnMicrosecondsOf(WorkerPriority::currentThreadID()) != WorkerPriority::windowTurnMicroseconds)
            later = -1;
    }).join();
    const int readerTurn = WorkerPriority::turnMicrosecondsOf(reader);
    ended = true;
    named.join();
    if (later == -1)
        GTEST_SKIP() << "this kernel keeps no turn of a chosen length";
    EXPECT_EQ(readerTurn, WorkerPriority::windowTurnMicroseconds);
    EXPECT_EQ(later, before) << "a thread the window makes later takes the usual turns";
}
