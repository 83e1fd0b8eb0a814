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
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        m_stampOf.clear();
    }
    m_wake.notify_all();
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
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        if (auto old = m_stampOf.constFind(work.key); old != m_stampOf.constEnd())
            m_queue.erase(*old);
        const quint64 stamp = m_nextStamp++;
        m_stampOf.insert(work.key, stamp);
        m_queue.emplace(stamp, std::move(work));
    }
    m_wake.notify_one();
}

void ThumbnailDecodePool::promote(const ThumbnailJobKey& key)
{
    std::lock_guard lock(m_mutex);
    const auto old = m_stampOf.find(key);
    if (old == m_stampOf.end())
        return;
    auto node = m_queue.extract(*old);
    node.key() = m_nextStamp++;
    *old = node.key();
    m_queue.insert(std::move(node));
}

int ThumbnailDecodePool::queuedCount() const
{
    std::lock_guard lock(m_mutex);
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
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        ThumbnailWork next;
        if (!takeNext(next)) {
            m_wake.wait(lock);
            continue;
        }
        const ThumbnailJobKey key = next.key;
        m_running.insert(key);
        lock.unlock();
        runOne(next);
        next = {}; // let go of what the work holds before taking more
        lock.lock();
        m_running.remove(key);
        // Work of the same key may have waited for this one.
        m_wake.notify_all();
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
