// Workers are scheduled behind the window's thread; the toolkit's pool, which the window waits
// on while it paints, never is, whichever thread asks it for work.
#include "Platform/Process/WorkerPriority.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

int policyOfThisThread()
{
    return ::sched_getscheduler(pid_t(::syscall(SYS_gettid)));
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
