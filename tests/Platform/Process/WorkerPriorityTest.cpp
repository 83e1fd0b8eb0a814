// Workers are scheduled behind the window's thread; the toolkit's pool, which the window waits
// on while it paints, never is, whichever thread asks it for work.
#include "Platform/Process/WorkerPriority.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)));
}

}

TEST(WorkerPriority, BatchWorkersRunBelowTheToolkitPoolTheyUse)
{
    WorkerPriority::startToolkitPoolHere();
    const int window = niceOfThisThread();
    std::atomic<int> worker = 0;
    std::atomic<int> lowerInThePool = 0;
    std::thread batch([&] {
        WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork);
        WorkerPriority::lowerCurrentThread(WorkerPriority::Step::batchWork); // once per thread
        worker = niceOfThisThread();
        // Asking for as many tasks as the pool has threads, each held until all have started,
        // reaches every one of them.
        const int count = QThreadPool::globalInstance()->maxThreadCount();
        const auto started = std::make_shared<QSemaphore>();
        const auto done = std::make_shared<QSemaphore>();
        for (int i = 0; i < count; ++i)
            QThreadPool::globalInstance()->start([&lowerInThePool, window, count, started, done] {
                if (niceOfThisThread() != window)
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
    EXPECT_EQ(lowerInThePool, 0) << "no pool thread was made by the worker";
}
