#pragma once
// The thumbnail decodes' own small pool, apart from the engine's: a few threads, so that a drop of
// thousands of pictures never has thousands of files open and decoding at once. The newest work
// runs first (the tiles in view asked last), a key never has two decodes running, queued work
// that was replaced or withdrawn never starts, and decodes are admitted by the memory their
// sources declare (DecodeBudget).

#include "BrevixUI/Thumbnails/DecodeBudget.h"
#include "BrevixUI/Thumbnails/ThumbnailExecutor.h"

#include <QHash>
#include <QSet>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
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
    int queuedCount() const;

private:
    void work();
    bool takeNext(ThumbnailWork& work); // with m_mutex held
    void runOne(ThumbnailWork& work);

    DecodeBudget m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    quint64 m_nextStamp = 0;
    std::map<quint64, ThumbnailWork> m_queue; // by stamp: the largest was asked last
    QHash<ThumbnailJobKey, quint64> m_stampOf;
    QSet<ThumbnailJobKey> m_running; // keys being decoded, one decode each
    std::vector<std::thread> m_threads;
};
