/*
 * Filters the application's wheel events on behalf of one view. applicationEvent rules events out
 * by flag, type, modifier and window before it does any geometry, then works out the distance and
 * calls the host. The flag and the closure are replaced together by update.
 */
#include "BrevixUI/WindowInput/ScrollToPan.h"

#include <QApplication>
#include <QWheelEvent>

namespace {

// A scroll area's line, in pixels, as QScrollArea sets its scroll bars' single step.
constexpr double scrollAreaLine = 20;

}

ScrollToPan::ScrollToPan(QWidget* view)
    : WhileShownFilter(view)
{
}

void ScrollToPan::update(bool isActive, OnScroll onScroll)
{
    m_isActive = isActive;
    m_onScroll = std::move(onScroll);
}

QRectF ScrollToPan::frame() const
{
    QWidget* shown = view();
    if (!shown)
        return {};
    return QRectF(shown->mapTo(shown->window(), QPoint(0, 0)), QSizeF(shown->size()));
}

bool ScrollToPan::contains(const QRectF& frame, QPointF point)
{
    return frame.width() > 0 && frame.height() > 0 && point.x() >= frame.left() && point.x() < frame.right()
        && point.y() >= frame.top() && point.y() < frame.bottom();
}

QSizeF ScrollToPan::delta(const QWheelEvent& event)
{
    if (const QPoint pixels = event.pixelDelta(); !pixels.isNull())
        return QSizeF(pixels.x(), pixels.y());
    // Angle deltas count eighths of a degree, 120 to a usual wheel notch. With 3 scroll lines the
    // factor is 3 * 20 / 120 = 0.5, so one notch gives 60 pixels.
    const double perDegree = QApplication::wheelScrollLines() * scrollAreaLine / 120.0;
    const QPoint angle = event.angleDelta();
    return QSizeF(angle.x() * perDegree, angle.y() * perDegree);
}

bool ScrollToPan::applicationEvent(QObject* watched, QEvent* event)
{
    if (!m_isActive || event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (wheel->modifiers() & Qt::ControlModifier)
        return false; // Ctrl+wheel is the pinch, taken elsewhere
    if (!isThisWindow(watched))
        return false;
    QWidget* window = view()->window();
    // The global position does not depend on which object received the event; mapped into the
    // window, it shares frame()'s coordinates.
    if (!contains(frame(), window->mapFromGlobal(wheel->globalPosition())))
        return false;
    const QSizeF scrolled = delta(*wheel);
    if (scrolled.width() == 0 && scrolled.height() == 0)
        return false;
    if (m_onScroll)
        m_onScroll(scrolled);
    wheel->accept();
    return true;
}
