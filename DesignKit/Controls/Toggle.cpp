/*
 * Shows an on/off setting as a switch and presents it to assistive technology as a check box.
 * Mouse, keys and accessible actions all go through toggle(), which changes the state by setOn()
 * and then emits toggled; a caller using setOn() directly hears nothing back. Painting and size
 * hints each compute a new TogglePlan instead of keeping one.
 */
#include "DesignKit/Controls/Toggle.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

class ToggleAccessible : public QAccessibleWidget {
public:
    explicit ToggleAccessible(DKToggle* toggle) : QAccessibleWidget(toggle, QAccessible::CheckBox) {}

    DKToggle* toggle() const { return static_cast<DKToggle*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return toggle()->label();
        case QAccessible::Description:
            // An absent description is reported as an empty string.
            return toggle()->description().value_or(QString());
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Read from the widget on each query, so it needs no update of its own when the state changes.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = toggle()->isOn();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        // Press is accepted as another name for toggle, for clients that ask for a plain click.
        if (action == toggleAction() || action == pressAction())
            toggle()->toggle();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The cast is unchecked, so this factory must be registered for DKToggle alone.
QAccessibleInterface* makeToggleAccessible(QObject* object)
{
    return new ToggleAccessible(static_cast<DKToggle*>(object));
}

}

DKToggle::DKToggle(const QString& label, std::optional<QString> description, bool isOn, QWidget* parent)
    : QWidget(parent), m_label(label), m_description(std::move(description)), m_isOn(isOn)
{
    ControlAccessibility::add("DKToggle", makeToggleAccessible);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ControlEnvironment::follow(this);
    FocusRepaint::follow(this, this);
}

void DKToggle::setOn(bool on)
{
    if (on == m_isOn)
        return;
    m_isOn = on;
    update();
    QAccessible::State changed;
    // In a state change event this flag marks which state changed, not its new value, so it is
    // true when switching off too. Clients read the new value from state().
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

// The state is stored before the signal, so a handler that reads isOn() sees the same value it is
// passed.
void DKToggle::toggle()
{
    setOn(!m_isOn);
    emit toggled(m_isOn);
}

TogglePlan DKToggle::plan() const
{
    return planToggle(DesignEnvironment::values(this), m_label, m_description, m_isOn, QSizeF(size()));
}

QSize DKToggle::sizeHint() const
{
    // The natural size does not depend on the size passed in, so an empty one will do. Fractions
    // are rounded up so that nothing is cut.
    const QSizeF natural = planToggle(DesignEnvironment::values(this), m_label, m_description, m_isOn, {}).naturalSize;
    return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

QSize DKToggle::minimumSizeHint() const
{
    const TogglePlan layout = plan();
    // The text may shrink to nothing but the switch with its ring may not; the ring's width is the
    // same at every widget size.
    return {int(std::ceil(layout.focusRing.width())), sizeHint().height()};
}

void DKToggle::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DKToggle::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on any release, so a press counts once. Letting go outside the widget cancels the
    // click.
    const bool pressed = std::exchange(m_pressed, false);
    if (pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}

void DKToggle::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key would otherwise flip the state over and over. Repeats are still consumed, so
        // they do not reach the parent.
        if (!event->isAutoRepeat())
            toggle();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DKToggle::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const TogglePlan layout = plan();
    QPainter painter(this);
    layout.column.paint(painter, layout.columnTopLeft, layout.columnWidth, colors(QStringLiteral("text1")),
                        colors(QStringLiteral("text2")));
    // Half the height as radius makes the track's ends full half circles.
    const double capsule = layout.track.height() / 2;
    const QColor track = m_isOn ? colors.accent() : colors(QStringLiteral("fieldBorder"));
    ControlPaint::fillRounded(painter, layout.track, capsule, track);
    ControlPaint::fillRounded(painter, layout.knob, layout.knob.height() / 2, colors(QStringLiteral("accentContrast")));
    if (hasFocus())
        ControlPaint::focusRing(painter, layout.focusRing, layout.focusRing.height() / 2, colors.accent(), {{track}, {}});
}
