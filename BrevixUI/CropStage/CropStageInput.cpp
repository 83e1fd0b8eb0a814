#include "BrevixUI/CropStage/CropStageView.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"

#include "BrevixUI/Pointer/DrawnPointers.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The stage's input: the pointer's presses, drags and hovering with the cursor they ask for,
// Ctrl+wheel and native pinches, each handed to CropStage::Interaction; and the short rest after
// a gesture's last step, while the picture is drawn fast.

namespace {

// The drawn pointers are made for the screen's pixel ratio, so they keep their size in points.
QCursor qtCursor(CropStage::StageCursor cursor, double devicePixelRatio)
{
    using C = CropStage::StageCursor;
    switch (cursor) {
    case C::arrow:
        return Qt::ArrowCursor;
    case C::openHand:
        return Qt::OpenHandCursor;
    case C::closedHand:
        return Qt::ClosedHandCursor;
    case C::diagonalNWSE:
        return DrawnPointers::diagonalNWSE(devicePixelRatio);
    case C::diagonalNESW:
        return DrawnPointers::diagonalNESW(devicePixelRatio);
    case C::leftRight:
        return Qt::SizeHorCursor;
    case C::upDown:
        return Qt::SizeVerCursor;
    case C::rotate:
        return DrawnPointers::rotate(devicePixelRatio);
    }
    return Qt::ArrowCursor;
}

// A wheel notch zooms by a tenth; a burst's whole magnification stays within these bounds so a
// runaway wheel cannot push the arithmetic out of range.
constexpr double notchFactor = 1.1;
constexpr double maxNotchesPerStep = 10;
constexpr double magnificationBounds = 1000;

}

void CropStageView::showCursor()
{
    PointerCursor::attach(this, qtCursor(m_interaction.cursor(), devicePixelRatioF()));
}

void CropStageView::holdCursor(std::optional<CropStage::StageCursor> cursor)
{
    // Held for the drag's whole length over whatever lies under the pointer; always given back.
    if (cursor) {
        if (m_holdingCursor)
            QGuiApplication::changeOverrideCursor(qtCursor(*cursor, devicePixelRatioF()));
        else
            QGuiApplication::setOverrideCursor(qtCursor(*cursor, devicePixelRatioF()));
        m_holdingCursor = true;
    } else if (m_holdingCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_holdingCursor = false;
    }
}

void CropStageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_identity) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_ease.stop();
    m_easedFrame.reset();
    m_startingFrame.reset();
    m_interaction.setStageSize(size());
    m_interaction.press(event->position());
    showCursor();
    update();
}

void CropStageView::mouseMoveEvent(QMouseEvent* event)
{
    const bool wasDragging = m_interaction.isDragging();
    if (wasDragging && !(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere.
        endGestures();
    }
    if (m_interaction.isDragging()) {
        m_interaction.move(event->position());
        stepped();
    } else {
        m_interaction.hover(event->position());
    }
    showCursor();
    // Hovering changes the cursor only; nothing drawn follows the pointer.
    if (wasDragging)
        update();
}

void CropStageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_interaction.isDragging()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QRectF dropped = currentLayout().frame;
    m_interaction.setReducedMotion(DesignEnvironment::values(this).reduceMotion);
    m_frameReleased = false;
    m_interaction.release();
    if (m_frameReleased)
        easeFrameBack(dropped);
    showCursor();
    rested();
}

void CropStageView::easeFrameBack(const QRectF& from)
{
    const QRectF to = currentLayout().frame;
    m_ease.stop();
    m_ease.setStartValue(from);
    m_ease.setEndValue(to);
    m_easedFrame = from;
    m_ease.start();
}

void CropStageView::leaveEvent(QEvent* event)
{
    m_interaction.hover(std::nullopt);
    QWidget::leaveEvent(event);
}

void CropStageView::hideEvent(QHideEvent* event)
{
    endGestures();
    QWidget::hideEvent(event);
}

void CropStageView::endGestures()
{
    m_interaction.release();
    endWheelPinch();
    m_interaction.pinchEnded();
    holdCursor(std::nullopt);
    rested();
}

bool CropStageView::moving() const
{
    return m_rest.isActive() || m_ease.state() == QAbstractAnimation::Running;
}

void CropStageView::stepped()
{
    m_rest.start();
}

void CropStageView::rested()
{
    m_rest.stop();
    update();
}

bool CropStageView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The shapes row or the bar changed size.
        placeFootItems();
        break;
    case QEvent::WindowDeactivate:
        endGestures();
        break;
    case QEvent::ScreenChangeInternal:
        // Another screen, perhaps of another scale: the pointers are drawn again for its ratio,
        // the one held by a drag too.
        showCursor();
        if (m_holdingCursor)
            QGuiApplication::changeOverrideCursor(qtCursor(m_interaction.cursor(), devicePixelRatioF()));
        update();
        break;
    case QEvent::NativeGesture: {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            m_nativeMagnification = 1;
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture && m_identity) {
            const double value = gesture->value();
            if (std::isfinite(value))
                m_nativeMagnification = std::clamp(m_nativeMagnification * (1 + value), 1 / magnificationBounds,
                                                   magnificationBounds);
            m_interaction.pinchChanged(m_nativeMagnification);
            stepped();
            update();
        } else if (gesture->gestureType() == Qt::EndNativeGesture) {
            m_interaction.pinchEnded();
            rested();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

void CropStageView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !m_identity) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    const double notches = std::clamp(event->angleDelta().y() / 120.0, -maxNotchesPerStep, maxNotchesPerStep);
    if (notches == 0 || !std::isfinite(notches))
        return;
    pinchStep(std::pow(notchFactor, notches));
}

void CropStageView::pinchStep(double factor)
{
    const double m = std::clamp(m_wheelMagnification.value_or(1) * factor, 1 / magnificationBounds, magnificationBounds);
    m_wheelMagnification = m;
    m_interaction.setStageSize(size());
    m_interaction.pinchChanged(m);
    m_wheelEnd.start();
    stepped();
    update();
}

void CropStageView::endWheelPinch()
{
    m_wheelEnd.stop();
    if (!m_wheelMagnification)
        return;
    m_wheelMagnification.reset();
    m_interaction.pinchEnded();
    rested();
}

void CropStageView::keyPressEvent(QKeyEvent* event)
{
    // With a modifier the arrows are the Crop menu's moves.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        m_model.preview().stepPreview(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CropStageView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        endWheelPinch();
    QWidget::keyReleaseEvent(event);
}
