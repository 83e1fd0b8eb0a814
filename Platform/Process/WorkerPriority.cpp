#include "Platform/Process/WorkerPriority.h"

#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <cstring>
#include <memory>

#if defined(Q_OS_LINUX) || defined(__linux__)
#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace WorkerPriority {

namespace {

std::atomic<bool> batchYields{true};

#if defined(__linux__)
pid_t thisThread()
{
    // On Linux a thread id names one thread to setpriority and sched_setscheduler, not the whole
    // process.
    return pid_t(::syscall(SYS_gettid));
}

// How far below the normal policy a policy stands.
int depthOf(int policy)
{
    return policy == SCHED_IDLE ? 2 : policy == SCHED_BATCH ? 1 : 0;
}

void takePolicy(int policy)
{
    sched_param none;
    std::memset(&none, 0, sizeof none);
    ::sched_setscheduler(thisThread(), policy, &none);
}
#endif

} // namespace

void setBatchYields(bool yields)
{
    batchYields.store(yields);
}

void lowerCurrentThread(Step step)
{
    if (step == Step::batchWork && !batchYields.load())
        return;
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
#if defined(__linux__)
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, id_t(thisThread()));
    if (now == -1 && errno != 0)
        return;
    ::setpriority(PRIO_PROCESS, id_t(thisThread()), now + int(step));
#endif
}

Standing standingOfThisThread()
{
#if defined(__linux__)
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, id_t(thisThread()));
    const int policy = ::sched_getscheduler(thisThread());
    return {policy < 0 ? SCHED_OTHER : policy, nice == -1 && errno != 0 ? 0 : nice};
#else
    return {};
#endif
}

void standLike(Standing standing)
{
#if defined(__linux__)
    const Standing own = standingOfThisThread();
    if (standing.nice > own.nice)
        ::setpriority(PRIO_PROCESS, id_t(thisThread()), standing.nice);
    // Only the normal policies are taken on: a helper never goes real-time.
    if (depthOf(standing.policy) > depthOf(own.policy))
        takePolicy(standing.policy);
#else
    (void)standing;
#endif
}

void startToolkitPoolHere()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    // As many tasks as the pool has threads, each held until all have started: every one of them
    // then runs on a thread of its own, made now by this thread. (waitForDone() would end them.)
    const int count = pool->maxThreadCount();
    const auto started = std::make_shared<QSemaphore>();
    const auto goOn = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i)
        pool->start([started, goOn] {
            started->release();
            goOn->acquire();
        });
    started->acquire(count);
    goOn->release(count);
}

} // namespace WorkerPriority
