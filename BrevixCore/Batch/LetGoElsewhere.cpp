#include "BrevixCore/Batch/LetGoElsewhere.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <pthread.h>

namespace {

// The lists waiting to be let go of. The thread is woken only when it waits: lists handed over
// while it works are taken on its next round, so that a snapshot every few milliseconds does not
// wake a thread every time.
struct Releasing
{
    std::mutex mutex;
    std::condition_variable wake;
    QList<QList<BatchItem>> waiting;
    bool working = false;
};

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
        releasing.working = false;
        releasing.wake.wait(lock, [&releasing] { return !releasing.waiting.isEmpty(); });
        releasing.working = true;
        QList<QList<BatchItem>> lists = std::exchange(releasing.waiting, {});
        lock.unlock();
        lists.clear();
        lock.lock();
    }
}

} // namespace

void BatchItems::startLettingGo()
{
    static std::once_flag started;
    std::call_once(started, [] {
        std::thread thread([] {
            ::pthread_setname_np(::pthread_self(), "LetGoElsewhere");
            letGoOfWaiting(releasing());
        });
        thread.detach();
    });
}

void BatchItems::letGoElsewhere(QList<BatchItem> items)
{
    if (items.isEmpty() || !items.isDetached())
        return; // empty, or still held by another that lets it go itself
    startLettingGo();
    Releasing& shared = releasing();
    bool wake = false;
    {
        const std::lock_guard lock(shared.mutex);
        shared.waiting.append(std::move(items));
        wake = !shared.working && shared.waiting.size() == 1;
    }
    if (wake)
        shared.wake.notify_one();
}
