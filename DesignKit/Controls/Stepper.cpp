/*
 * Shows and steps a whole number, and presents it to assistive technology as a single spin box.
 * Mouse, keys and accessible actions meet in increase() and decrease(), which ask StepperRules for
 * the next value and hand it to write(). Layout is not stored: painting, hit testing and size
 * hints each compute a fresh StepperPlan from the current value, bounds, environment and width, so
 * they agree. The only interaction state is the button held since the last mouse press.
 */
#include "DesignKit/Controls/Stepper.h"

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

class StepperAccessible : public QAccessibleWidget {
public:
    explicit StepperAccessible(DKStepper* stepper) : QAccessibleWidget(stepper, QAccessible::SpinBox) {}

    DKStepper* stepper() const { return static_cast<DKStepper*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return stepper()->label();
        case QAccessible::Value:
            return stepper()->formattedValue();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The parts are one element.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }

    // The two steps stay listed even when one is not possible at the moment.
    QStringList actionNames() const override
    {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }

    QString localizedActionDescription(const QString& action) const override
    {
        if (action == increaseAction())
            return QStringLiteral("Increase ") + stepper()->label();
        if (action == decreaseAction())
            return QStringLiteral("Decrease ") + stepper()->label();
        return QAccessibleWidget::localizedActionDescription(action);
    }

    // Takes the same path as a button click, so a successful step also emits valueWritten. The
    // returned bool is dropped.
    void doAction(const QString& action) override
    {
        if (action == increaseAction())
            stepper()->increase();
        else if (action == decreaseAction())
            stepper()->decrease();
        else
            QAccessibleWidget::doAction(action);
    }
};

// The cast is unchecked, so this factory must be registered for DKStepper alone.
QAccessibleInterface* makeStepperAccessible(QObject* object)
{
    return new StepperAccessible(static_cast<DKStepper*>(object));
}

}

DKStepper::DKStepper(const QString& label, std::int64_t value, std::int64_t min, std::int64_t max,
                     std::int64_t step, Format format, QWidget* parent)
    : QWidget(parent), m_label(label), m_value(value), m_min(min), m_max(max), m_step(step), m_format(std::move(format))
{
    ControlAccessibility::add("DKStepper", makeStepperAccessible);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ControlEnvironment::follow(this);
    FocusRepaint::follow(this, this);
}

// Calling an empty std::function throws, so without a formatter the text is a null string.
QString DKStepper::formattedValue() const
{
    return m_format ? m_format(m_value) : QString();
}

// Does not check the bounds or emit valueWritten, so a handler may call it with the value it was
// just given without starting a loop. The geometry is refreshed because a longer text can widen
// the size hint.
void DKStepper::setValue(std::int64_t value)
{
    if (value == m_value)
        return;
    m_value = value;
    updateGeometry();
    update();
    QAccessibleValueChangeEvent changed(this, formattedValue());
    QAccessible::updateAccessibility(&changed);
}

void DKStepper::setBounds(std::int64_t min, std::int64_t max, std::int64_t step)
{
    m_min = min;
    m_max = max;
    m_step = step;
    // Bounds and step decide which buttons are enabled but no size, so a repaint is enough.
    update();
}

StepperPlan DKStepper::plan() const
{
    return planStepper(DesignEnvironment::values(this), m_label, m_value, m_min, m_max, m_step, formattedValue(),
                       width());
}

// Stores before emitting, so a handler that reads value() already sees the new number.
void DKStepper::write(std::int64_t value)
{
    // Written even when equal (a zero step): the press happened.
    if (value == m_value)
        update();
    setValue(value);
    emit valueWritten(value);
}

// Tests only the lower bound, so a value above max can still come down: 15 with min 0, max 10 and
// step 1 writes 14.
bool DKStepper::decrease()
{
    const std::optional<std::int64_t> next = StepperRules::decreased(m_value, m_min, m_step);
    if (next)
        write(*next);
    return next.has_value();
}

bool DKStepper::increase()
{
    const std::optional<std::int64_t> next = StepperRules::increased(m_value, m_max, m_step);
    if (next)
        write(*next);
    return next.has_value();
}

QSize DKStepper::sizeHint() const
{
    const QSizeF natural = plan().naturalSize;
    return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

// The label may shrink to nothing, the buttons and value slot may not. Their span does not depend
// on the width: with a 64 px slot it is two button sides plus 96, and the gap adds 16.
QSize DKStepper::minimumSizeHint() const
{
    const StepperPlan layout = plan();
    const double controls = layout.plusButton.right() - layout.minusButton.left();
    return {int(std::ceil(controls + StepperPlan::gap)), int(std::ceil(layout.naturalSize.height()))};
}

// A disabled button answers none, just as the label and value do, so a press on it starts nothing.
DKStepper::Button DKStepper::buttonAt(QPointF point) const
{
    const StepperPlan layout = plan();
    if (layout.minusButton.contains(point))
        return layout.decreased ? Button::minus : Button::none;
    if (layout.plusButton.contains(point))
        return layout.increased ? Button::plus : Button::none;
    return Button::none;
}

void DKStepper::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? buttonAt(event->position()) : Button::none;
    event->accept();
}

void DKStepper::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on the release of any mouse button, before the checks, so a stale press cannot cause
    // a later step.
    const Button pressed = std::exchange(m_pressed, Button::none);
    // The hit is tested again here: leaving the button, or its step becoming impossible meanwhile,
    // drops the click.
    if (event->button() != Qt::LeftButton || pressed == Button::none || buttonAt(event->position()) != pressed)
        return;
    if (pressed == Button::minus)
        decrease();
    else
        increase();
}

// Auto-repeat is not filtered, so a held key keeps stepping. A handled key stays accepted even
// when no step was possible, and does not go on to the parent.
void DKStepper::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Plus:
        increase();
        return;
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Minus:
        decrease();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DKStepper::paintButton(QPainter& painter, const QRectF& box, const QString& sign, bool enabled,
                            const StepperPlan& layout, const ThemedColor& colors) const
{
    // Saved and restored so that the faded opacity does not reach what is painted next.
    painter.save();
    painter.setOpacity(enabled ? 1.0 : StepperPlan::disabledOpacity);
    ControlPaint::fillRounded(painter, box, StepperPlan::buttonRadius, colors(QStringLiteral("panel")));
    ControlPaint::strokeInside(painter, box, StepperPlan::buttonRadius, StepperPlan::border,
                               colors(QStringLiteral("fieldBorder")));
    ControlPaint::textLine(painter, layout.signFont, box, sign, colors.accent(), true);
    painter.restore();
}

void DKStepper::paintEvent(QPaintEvent*)
{
    const ThemedColor colors = DesignEnvironment::values(this).colors();
    const StepperPlan layout = plan();
    QPainter painter(this);
    ControlPaint::textLine(painter, layout.labelFont, layout.labelBox, m_label, colors(QStringLiteral("text2")), false);
    paintButton(painter, layout.minusButton, StepperPlan::minusSign, layout.decreased.has_value(), layout, colors);
    ControlPaint::textLine(painter, layout.valueFont, layout.valueBox, layout.valueText, colors(QStringLiteral("text1")),
                           true);
    paintButton(painter, layout.plusButton, StepperPlan::plusSign, layout.increased.has_value(), layout, colors);
    if (hasFocus()) {
        // The union of the two outer boxes also spans the value slot between them.
        const QRectF controls = layout.minusButton.united(layout.plusButton);
        ControlPaint::focusRing(painter, controls, StepperPlan::buttonRadius, colors.accent());
    }
}
