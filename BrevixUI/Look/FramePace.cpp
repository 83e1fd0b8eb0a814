#include "BrevixUI/Look/FramePace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

FramePace* FramePace::install(QWidget* window, int intervalMs)
{
    return new FramePace(window, intervalMs);
}

FramePace::FramePace(QWidget* window, int intervalMs)
    : QObject(window), m_window(window), m_interval(intervalMs)
{
    m_clock.start();
    m_release.setSingleShot(true);
    m_release.setTimerType(Qt::PreciseTimer);
    connect(&m_release, &QTimer::timeout, this, &FramePace::release);
    window->installEventFilter(this);
}

bool FramePace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    const qint64 now = m_clock.elapsed();
    const qint64 wait = m_lastFrame < 0 ? 0 : m_lastFrame + m_interval - now;
    if (std::exchange(m_due, false) || wait <= 0) {
        m_release.stop();
        m_lastFrame = now;
        return false;
    }
    // Held: the toolkit asks for no other repaint of the window until this one has run, and
    // keeps adding what is asked meanwhile to it.
    ++m_held;
    if (!m_release.isActive())
        m_release.start(int(wait));
    return true;
}

void FramePace::release()
{
    m_due = true;
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}
