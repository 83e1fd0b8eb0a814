#include "Platform/Process/WorkerPriority.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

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

// The kernel's own record of a thread's scheduling (sched_setattr(2)); the C library has no
// declaration of it.
struct SchedulingAttributes
{
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime; // for the normal policies: the thread's turn, in ns
    std::uint64_t deadline;
    std::uint64_t period;
    std::uint32_t utilMin;
    std::uint32_t utilMax;
};

#ifndef SCHED_FLAG_RESET_ON_FORK
#define SCHED_FLAG_RESET_ON_FORK 0x01
#endif

std::optional<SchedulingAttributes> attributesOf(pid_t thread)
{
    SchedulingAttributes attributes;
    std::memset(&attributes, 0, sizeof attributes);
    if (::syscall(SYS_sched_getattr, thread, &attributes, unsigned(sizeof attributes), 0u) != 0)
        return std::nullopt;
    return attributes;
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
    // The policy alone: a window thread's also carries the flag that has its later threads start
    // afresh.
    const int policy = ::sched_getscheduler(thisThread());
    return {policy < 0 ? SCHED_OTHER : policy & ~SCHED_RESET_ON_FORK, nice == -1 && errno != 0 ? 0 : nice};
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

int currentThreadID()
{
#if defined(__linux__)
    return int(thisThread());
#else
    return 0;
#endif
}

int turnMicrosecondsOf(int threadID)
{
#if defined(__linux__)
    const std::optional<SchedulingAttributes> attributes = attributesOf(pid_t(threadID));
    return attributes ? int(attributes->runtime / 1000) : 0;
#else
    (void)threadID;
    return 0;
#endif
}

bool takeShortTurns(int threadID)
{
#if defined(__linux__)
    std::optional<SchedulingAttributes> attributes = attributesOf(pid_t(threadID));
    // Only a thread of the normal policy: one of the lowered policies keeps its own standing, and
    // its nice value and policy stay as they are (the attributes are handed back as read).
    if (!attributes || attributes->policy != SCHED_OTHER)
        return false;
    attributes->size = sizeof *attributes;
    // Threads the window makes later (pools, helpers) take the usual turns again.
    attributes->flags = SCHED_FLAG_RESET_ON_FORK;
    attributes->runtime = std::uint64_t(windowTurnMicroseconds) * 1000;
    if (::syscall(SYS_sched_setattr, pid_t(threadID), &*attributes, 0u) != 0)
        return false;
    return turnMicrosecondsOf(threadID) == windowTurnMicroseconds;
#else
    (void)threadID;
    return false;
#endif
}

void takeShortTurnsForTheWindow()
{
    takeShortTurns(currentThreadID());
#if defined(__linux__)
    // The toolkit names its reader of display events; it is found among the process's threads.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "QXcbEventQueue")
            takeShortTurns(task.toInt());
    }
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
