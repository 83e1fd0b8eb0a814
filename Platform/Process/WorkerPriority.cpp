#include "Platform/Process/WorkerPriority.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

#if defined(Q_OS_LINUX) || defined(__linux__)
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace WorkerPriority {

void lowerCurrentThread(Step step)
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
#if defined(__linux__)
    // On Linux a thread id names one thread to setpriority, not the whole process.
    const auto tid = id_t(::syscall(SYS_gettid));
    errno = 0;
    const int now = ::getpriority(PRIO_PROCESS, tid);
    if (now == -1 && errno != 0)
        return;
    ::setpriority(PRIO_PROCESS, tid, now + int(step));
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
