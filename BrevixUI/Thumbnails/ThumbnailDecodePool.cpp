#include "BrevixUI/Thumbnails/ThumbnailDecodePool.h"

#include "Platform/Process/WorkerPriority.h"

#include <QThread>
#include <QtDebug>

#include <algorithm>
#include <exception>

int ThumbnailDecodePool::defaultThreadCount()
{
    return std::clamp(QThread::idealThreadCount(), 2, 4);
}

ThumbnailDecodePool::ThumbnailDecodePool(int threadCount, qint64 budgetBytes) : m_budget(budgetBytes)
{
    const int count = std::max(1, threadCount);
    m_threads.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { work(); });
}

ThumbnailDecodePool::~ThumbnailDecodePool()
{
    std::vector<Ask> asks;
    std::map<quint64, ThumbnailWork> queue;
    {
        std::scoped_lock lock(m_inboxMutex, m_mutex);
        m_stopping = true;
        asks.swap(m_inbox);
        queue.swap(m_queue);
        m_stampOf.clear();
    }
    m_wake.notify_all();
    // What was queued is let go of before the running work is waited for.
    asks.clear();
    queue.clear();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::shared_ptr<ThumbnailDecodePool> ThumbnailDecodePool::shared()
{
    static std::mutex mutex;
    static std::weak_ptr<ThumbnailDecodePool> current;
    std::lock_guard lock(mutex);
    auto pool = current.lock();
    if (!pool) {
        pool = std::make_shared<ThumbnailDecodePool>();
        current = pool;
    }
    return pool;
}

void ThumbnailDecodePool::submit(ThumbnailWork work)
{
    {
        std::lock_guard lock(m_inboxMutex);
        if (m_stopping)
            return;
        const ThumbnailJobKey key = work.key;
        m_inbox.push_back(Ask {key, std::move(work)});
        ++m_signals;
    }
    m_wake.notify_one();
}

void ThumbnailDecodePool::promote(const ThumbnailJobKey& key)
{
    std::lock_guard lock(m_inboxMutex);
    if (!m_stopping)
        m_inbox.push_back(Ask {key, std::nullopt}); // looked at with the next choice, no thread woken for it
}

void ThumbnailDecodePool::signalOne()
{
    {
        std::lock_guard lock(m_inboxMutex);
        ++m_signals;
    }
    m_wake.notify_one();
}

void ThumbnailDecodePool::apply(std::vector<Ask>& asks)
{
    for (Ask& ask : asks) {
        const auto old = m_stampOf.find(ask.key);
        if (!ask.work) {
            if (old == m_stampOf.end())
                continue;
            auto node = m_queue.extract(*old);
            node.key() = m_nextStamp++;
            *old = node.key();
            m_queue.insert(std::move(node));
            continue;
        }
        ThumbnailWork incoming = std::move(*ask.work);
        ask.work.reset();
        if (old != m_stampOf.end()) {
            // The replaced work goes back with the asks, to be let go of outside the lock.
            ask.work = std::move(m_queue.extract(*old).mapped());
        }
        const quint64 stamp = m_nextStamp++;
        m_stampOf.insert(ask.key, stamp);
        m_queue.emplace(stamp, std::move(incoming));
    }
}

std::vector<ThumbnailDecodePool::Ask> ThumbnailDecodePool::takeAsks()
{
    std::vector<Ask> asks;
    std::lock_guard inbox(m_inboxMutex);
    asks.swap(m_inbox);
    return asks;
}

int ThumbnailDecodePool::queuedCount()
{
    std::vector<Ask> asks;
    std::lock_guard lock(m_mutex);
    asks = takeAsks();
    apply(asks);
    return int(m_queue.size());
}

bool ThumbnailDecodePool::takeNext(ThumbnailWork& work)
{
    for (auto it = m_queue.end(); it != m_queue.begin();) {
        --it;
        if (it->second.isWithdrawn()) {
            m_stampOf.remove(it->second.key);
            it = m_queue.erase(it);
            continue;
        }
        if (m_running.contains(it->second.key))
            continue; // waits for the running decode of its key
        work = std::move(it->second);
        m_stampOf.remove(work.key);
        m_queue.erase(it);
        return true;
    }
    return false;
}

void ThumbnailDecodePool::work()
{
    // Decodes are background work: the window's thread goes first.
    WorkerPriority::lowerCurrentThread(WorkerPriority::Step::viewWork);
    bool looksFirst = false; // after a decode: work of its key may wait, so the queue is looked at at once
    for (;;) {
        if (!looksFirst) {
            std::unique_lock inbox(m_inboxMutex);
            m_wake.wait(inbox, [this] { return m_stopping || m_signals > 0 || !m_inbox.empty(); });
            m_signals = std::max(0, m_signals - 1);
        }
        std::vector<Ask> asks;
        ThumbnailWork next;
        bool took = false;
        bool more = false;
        {
            // Asks are taken over with the queue held, so that they are applied in the order made.
            std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            asks = takeAsks();
            apply(asks);
            took = takeNext(next);
            if (took)
                m_running.insert(next.key);
            more = took && !m_queue.empty();
        }
        asks.clear(); // the replaced work, let go of outside the lock
        looksFirst = false;
        if (!took)
            continue;
        if (more)
            signalOne(); // another thread may take the next while this one decodes
        const ThumbnailJobKey key = next.key;
        runOne(next);
        next = {}; // let go of what the work holds before taking more
        {
            std::lock_guard lock(m_mutex);
            m_running.remove(key);
        }
        looksFirst = true;
    }
}

void ThumbnailDecodePool::runOne(ThumbnailWork& work)
{
    qint64 admitted = 0;
    bool asked = false;
    const DecodeAdmission admit = [&](qint64 bytes) {
        if (asked)
            return; // once per decode: asking again while holding bytes could wait for ever
        asked = true;
        admitted = std::max<qint64>(0, bytes);
        m_budget.acquire(admitted);
    };
    try {
        if (work.run)
            work.run(admit);
    } catch (const std::exception& error) {
        qWarning("Thumbnail decode failed: %s", error.what());
    } catch (...) {
        qWarning("Thumbnail decode failed");
    }
    if (asked)
        m_budget.release(admitted);
}
