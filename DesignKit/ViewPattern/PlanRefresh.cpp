#include "DesignKit/ViewPattern/PlanRefresh.h"

PlanRefresh::PlanRefresh(QObject* owner, std::function<void()> recompute)
    : QObject(owner), m_recompute(std::move(recompute))
{
}

void PlanRefresh::request()
{
    m_pending = true;
    if (m_posted)
        return;
    m_posted = true;
    // A queued call rather than a zero timer: it runs at the next turn even while timers are
    // starved, and dies with this object.
    QMetaObject::invokeMethod(this, [this] {
        m_posted = false;
        if (m_pending)
            run();
    }, Qt::QueuedConnection);
}

void PlanRefresh::flush()
{
    if (m_pending)
        run();
}

void PlanRefresh::run()
{
    m_pending = false;
    m_recompute();
}
