/*
 * Reports from any thread overwrite one locked count, and a single queued take() carries it to the
 * main thread, to be applied at once or by the timer.
 */
#include "BrevixUI/WatchCenter/PacedCount.h"

#include <algorithm>

PacedCount::PacedCount(QObject* receiver, std::chrono::milliseconds interval, std::function<void(int)> apply)
    : m_receiver(receiver), m_interval(interval.count()), m_apply(std::move(apply))
{
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, receiver, [this] { applyPending(); });
}

void PacedCount::report(int count)
{
    QMutexLocker guard(&m_lock);
    m_latest = count;
    if (m_posted)
        return;
    m_posted = true;
    QMetaObject::invokeMethod(m_receiver, [this] { take(); }, Qt::QueuedConnection);
}

void PacedCount::take()
{
    {
        QMutexLocker guard(&m_lock);
        m_pending = m_latest;
        // Cleared under the same lock as the read, so a report arriving afterwards posts again.
        m_posted = false;
    }
    const bool startsOrEnds = m_pending == 0 || m_shown == 0;
    // With an interval of 100 and 30 ms elapsed, the timer runs 70; newer counts meanwhile only
    // replace m_pending.
    if (startsOrEnds || !m_since.isValid() || m_since.elapsed() >= m_interval)
        applyPending();
    else if (!m_timer.isActive())
        m_timer.start(int(std::max<qint64>(1, m_interval - m_since.elapsed())));
}

void PacedCount::applyPending()
{
    m_timer.stop();
    m_since.restart();
    m_shown = m_pending;
    m_apply(m_pending);
}
