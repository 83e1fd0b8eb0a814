/*
 * Turns mouse events over the picture into hover and drag states, and into drop points sent to
 * m_drop. A left press only arms a drag; the first movement that is long enough starts it, and
 * release or hiding ends it. Hovering, dragging and m_movable together decide through showsDots()
 * whether paintEvent() draws, so each change of them asks for a repaint.
 */
#include "BrevixUI/WatermarkEditor/StageInteraction.h"

#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

StageInteraction::StageInteraction(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    PointerCursor::attach(this, QCursor(Qt::ArrowCursor));
}

void StageInteraction::setMovable(bool movable)
{
    if (movable == m_movable)
        return;
    m_movable = movable;
    PointerCursor::attach(this, QCursor(movable ? Qt::OpenHandCursor : Qt::ArrowCursor));
    update();
}

void StageInteraction::setDots(QList<StageDot> dots)
{
    if (dots == m_dots)
        return;
    m_dots = std::move(dots);
    // The new dots are kept even while hidden, ready for the next hover or drag; only the repaint
    // is skipped.
    if (showsDots())
        update();
}

void StageInteraction::paintEvent(QPaintEvent*)
{
    if (!showsDots())
        return;
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const StageDot& dot : m_dots) {
        const double ring = dot.isCurrent ? StagePlan::currentRing : StagePlan::otherRing;
        const QRectF circle(dot.centre.x() - dot.diameter / 2, dot.centre.y() - dot.diameter / 2, dot.diameter,
                            dot.diameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dot.isCurrent ? colors.brand() : QColor::fromRgbF(1, 1, 1, 0.4f));
        painter.drawEllipse(circle);
        // The ring lies inside the circle's edge.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(dot.isCurrent ? QColor(Qt::white) : QColor::fromRgbF(0, 0, 0, 0.25f), ring));
        // A pen is centred on its path, so the circle is drawn in by half the ring's width: a ring
        // 2 wide moves in by 1 on each side and its outer edge meets the filled circle's.
        painter.drawEllipse(circle.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    }
}

void StageInteraction::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_movable) {
        // An ignored press goes on to the parent widget, so a mark that cannot be moved does not
        // swallow clicks.
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressAt = event->position();
}

void StageInteraction::mouseMoveEvent(QMouseEvent* event)
{
    // While a button is held, Qt keeps sending moves from outside the layer, so hovering is worked
    // out from the position and not left to the enter and leave events.
    setHovering(rect().contains(event->position().toPoint()));
    if (!m_pressed)
        return;
    const QPointF at = event->position();
    // The distance counts only until the drag starts. From a press at (10, 10), a move to (10.6,
    // 10.7) is about 0.92 away and does nothing; once dragging, even a return to the pressed point
    // is sent.
    if (!m_dragging && std::hypot(at.x() - m_pressAt.x(), at.y() - m_pressAt.y()) < 1)
        return;
    // Asked before the drag starts, so a layer without a size neither starts one nor sends a
    // point.
    const std::optional<QPointF> unit = StagePlan::unitPoint(at, size());
    if (!unit)
        return;
    if (!m_dragging) {
        m_dragging = true;
        update();
    }
    if (m_drop)
        m_drop(unit->x(), unit->y());
}

void StageInteraction::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        endDrag();
}

void StageInteraction::enterEvent(QEnterEvent*)
{
    setHovering(true);
}

void StageInteraction::leaveEvent(QEvent*)
{
    setHovering(false);
}

void StageInteraction::hideEvent(QHideEvent*)
{
    // A hidden layer may not get the release, which would leave the drag going when it shows
    // again.
    endDrag();
    setHovering(false);
}

void StageInteraction::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    update();
}

void StageInteraction::endDrag()
{
    // Cleared before the early return, because a plain click was pressed but never became a drag.
    m_pressed = false;
    if (!m_dragging)
        return;
    m_dragging = false;
    update();
}
