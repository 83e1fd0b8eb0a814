/*
 * Keeps one value in step with two faces: a child QSlider, and a slider painted here when drawn()
 * is true. User moves arrive through the QSlider's signal, a drag on the painted face or assistive
 * technology, and each path stores the value and emits valueChanged. setValue() stores and
 * repaints without emitting. The QSlider counts whole steps from 0 to nativeSteps, so syncNative()
 * converts the value for it and m_syncing keeps the rounded result from coming back.
 */
#include "RQPlayground/Controls/RQSlider.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "RQPlayground/Environment/RQEnvironment.h"
#include "RQPlayground/Paint/RQPaint.h"
#include "RQPlayground/Tokens/RQColors.h"
#include "RQPlayground/Tokens/RQGenerated.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <cmath>

using namespace RQGenerated;

namespace {

// The drawn slider as assistive technology sees it: a slider with its value and range.
class DrawnSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit DrawnSliderAccessible(RQSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    RQSlider* slider() const { return static_cast<RQSlider*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The pointer goes out as void*, so it must first be cast to the interface base, whose
        // address differs from that of the object's first base.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(slider()->value());
        return QAccessibleWidget::text(t);
    }

    // While the platform slider shows, it is the one element.
    int childCount() const override { return slider()->drawn() ? 0 : QAccessibleWidget::childCount(); }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override
    {
        const double v = value.toDouble();
        // A disabled slider or a value that is not a number changes nothing. Since setValue() is
        // silent, the signal is emitted here, as for any other user move.
        if (slider()->isEnabled() && !std::isnan(v)) {
            slider()->setValue(v);
            emit slider()->valueChanged(v);
        }
    }
    QVariant maximumValue() const override { return slider()->upper(); }
    QVariant minimumValue() const override { return slider()->lower(); }
    QVariant minimumStepSize() const override { return 0.0; }
};

QAccessibleInterface* makeDrawnSliderAccessible(QObject* object)
{
    // The cast is unchecked, so this factory may only be given an RQSlider.
    return new DrawnSliderAccessible(static_cast<RQSlider*>(object));
}

}

RQSlider::RQSlider(double value, double lower, double upper, QWidget* parent)
    : QWidget(parent), m_value(value), m_lower(lower), m_upper(upper), m_native(new QSlider(Qt::Horizontal, this))
{
    ControlAccessibility::add("RQSlider", makeDrawnSliderAccessible);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(controlHeight));
    m_native->setRange(0, nativeSteps);
    m_native->setSingleStep(1);
    m_native->setPageStep(nativeSteps / 10);
    connect(m_native, &QSlider::valueChanged, this, [this](int step) {
        if (m_syncing)
            return;
        // With equal, reversed or non-finite bounds a step stands for no value, so m_value stays
        // as it was.
        if (!(std::isfinite(m_lower) && std::isfinite(m_upper) && m_upper > m_lower))
            return;
        // With bounds 10 and 20, step 2500 of 10000 gives 12.5.
        m_value = m_lower + (m_upper - m_lower) * step / double(nativeSteps);
        emit valueChanged(m_value);
    });
    ControlEnvironment::follow(this, [this](const EnvironmentValues& env) {
        QPalette palette = m_native->palette();
        const QColor ink = RQColors(env.colorScheme).color(RQColorName::accentInk);
        palette.setColor(QPalette::Highlight, ink);
        m_native->setPalette(palette);
    });
    syncNative();
    followMode();
}

bool RQSlider::drawn() const
{
    // Asked of the environment each time, so painting and mouse handling follow the current mode.
    return RQEnvironment::proofRender(this);
}

void RQSlider::setValue(double value)
{
    // No signal is emitted, so a caller may set the value from its own valueChanged handler
    // without a loop.
    m_value = value;
    syncNative();
    update();
}

void RQSlider::syncNative()
{
    // QSlider::setValue emits at once when the step changes. Without the flag the handler would
    // store the rounded step: on a range of 0 to 1, 0.33333 becomes step 3333 and would come back
    // as 0.3333.
    m_syncing = true;
    // This geometry() is the slider's own, which hides QWidget::geometry().
    m_native->setValue(int(std::lround(geometry().fraction(m_value) * nativeSteps)));
    m_syncing = false;
}

QSize RQSlider::sizeHint() const
{
    return {int(std::max<double>(m_native->sizeHint().width(), 2 * RQSliderGeometry::knob)), int(controlHeight)};
}

QSize RQSlider::minimumSizeHint() const
{
    return {int(RQSliderGeometry::knob), int(controlHeight)};
}

void RQSlider::followMode()
{
    // Hiding the QSlider also lets mouse events reach this widget, where the painted face handles
    // them.
    m_native->setVisible(!drawn());
    m_native->setGeometry(rect());
    update();
}

void RQSlider::resizeEvent(QResizeEvent* event)
{
    m_native->setGeometry(rect());
    // fraction() gives 0 while the control is no wider than the knob, so the step must be worked
    // out again once a resize makes room.
    syncNative();
    QWidget::resizeEvent(event);
}

bool RQSlider::event(QEvent* event)
{
    if (event->type() == RQEnvironment::changeEvent())
        followMode();
    return QWidget::event(event);
}

void RQSlider::dragTo(double x)
{
    // An unusable geometry gives no value, and then neither the value nor the signal moves.
    // Otherwise the state is updated before the signal, so a handler that calls value() reads the
    // new number.
    const std::optional<double> v = geometry().valueAt(x);
    if (!v || !drawn() || !isEnabled())
        return;
    m_value = *v;
    syncNative();
    update();
    emit valueChanged(m_value);
}

void RQSlider::mousePressEvent(QMouseEvent* event)
{
    if (drawn() && event->button() == Qt::LeftButton) {
        dragTo(event->position().x());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void RQSlider::mouseMoveEvent(QMouseEvent* event)
{
    // For a move event button() is Qt::NoButton; the held buttons are in buttons().
    if (drawn() && (event->buttons() & Qt::LeftButton)) {
        dragTo(event->position().x());
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void RQSlider::paintEvent(QPaintEvent*)
{
    if (!drawn())
        return;
    const RQColors colors(RQEnvironment::scheme(this));
    const RQSliderGeometry g = geometry();
    const double k = RQSliderGeometry::knob;
    const double mid = controlHeight / 2;
    QPainter outer(this);
    outer.setRenderHint(QPainter::Antialiasing);
    RQPaint::faded(this, outer, isEnabled() ? 1.0 : Opacity::a40, [&](QPainter& painter) {
        // The control is 22 high, so the track runs from y 9 to 13.
        painter.fillPath(RQPaint::capsule(QRectF(0, mid - 2, width(), 4)), colors.color(RQColorName::lineDefault));
        painter.fillPath(RQPaint::capsule(QRectF(0, mid - 2, g.fillWidth(m_value), 4)),
                         colors.color(RQColorName::accentInk));

        // At width 116 and a quarter of the range, the knob's left side is at 25 and the fill ends
        // at 33, under its centre.
        const QRectF knob(g.knobX(m_value), mid - k / 2, k, k);
        QPainterPath knobShape;
        knobShape.addEllipse(knob);
        const RQShadowModifier shadow = RQEnvironment::tokenShadow(this, Shadow::y1);
        // The shadow goes down before the white knob, which covers its inner part.
        RQPaint::shadow(painter, knobShape, shadow.color(), shadow.radius(), shadow.offset(), QRectF(rect()),
                        devicePixelRatioF());
        painter.fillPath(knobShape, Qt::white);
        // The ring inside the knob's edge.
        const double ring = Border::w1;
        painter.setPen(QPen(colors.color(RQColorName::lineStrong), ring));
        painter.setBrush(Qt::NoBrush);
        // A pen straddles its outline, so half its width is taken off each side to keep the ring
        // within the knob.
        painter.drawEllipse(knob.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
    });
}
