#pragma once
// The thumbnail decodes' own small pool, apart from the engine's: a few threads, so that a drop of
// thousands of pictures never has thousands of files open and decoding at once. The newest work
// runs first (the tiles in view asked last), a key never has two decodes running, queued work
// that was replaced or withdrawn never starts, and decodes are admitted by the memory their
// sources declare (DecodeBudget). The asker (the window's thread) never waits on a lock the
// pool's threads hold for more than a moment: its asks go into an inbox the threads take over
// before they choose, so a lowered thread that is held up by the scheduler while it chooses
// cannot hold the window up with it.

#include "BrevixUI/Thumbnails/DecodeBudget.h"
#include "BrevixUI/Thumbnails/ThumbnailExecutor.h"

#include <QHash>
#include <QSet>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class ThumbnailDecodePool final : public ThumbnailExecutor {
public:
    // About 512 MiB of decoded source pixels at once.
    static constexpr qint64 defaultBudgetBytes = qint64(512) << 20;
    // As many threads as cores, from 2 to 4.
    static int defaultThreadCount();

    explicit ThumbnailDecodePool(int threadCount = defaultThreadCount(), qint64 budgetBytes = defaultBudgetBytes);
    // Drops the queued work and waits for the running work to end.
    ~ThumbnailDecodePool() override;

    // The pool the application's caches share; it ends with the last cache that holds it.
    static std::shared_ptr<ThumbnailDecodePool> shared();

    void submit(ThumbnailWork work) override;
    void promote(const ThumbnailJobKey& key) override;

    int threadCount() const { return int(m_threads.size()); }
    const DecodeBudget& budget() const { return m_budget; }
    // Work queued and not started.
    int queuedCount();

private:
    // A submit (with its work) or a promote (without), in the order asked.
    struct Ask {
        ThumbnailJobKey key;
        std::optional<ThumbnailWork> work;
    };

    void work();
    std::vector<Ask> takeAsks();        // with m_mutex held
    void apply(std::vector<Ask>& asks); // with m_mutex held; leaves what it replaced in `asks`
    bool takeNext(ThumbnailWork& work); // with m_mutex held
    void runOne(ThumbnailWork& work);
    void signalOne();

    DecodeBudget m_budget;
    // The inbox: held only to add an ask, to take all of them over, or to wait.
    mutable std::mutex m_inboxMutex;
    std::condition_variable m_wake;
    std::vector<Ask> m_inbox;
    int m_signals = 0; // threads asked to look at the queue again
    bool m_stopping = false;
    // The queue, held by the pool's threads only (and by queuedCount()).
    mutable std::mutex m_mutex;
    quint64 m_nextStamp = 0;
    std::map<quint64, ThumbnailWork> m_queue; // by stamp: the largest was asked last
    QHash<ThumbnailJobKey, quint64> m_stampOf;
    QSet<ThumbnailJobKey> m_running; // keys being decoded, one decode each
    std::vector<std::thread> m_threads;
};
