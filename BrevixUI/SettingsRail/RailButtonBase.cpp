/*
 * Turns Qt's hover, key and click events into one hover flag and one action for the buttons
 * derived from it. Hover events end in setHovering(), which calls the subclass's hook, where
 * easeTowardsHover() can animate a property towards the new flag. Mouse and keyboard presses both
 * end in the clicked signal, the single place where the action runs.
 */
#include "BrevixUI/SettingsRail/RailButtonBase.h"

#include "BrevixUI/Look/Motion.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAbstractAnimation>
#include <QEvent>
#include <QKeyEvent>

RailButtonBase::RailButtonBase(std::function<void()> action, DefaultsStore& store, QWidget* parent)
    : QAbstractButton(parent), m_action(std::move(action)), m_store(store)
{
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    FocusRepaint::follow(this, this);
    // The action is looked up at each click, so one set later by setAction() takes effect without
    // reconnecting.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    TextScale::follow(this, m_store, [this] { textScaleDidChange(); });
}

void RailButtonBase::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    // The flag changes before the hook runs, because easeTowardsHover() picks its target from it.
    m_hovering = hovering;
    hoverDidChange();
    update();
}

void RailButtonBase::easeTowardsHover(const char* property, int durationMs)
{
    // Two animations on one property would pull it both ways. The QPointer turns null if an
    // animation has deleted itself, so a finished one is not touched.
    if (m_easing)
        m_easing->stop();
    m_easing = Motion::animate(this, property, m_hovering ? 1.0 : 0.0, MotionSpec{durationMs, QEasingCurve::OutQuad},
                               DesignEnvironment::values(this));
}

void RailButtonBase::textScaleDidChange()
{
    // The size hint may depend on the scaled font, so the parent layout must ask for it again
    // before the repaint is right.
    updateGeometry();
    update();
}

bool RailButtonBase::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        setHovering(true);
        break;
    case QEvent::HoverLeave:
        setHovering(false);
        break;
    case QEvent::Hide:
        // A hidden button is under no pointer; it starts afresh when shown again.
        setHovering(false);
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void RailButtonBase::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding the key down presses once, since repeats are ignored. These keys are consumed
        // even when nothing is pressed, while Space goes to QAbstractButton below.
        if (!event->isAutoRepeat() && isEnabled())
            animateClick();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}
