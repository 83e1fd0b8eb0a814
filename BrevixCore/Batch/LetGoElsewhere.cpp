#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include <pthread.h>

namespace {

// The lists waiting to be let go of. The thread is woken only when it sleeps: after a round it
// naps a little first, and lists handed over while it works or naps are taken on its next round.
// Waking a thread is a system call on the hander's side (tens of microseconds on a busy machine),
// and while a batch runs the window hands over a list with every snapshot, every few
// milliseconds: so the window's thread wakes this one only once per spell of hand-overs.
struct Releasing
{
    std::mutex mutex;
    std::condition_variable wake;
    QList<QList<BatchItem>> waiting;
    bool asleep = false;
};

// How long the thread waits for more lists after a round before it sleeps until woken: a few
// snapshots' worth, so that lists wait no longer than that and no more than a few pile up.
constexpr auto nap = std::chrono::milliseconds(10);

// Lives as long as the process, as does its thread, so that no exit waits on them.
Releasing& releasing()
{
    static Releasing* const shared = new Releasing;
    return *shared;
}

void letGoOfWaiting(Releasing& releasing)
{
    std::unique_lock lock(releasing.mutex);
    for (;;) {
        if (releasing.waiting.isEmpty()) {
            lock.unlock();
            std::this_thread::sleep_for(nap); // not woken: lists handed over meanwhile wait for its end
            lock.lock();
        }
        if (releasing.waiting.isEmpty()) {
            releasing.asleep = true;
            releasing.wake.wait(lock, [&releasing] { return !releasing.waiting.isEmpty(); });
            releasing.asleep = false;
        }
        QList<QList<BatchItem>> lists = std::exchange(releasing.waiting, {});
        lock.unlock();
        lists.clear();
        lock.lock();
    }
}

} // namespace

namespace {

// Whether the thread runs. A thread that could not be made (a limit on threads or memory) is
// asked for again on the next call; meanwhile lists are let go of where they are handed over.
bool lettingGoStarted()
{
    static std::mutex starting;
    static std::atomic<bool> started{false};
    if (started.load(std::memory_order_acquire))
        return true;
    const std::lock_guard lock(starting);
    if (started.load(std::memory_order_relaxed))
        return true;
    try {
        std::thread thread([] {
            ::pthread_setname_np(::pthread_self(), "LetGoElsewhere");
            letGoOfWaiting(releasing());
        });
        thread.detach();
    } catch (const std::system_error&) {
        return false;
    }
    started.store(true, std::memory_order_release);
    return true;
}

} // namespace

void BatchItems::startLettingGo()
{
    lettingGoStarted();
}

void BatchItems::letGoElsewhere(QList<BatchItem> items)
{
    if (items.isEmpty() || !items.isDetached())
        return; // empty, or still held by another that lets it go itself
    if (!lettingGoStarted())
        return; // let go of here, as it goes out of scope
    Releasing& shared = releasing();
    bool wake = false;
    {
        const std::lock_guard lock(shared.mutex);
        shared.waiting.append(std::move(items));
        wake = shared.asleep && shared.waiting.size() == 1;
    }
    if (wake)
        shared.wake.notify_one();
}
