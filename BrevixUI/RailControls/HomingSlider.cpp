#include "BrevixUI/RailControls/HomingSlider.h"

#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/RailControls/SliderKnob.h"
#include "BrevixUI/RailControls/SliderSnap.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/MainThread.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <cmath>

namespace {

// Fusion's groove under the design's own knob, with a left click setting the knob where it lands
// instead of paging towards it.
class HomingStyle : public QProxyStyle {
public:
    HomingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        if (hint == SH_Slider_PageSetButtons)
            return Qt::NoButton;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SliderLength)
            return int(SliderKnob::side);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || !slider) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider groove = *slider;
        groove.subControls &= ~(SC_SliderHandle | SC_SliderTickmarks);
        groove.state &= ~State_HasFocus;
        QProxyStyle::drawComplexControl(control, &groove, painter, widget);
        if (!(slider->subControls & SC_SliderHandle))
            return;
        const QRectF handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        SliderKnob::paint(*painter, handle.center(), ratio, slider->state & State_Enabled,
                          slider->state & State_HasFocus, slider->palette.color(QPalette::Highlight));
    }
};

QStyle* homingStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new HomingStyle;
        style->setParent(qApp);
    }
    return style;
}

// The slider as assistive technology sees it: its name, the owner's spoken value, and the
// owner's value and range, which it may set.
class HomingSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit HomingSliderAccessible(HomingSlider* slider) : QAccessibleWidget(slider, QAccessible::Slider) {}

    HomingSlider* slider() const { return static_cast<HomingSlider*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return slider()->spokenValue();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return slider()->currentValue(); }
    void setCurrentValue(const QVariant& value) override
    {
        const double v = value.toDouble();
        if (slider()->isEnabled() && std::isfinite(v))
            slider()->write(SliderSnap::clamped(v, slider()->lower(), slider()->upper()));
    }
    QVariant maximumValue() const override { return slider()->upper(); }
    QVariant minimumValue() const override { return slider()->lower(); }
    QVariant minimumStepSize() const override { return 0.0; }
};

QAccessibleInterface* makeAccessible(QObject* object)
{
    return new HomingSliderAccessible(static_cast<HomingSlider*>(object));
}

}

HomingSlider::HomingSlider(RailBinding<double> value, double lower, double upper, std::optional<double> resetsTo,
                           EditingChanged onEditingChanged, DefaultsStore& store, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_value(std::move(value)), m_lower(lower), m_upper(upper),
      m_resetsTo(resetsTo), m_onEditingChanged(std::move(onEditingChanged)), m_store(store)
{
    DesignKit::requireMainThread("HomingSlider");
    ControlAccessibility::add("HomingSlider", makeAccessible);
    setStyle(homingStyle());
    setTracking(true);
    setTickPosition(QSlider::NoTicks);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QSlider::valueChanged, this, &HomingSlider::moved);
    setRange(lower, upper);
}

void HomingSlider::setRange(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
    setKeyStep(m_keyStep);
}

void HomingSlider::setKeyStep(std::optional<double> step)
{
    m_keyStep = step;
    m_positions = SliderSnap::positions(m_lower, m_upper, step);
    {
        const QScopedValueRollback placing(m_placing, true);
        QSlider::setRange(0, m_positions);
    }
    if (SliderSnap::snaps(step)) {
        const int one = SliderSnap::positionsPerStep(*step, m_lower, m_upper, m_positions);
        setSingleStep(one);
        setPageStep(std::min(m_positions, one * 10));
    } else {
        setSingleStep(std::max(1, m_positions / 100));
        setPageStep(std::max(1, m_positions / 10));
    }
    placeKnob();
}

double HomingSlider::currentValue() const
{
    return m_value.get ? m_value.get() : m_lower;
}

void HomingSlider::valueDidChange()
{
    placeKnob();
}

void HomingSlider::placeKnob()
{
    const int at = SliderSnap::position(currentValue(), m_lower, m_upper, m_positions);
    if (at == value())
        return;
    const QScopedValueRollback placing(m_placing, true);
    setValue(at);
}

void HomingSlider::write(double v)
{
    DesignKit::requireMainThread("HomingSlider");
    if (m_value.set)
        m_value.set(v);
    placeKnob();
}

void HomingSlider::moved(int position)
{
    if (m_placing)
        return;
    if (const std::optional<double> v = SliderSnap::value(position, m_lower, m_upper, m_positions))
        write(*v);
}

void HomingSlider::goHome()
{
    DesignKit::requireMainThread("HomingSlider");
    if (m_exactHome.go) {
        if (m_exactHome.isThere && m_exactHome.isThere())
            return;
        Haptics::snapped(m_store);
        m_exactHome.go();
        placeKnob();
        return;
    }
    if (!m_resetsTo)
        return;
    const double target = SliderSnap::clamped(*m_resetsTo, m_lower, m_upper);
    if (target == currentValue())
        return;
    Haptics::snapped(m_store);
    {
        const QScopedValueRollback placing(m_placing, true);
        setValue(SliderSnap::position(target, m_lower, m_upper, m_positions));
    }
    write(target);
}

QString HomingSlider::spokenValue() const
{
    return QString::number(currentValue());
}

void HomingSlider::mousePressEvent(QMouseEvent* event)
{
    DesignKit::requireMainThread("HomingSlider");
    const bool tracks = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton;
    if (tracks && !m_tracking) {
        m_tracking = true;
        if (m_onEditingChanged)
            m_onEditingChanged(true);
    }
    QSlider::mousePressEvent(event);
}

void HomingSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton)
        endTracking();
}

void HomingSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double-click goes home and is not tracked; its release then finds
    // nothing to end.
    if (event->button() == Qt::LeftButton && !m_tracking) {
        event->accept();
        goHome();
        return;
    }
    QSlider::mouseDoubleClickEvent(event);
}

void HomingSlider::wheelEvent(QWheelEvent* event)
{
    // The wheel over a slider scrolls what holds it, as it does over the rest of the rail: a
    // slider moved by a scroll that happened to pass over it would start work nobody asked for.
    // The keys and the pointer still move it.
    event->ignore();
}

void HomingSlider::hideEvent(QHideEvent* event)
{
    // A drag cut short still closes its bracket.
    endTracking();
    QSlider::hideEvent(event);
}

void HomingSlider::endTracking()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_onEditingChanged)
        m_onEditingChanged(false);
}
