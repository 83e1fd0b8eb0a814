/*
 * Gives a QAbstractButton its look by attaching a DKButtonStyle as a child, which filters the
 * button's events and paints in its place. Hover events and the pressed and released signals move
 * two values between 0 and 1, eased or at once, and paint combines them with the kind, size and
 * environment. DKButton attaches the style to itself and leaves its own paintEvent empty.
 */
#include "DesignKit/Controls/Button.h"

#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Controls/FocusRepaint.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

// A button holds one style: a second call changes the kind and size of the one already there, so
// filters and connections are not doubled. The button owns the style as its parent.
DKButtonStyle* DKButtonStyle::apply(QAbstractButton* button, DKButtonKind kind, DKButtonSize size)
{
    if (DKButtonStyle* existing = of(button)) {
        existing->m_kind = kind;
        existing->m_size = size;
        existing->resize();
        button->update();
        return existing;
    }
    return new DKButtonStyle(button, kind, size);
}

DKButtonStyle* DKButtonStyle::of(const QAbstractButton* button)
{
    // Direct children only, or a button containing another styled button could find the inner
    // one's style.
    return button ? button->findChild<DKButtonStyle*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

DKButtonStyle::DKButtonStyle(QAbstractButton* button, DKButtonKind kind, DKButtonSize size)
    : QObject(button), m_button(button), m_kind(kind), m_size(size)
{
    button->setAttribute(Qt::WA_Hover);
    button->installEventFilter(this);
    connect(button, &QAbstractButton::pressed, this, &DKButtonStyle::pressedChanged);
    connect(button, &QAbstractButton::released, this, &DKButtonStyle::pressedChanged);
    ControlEnvironment::follow(button, [this](const EnvironmentValues&) { resize(); });
    FocusRepaint::follow(button, button);
    resize();
}

ButtonState DKButtonStyle::state() const
{
    // m_hover is the eased amount from 0 to 1, while m_hovering holds where it is heading.
    return {m_button->isEnabled(), m_hover, m_pressed};
}

ButtonPlan DKButtonStyle::plan() const
{
    return planButton(DesignEnvironment::values(m_button).metrics(), m_size, m_button->text(), QSizeF(m_button->size()),
                      m_textScale);
}

void DKButtonStyle::setTextScale(double scale)
{
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    resize();
    m_button->update();
}

void DKButtonStyle::resize()
{
    // A stock push button keeps its own size hint, so the look holds it at least its size.
    if (qobject_cast<DKButton*>(m_button) == nullptr) {
        const QSizeF natural =
            planButton(DesignEnvironment::values(m_button).metrics(), m_size, m_button->text(), {}, m_textScale).naturalSize;
        m_button->setMinimumSize(int(std::ceil(natural.width())), int(std::ceil(natural.height())));
    }
    m_button->updateGeometry();
}

void DKButtonStyle::setHovering(bool hovering)
{
    // Qt can send both Enter and HoverEnter for one crossing; the second must not restart the
    // animation.
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    ease(m_hoverAnimation, m_hover, hovering ? 1 : 0, true);
}

void DKButtonStyle::pressedChanged()
{
    // Serves both signals, so the target is read from the button itself.
    ease(m_pressAnimation, m_pressed, m_button->isDown() ? 1 : 0, pressEases(m_kind));
}

void DKButtonStyle::ease(QVariantAnimation*& animation, double& value, double target, bool eases)
{
    // A running animation has to stop first, or its next tick would overwrite a value set directly
    // below.
    if (animation)
        animation->stop();
    if (!eases || DesignEnvironment::values(m_button).reduceMotion) {
        value = target;
        m_button->update();
        return;
    }
    if (!animation) {
        animation = new QVariantAnimation(this);
        animation->setDuration(ButtonPlan::motionMs);
        animation->setEasingCurve(QEasingCurve::OutQuad);
        // value refers to m_hover or m_pressed, members of this object, so the captured reference
        // outlives the call. The animation stays bound to that member, so a given animation
        // pointer must come with the same value each time.
        connect(animation, &QVariantAnimation::valueChanged, this, [this, &value](const QVariant& v) {
            value = v.toDouble();
            m_button->update();
        });
    }
    // Starts from the present value: a pointer leaving while hover stands at 0.6 fades from 0.6 to
    // 0 without a jump.
    animation->setStartValue(value);
    animation->setEndValue(target);
    animation->start();
}

bool DKButtonStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_button)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        paint();
        // True ends delivery here, so the button's own paintEvent does not draw over the look.
        return true;
    case QEvent::HoverEnter:
    case QEvent::Enter:
        setHovering(true);
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        setHovering(false);
        break;
    case QEvent::EnabledChange:
        // Enabling the button again does not bring the hover back; the next enter event does.
        if (!m_button->isEnabled())
            setHovering(false);
        break;
    default:
        break;
    }
    return false;
}

void DKButtonStyle::paint()
{
    const EnvironmentValues env = DesignEnvironment::values(m_button);
    const ThemedColor colors = env.colors();
    const ButtonPlan layout = plan();
    const ButtonFace face = buttonFace(m_kind, colors, state());
    QPainter painter(m_button);
    painter.setOpacity(face.opacity);
    ControlPaint::fillRounded(painter, layout.fill, ButtonPlan::radius, face.fill);
    ControlPaint::strokeInside(painter, layout.fill, ButtonPlan::radius, ButtonPlan::borderWidth, face.border);
    ControlPaint::textLine(painter, layout.font, layout.fill.adjusted(layout.paddingX, 0, -layout.paddingX, 0),
                           m_button->text(), face.label, true);
    if (m_button->hasFocus())
        // A quiet button's faint tint leaves its ground a surface; a primary one rings its fill.
        ControlPaint::focusRing(painter, layout.focusRing, ButtonPlan::radius + ButtonPlan::ringOutset, colors.accent(),
                                {face.fill.alpha() == 255 ? FocusRing::Side{face.fill} : FocusRing::Side{}, {}});
}

DKButton::DKButton(const QString& title, Kind kind, Size size, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), m_kind(kind), m_size(size)
{
    setText(title);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_style = DKButtonStyle::apply(this, kind, size);
    // Calling an empty std::function throws, so without an action nothing is connected.
    if (action)
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

QSize DKButton::sizeHint() const
{
    const QSizeF natural =
        planButton(DesignEnvironment::values(this).metrics(), m_size, text(), {}, m_style->textScale()).naturalSize;
    return {int(std::ceil(natural.width())), int(std::ceil(natural.height()))};
}

void DKButton::paintEvent(QPaintEvent*)
{
    // DKButtonStyle paints the button; nothing else draws here.
}

void DKButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held key clicks once. Its repeats are swallowed here too, neither clicking again nor
        // going on to the parent.
        if (!event->isAutoRepeat())
            animateClick();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}
