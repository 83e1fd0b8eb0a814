#include "Platform/Threads/SpareCores.h"

#include "Platform/Process/WorkerPriority.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// Bands per thread taking part: a band that takes longer than the others (a busier stretch of the
// picture, a core that the machine gives to someone else for a moment) is made up by the rest.
constexpr int bandsPerThread = 2;

std::atomic<int> busy{0};      // threads holding a picture, and helpers taken for one
thread_local int heldHere = 0; // PictureWork marks on this thread (a helper counts as one)
thread_local const std::function<bool()>* stopHere = nullptr; // the innermost StopWhen's question (its and the outer ones')
thread_local const SpareCores::PicturePool* poolHere = nullptr;

bool stopAsked(const std::function<bool()>* stop)
{
    return stop && *stop && (*stop)();
}

int cores()
{
    static const int count = std::max(1, QThread::idealThreadCount());
    return count;
}

QThreadPool& helpers()
{
    // Lives as long as the process, so that no exit waits on it.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(cores());
        return p;
    }();
    return *pool;
}

// Up to `wanted` spare cores, taken at once; how many.
int take(int wanted)
{
    int now = busy.load();
    for (;;) {
        const int count = std::min(wanted, cores() - now);
        if (count <= 0)
            return 0;
        if (busy.compare_exchange_weak(now, now + count))
            return count;
    }
}


struct Bands
{
    int rows = 0;
    int count = 0; // band i holds rows [i * rows / count, (i + 1) * rows / count)
    const std::function<void(int, int)>* part = nullptr;
    const std::function<bool()>* stop = nullptr; // the caller's StopWhen question, if any
    std::atomic<int> next{0};
    // Helpers not started yet. When the caller is done it gives their cores back at once: under
    // load a helper may start long after the last band, and it should not hold a core meanwhile.
    std::atomic<int> unstarted{0};
    std::atomic<bool> failed{false};
    std::mutex lock;
    std::condition_variable finished;
    int done = 0;
    std::exception_ptr error;

    // Takes bands until none is left. `part` is only read for a band taken while the caller
    // still waits for it: a helper that starts after the last band finds nothing to do.
    void work()
    {
        for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            if (!failed.load()) {
                const int first = int(qint64(i) * rows / count);
                const int end = int(qint64(i + 1) * rows / count);
                try {
                    if (stopAsked(stop))
                        throw SpareCores::Stopped();
                    (*part)(first, end - first);
                } catch (...) {
                    const std::lock_guard<std::mutex> guard(lock);
                    if (!error)
                        error = std::current_exception();
                    failed.store(true);
                }
            }
            const std::lock_guard<std::mutex> guard(lock);
            if (++done == count)
                finished.notify_all();
        }
    }
};

} // namespace

namespace SpareCores {

PictureWork::PictureWork()
{
    if (heldHere++ == 0)
        busy.fetch_add(1);
}

PictureWork::~PictureWork()
{
    if (--heldHere == 0)
        busy.fetch_sub(1);
}

int spare()
{
    return heldHere == 0 ? 0 : std::max(0, cores() - busy.load());
}

StopWhen::StopWhen(const std::function<bool()>& stopped)
    : m_outer(stopHere)
    , m_own(stopped)
    , m_either([this] { return stopAsked(&m_own) || stopAsked(m_outer); })
{
    stopHere = &m_either;
}

StopWhen::~StopWhen()
{
    stopHere = m_outer;
}

InPool::InPool(const PicturePool& pool)
    : m_outer(std::exchange(poolHere, &pool))
{
}

InPool::~InPool()
{
    poolHere = m_outer;
}

bool poolHasIdleWorker()
{
    return !poolHere || !poolHere->full();
}

void startHelpersHere()
{
    // As many tasks as the helpers have threads, each held until all have started (or a tenth of
    // a second has passed, should a thread not be made: held longer, the threads that were made
    // would keep the first split steps from their helpers): every one of them runs on a thread of
    // its own, made here. The caller does not wait for them.
    struct Arrivals
    {
        std::mutex lock;
        std::condition_variable all;
        int arrived = 0;
    };
    const int count = cores();
    const auto arrivals = std::make_shared<Arrivals>();
    try {
        for (int i = 0; i < count; ++i) {
            helpers().start([arrivals, count] {
                std::unique_lock<std::mutex> locked(arrivals->lock);
                if (++arrivals->arrived == count)
                    arrivals->all.notify_all();
                else
                    arrivals->all.wait_for(locked, std::chrono::milliseconds(100), [&] { return arrivals->arrived == count; });
            });
        }
    } catch (...) {
        // A thread that could not be made now is made on demand, as before.
    }
}

void throwIfStopped()
{
    if (stopped())
        throw Stopped();
}

bool stopped()
{
    return stopAsked(stopHere);
}

void forRows(int rows, int minRows, const std::function<void(int first, int count)>& part)
{
    if (rows < 1)
        return;
    throwIfStopped();
    const int most = std::max(1, rows / std::max(1, minRows));
    const int taken = heldHere == 0 || most < 2 ? 0 : take(std::min(most, cores()) - 1);
    if (taken == 0) {
        part(0, rows);
        return;
    }
    const auto bands = std::make_shared<Bands>();
    bands->rows = rows;
    bands->count = std::min(most, (taken + 1) * bandsPerThread);
    bands->part = &part;
    bands->stop = stopHere;
    bands->unstarted = taken;
    // A helper works at its caller's priority: no higher, so that the window's thread keeps its
    // lead over a batch. A thread can only be made nicer, so a helper once lowered stays so.
    const WorkerPriority::Standing standing = WorkerPriority::standingOfThisThread();
    try {
        for (int i = 0; i < taken; ++i) {
            helpers().start([bands, standing] {
                if (bands->unstarted.fetch_sub(1) <= 0)
                    return; // the caller has given this helper's core back already
                WorkerPriority::standLike(standing);
                ++heldHere;
                const std::function<bool()>* const outerStop = std::exchange(stopHere, bands->stop);
                bands->work();
                stopHere = outerStop;
                --heldHere;
                busy.fetch_sub(1);
            });
        }
    } catch (...) {
        // A helper that could not be started is one fewer: the caller does its bands, and its
        // core goes back with those of the helpers that never started.
    }
    bands->work();
    std::unique_lock<std::mutex> locked(bands->lock);
    bands->finished.wait(locked, [&] { return bands->done == bands->count; });
    locked.unlock();
    busy.fetch_sub(std::max(0, bands->unstarted.exchange(0)));
    if (bands->error)
        std::rethrow_exception(bands->error);
}

void both(const std::function<void()>& first, const std::function<void()>& second)
{
    forRows(2, 1, [&](int from, int count) {
        for (int i = from; i < from + count; ++i)
            i == 0 ? first() : second();
    });
}

} // namespace SpareCores
