/*
 * Turns raw mouse, wheel, gesture and key events into calls on m_interaction, which does the
 * arithmetic. Handlers that change the zoom work on a copy of m_zoom and pass it to commit, with
 * true for clicks and keys and false for drags, scrolls and pinches. A press is remembered in
 * m_pressAt until its release, and m_pinch carries a pinch across events until endPinch.
 */
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"

#include "BrevixUI/Preferences/Haptics.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QStyleHints>
#include <QWheelEvent>

#include <cmath>

// The stage's input: a press that becomes a click or a drag, the wheel's scroll and Ctrl+wheel
// pinch, the native pinch gesture and the keys, each handed to the stage's interaction.

namespace {

// How far one wheel notch scrolls the picture.
constexpr double notchStep = 40;

SplitPreviewStage::Key keyOf(int key)
{
    switch (key) {
    case Qt::Key_Space:
        return SplitPreviewStage::Key::space;
    case Qt::Key_Z:
        return SplitPreviewStage::Key::z;
    case Qt::Key_Left:
        return SplitPreviewStage::Key::left;
    case Qt::Key_Right:
        return SplitPreviewStage::Key::right;
    default:
        return SplitPreviewStage::Key::other;
    }
}

}

void SplitPreviewStageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressAt = event->position();
    m_dragging = false;
}

void SplitPreviewStageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt)
        return;
    const QPointF moved = event->position() - *m_pressAt;
    // Movement under one point leaves the press a click. Once a drag has begun the test is
    // skipped, so dragging back to the start does not turn it into a click again.
    if (!m_dragging && std::hypot(moved.x(), moved.y()) < 1)
        return;
    m_dragging = true;
    PreviewZoom zoom = m_zoom;
    // The distance is taken from the press, not from the last event, because dragChanged adds it
    // to the offset the drag began with.
    m_interaction.dragChanged(QSizeF(moved.x(), moved.y()), zoom);
    commit(zoom, false);
    refreshPointer();
}

void SplitPreviewStageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressAt)
        return;
    // Read before the reset below, since it decides whether this release also counts as a click.
    const bool wasDrag = m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    // The drag ends before the pointer is refreshed, because the interaction asks for the closed
    // hand as long as a pan start is stored.
    m_interaction.dragEnded();
    refreshPointer();
    if (wasDrag)
        return;
    PreviewZoom zoom = m_zoom;
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (m_interaction.tapped(event->position(), m_clock.elapsed(), interval, m_pictures.original.has_value(), zoom))
        commit(zoom, true);
}

void SplitPreviewStageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // 120 units make one notch; the pixel delta stands in only when the vertical angle delta
        // is 0.
        const double notches = event->angleDelta().y() != 0 ? event->angleDelta().y() / 120.0
                                                             : event->pixelDelta().y() / 120.0;
        // A pinch under way keeps the location where it began, so the point being zoomed about
        // does not wander with the pointer.
        pinchTo(m_pinch.wheel(notches, m_pinch.isActive() ? m_pinch.startLocation() : event->position()),
            m_pinch.isActive() ? m_pinch.startLocation() : event->position());
        m_pinchEnd.start();
        return;
    }
    if (!m_interaction.canPan(m_zoom)) {
        event->ignore(); // a picture that fits leaves the scroll to the window
        return;
    }
    // Pixel deltas are used as they come. Otherwise the angle is converted in floating point, so
    // that part notches count: 120 gives 40 points and 30 gives 10.
    const QPointF delta = !event->pixelDelta().isNull() ? QPointF(event->pixelDelta())
                                                         : QPointF(event->angleDelta()) / 120.0 * notchStep;
    PreviewZoom zoom = m_zoom;
    m_interaction.scrolled(QSizeF(delta.x(), delta.y()), zoom);
    commit(zoom, false);
}

void SplitPreviewStageView::pinchTo(double magnification, QPointF at)
{
    PreviewZoom zoom = m_zoom;
    // True only for the change that enters fit, so staying in fit during the same pinch gives no
    // further tap.
    if (m_interaction.pinchChanged(magnification, at, zoom))
        Haptics::snapped(m_store);
    commit(zoom, false);
}

void SplitPreviewStageView::endPinch()
{
    m_pinchEnd.stop();
    // pinchEnded drops the stored start scale, so that the next pinch measures from the scale
    // shown by then.
    if (m_pinch.end())
        m_interaction.pinchEnded();
}

bool SplitPreviewStageView::event(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        switch (gesture->gestureType()) {
        case Qt::ZoomNativeGesture:
            pinchTo(m_pinch.gesture(gesture->value(), m_pinch.isActive() ? m_pinch.startLocation() : gesture->position()),
                m_pinch.isActive() ? m_pinch.startLocation() : gesture->position());
            return true;
        case Qt::EndNativeGesture:
            endPinch();
            return true;
        default:
            break;
        }
    }
    // Everything else, other native gestures included, must reach the base class, which dispatches
    // to the mouse, wheel and key handlers here.
    return QWidget::event(event);
}

void SplitPreviewStageView::keyPressEvent(QKeyEvent* event)
{
    PreviewZoom zoom = m_zoom;
    int step = 0;
    // An unhandled key is ignored and so travels on to the parent. Arrows are handled only when
    // the owner has a step function, which makes the call below valid; they leave the zoom alone.
    if (!m_interaction.key(keyOf(event->key()), m_pictures.original.has_value(), bool(m_owner.step), zoom, &step)) {
        event->ignore();
        return;
    }
    event->accept();
    if (step != 0)
        m_owner.step(step);
    else
        commit(zoom, true);
}

void SplitPreviewStageView::keyReleaseEvent(QKeyEvent* event)
{
    // Letting go of Ctrl ends a wheel pinch at once.
    if (event->key() == Qt::Key_Control && m_pinch.isActive())
        endPinch();
    QWidget::keyReleaseEvent(event);
}
