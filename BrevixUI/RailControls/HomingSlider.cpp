/*
 * Keeps a QSlider's whole positions in step with a double that belongs to the owner. A pointer
 * move reaches moved() through valueChanged, goes out through write(), and placeKnob() then reads
 * the owner's value back and sets the knob from it. Where the code moves the knob itself it raises
 * m_placing, so that moved() does not take the change for the user's and write a rounded value.
 * Keys with a grid, the home action and assistive technology work on the value itself rather than
 * on positions. One shared style draws the knob and measures it at the slider's text size.
 */
#include "BrevixUI/RailControls/HomingSlider.h"

#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/RailControls/SliderKnob.h"
#include "BrevixUI/RailControls/SliderSnap.h"
#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/MainThread.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <cmath>

namespace {

// The text size a slider the style serves is drawn at: a homing slider's own, else 100 %. Fusion
// asks for some measures with the option alone, which still names the widget it was made from.
double percentOf(const QWidget* widget, const QStyleOption* option)
{
    const QObject* asked = widget ? widget : option ? option->styleObject : nullptr;
    const auto* slider = qobject_cast<const HomingSlider*>(asked);
    return slider ? slider->textPercent() : 100;
}

double knobSideOf(const QWidget* widget, const QStyleOption* option)
{
    return TextScale::glyphSideAt(SliderKnob::side, percentOf(widget, option));
}

// Fusion's groove under the design's own knob, with a left click setting the knob where it lands
// instead of paging towards it; the knob, its room and the groove's thickness grown with the
// slider's text size.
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

    // QSlider takes its size and its pointer arithmetic from these metrics, so they must grow with
    // the painted knob. Fractions are cut off: a knob 6.7 larger than SliderKnob::side adds 6 to
    // the thickness.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const double knob = knobSideOf(widget, option);
        if (metric == PM_SliderLength)
            return int(knob);
        // The knob's room across keeps its margin around the grown knob, and so its middle on the groove's.
        if (metric == PM_SliderThickness)
            return QProxyStyle::pixelMetric(metric, option, widget) + int(knob - SliderKnob::side);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || part != SC_SliderGroove || !slider || slider->orientation != Qt::Horizontal)
            return rect;
        // The groove thickens as the knob grows, about the same middle.
        const int thickness = int(TextScale::glyphSideAt(rect.height(), percentOf(widget, option)));
        if (thickness != rect.height()) {
            // setHeight() keeps the top edge and would push all the growth downwards, so the
            // middle is taken first and put back afterwards.
            const QPoint middle = rect.center();
            rect.setHeight(thickness);
            rect.moveCenter(middle);
        }
        return rect;
    }

    // Draws in two passes: Fusion paints the groove from an altered copy of the option, then
    // SliderKnob paints the knob on top. Anything that is not a slider goes to Fusion unchanged.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || !slider) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider groove = *slider;
        // Without the handle and focus flags Fusion draws neither its own knob nor its own focus
        // mark; the focus state is handed to SliderKnob::paint() from the untouched option
        // instead.
        groove.subControls &= ~(SC_SliderHandle | SC_SliderTickmarks);
        groove.state &= ~State_HasFocus;
        QProxyStyle::drawComplexControl(control, &groove, painter, widget);
        if (!(slider->subControls & SC_SliderHandle))
            return;
        // knobCentre() asks for this same rectangle, so a press is tested against the place where
        // the knob is painted.
        const QRectF handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);
        const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        SliderKnob::paint(*painter, handle.center(), ratio, slider->state & State_Enabled,
                          slider->state & State_HasFocus, slider->palette.color(QPalette::Highlight),
                          knobSideOf(widget, option));
    }
};

// One style serves all the homing sliders. QWidget::setStyle() takes no ownership, so the
// application is made the parent; the QPointer turns null when the style is destroyed, and a later
// call then builds a new one instead of returning a dangling pointer.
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

    // Qt finds the value interface only through this cast; without the case the range and the
    // value would not be offered, although the class implements them.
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
    // write() does not clamp, so the range is applied here: over 0 to 1, a request for 1.5 writes
    // 1. A disabled slider, NaN and infinity write nothing.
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

// The cast is unchecked, so the object handed in must be a HomingSlider.
QAccessibleInterface* makeAccessible(QObject* object)
{
    return new HomingSliderAccessible(static_cast<HomingSlider*>(object));
}

}

// The store is kept by reference and read again whenever the text size changes, so it must outlive
// the slider.
HomingSlider::HomingSlider(RailBinding<double> value, double lower, double upper, std::optional<double> resetsTo,
                           EditingChanged onEditingChanged, DefaultsStore& store, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_value(std::move(value)), m_lower(lower), m_upper(upper),
      m_resetsTo(resetsTo), m_onEditingChanged(std::move(onEditingChanged)), m_store(store)
{
    DesignKit::requireMainThread("HomingSlider");
    ControlAccessibility::add("HomingSlider", makeAccessible);
    setStyle(homingStyle());
    // Tracking makes valueChanged fire during a drag and not just at its end, which is what lets
    // moved() write while dragging.
    setTracking(true);
    setTickPosition(QSlider::NoTicks);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QSlider::valueChanged, this, &HomingSlider::moved);
    // moved() is already connected here, but the range is set with m_placing raised, so building
    // the slider writes nothing to the owner.
    setRange(lower, upper);
    followTextSize();
    TextScale::follow(this, store, [this] { followTextSize(); });
}

double HomingSlider::knobSide() const
{
    return knobSideOf(this, nullptr);
}

void HomingSlider::setBaseHeight(double height)
{
    m_baseHeight = height;
    followTextSize();
}

void HomingSlider::followTextSize()
{
    // Stored first, because the style reads this percentage through textPercent() when the new
    // geometry is worked out.
    m_textPercent = TextScale::percent(m_store);
    if (m_baseHeight)
        setFixedHeight(int(TextScale::glyphSideAt(*m_baseHeight, m_textPercent)));
    // The knob's length changes the stock slider's own size and its pointer arithmetic.
    updateGeometry();
    update();
}

// The rectangle becomes a QRectF before its centre is taken, which keeps the half pixel: a handle
// 17 wide starting at x = 10 has its centre at 18.5, where QRect::center() would give 18.
double HomingSlider::knobCentre() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return QRectF(style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this)).center().x();
}

// Hides QSlider::setRange(int, int). The bounds here are the owner's values, while the stock range
// runs from 0 to m_positions, so the two must not be mixed up through a QSlider pointer.
void HomingSlider::setRange(double lower, double upper)
{
    m_lower = lower;
    m_upper = upper;
    setPositionStep(m_positionStep);
}

// Works out how many whole positions the track has, then the key steps counted in those positions.
// The bounds must be up to date before the call, since both results depend on them.
void HomingSlider::setPositionStep(std::optional<double> step)
{
    m_positionStep = step;
    m_positions = SliderSnap::positions(m_lower, m_upper, step);
    {
        // When the maximum shrinks below the present position, QSlider moves its value and emits
        // valueChanged; unguarded, that would overwrite the owner's value.
        const QScopedValueRollback placing(m_placing, true);
        QSlider::setRange(0, m_positions);
    }
    if (SliderSnap::snaps(step)) {
        // If one step spans 4 positions, a page is 40, or the whole track when that has fewer than
        // 40.
        const int one = SliderSnap::positionsPerStep(*step, m_lower, m_upper, m_positions);
        setSingleStep(one);
        setPageStep(std::min(m_positions, one * 10));
    } else {
        // With 1000 positions a key moves 10 and a page 100. With 50, the division by 100 gives 0,
        // so the floor of 1 keeps the key working.
        setSingleStep(std::max(1, m_positions / 100));
        setPageStep(std::max(1, m_positions / 10));
    }
    // The same position may now stand for another value, so the knob is placed again from the
    // owner's.
    placeKnob();
}

// Without a getter the slider reads as its lower bound.
double HomingSlider::currentValue() const
{
    return m_value.get ? m_value.get() : m_lower;
}

void HomingSlider::valueDidChange()
{
    placeKnob();
}

// Goes one way, from the owner's value to the knob. The owner's value may lie between two
// positions, and the guard keeps it from being replaced by the value of the nearest one.
void HomingSlider::placeKnob()
{
    const int at = SliderSnap::position(currentValue(), m_lower, m_upper, m_positions);
    if (at == value())
        return;
    const QScopedValueRollback placing(m_placing, true);
    setValue(at);
}

// Passes the value on as given, so callers clamp first where they need to. With no setter nothing
// is stored, and the knob goes back to the value that is read.
void HomingSlider::write(double v)
{
    DesignKit::requireMainThread("HomingSlider");
    if (m_value.set)
        m_value.set(v);
    placeKnob();
}

// The handler reads the value and the bounds when a key is pressed, so a later setRange() counts
// without setting the grid again. It replaces what setKeySteps() gave; a step that does not snap
// leaves the keys as they were.
void HomingSlider::setKeyGrid(double step)
{
    if (!SliderSnap::snaps(step))
        return;
    setKeySteps([this, step](int steps) {
        if (const std::optional<double> v = SliderSnap::keyed(currentValue(), step, steps, m_lower, m_upper))
            write(*v);
    });
}

void HomingSlider::keyPressEvent(QKeyEvent* event)
{
    DesignKit::requireMainThread("HomingSlider");
    if (!m_keySteps) {
        QSlider::keyPressEvent(event);
        return;
    }
    // The stock slider says which way a key goes (it knows the layout's direction and inverted
    // controls) and whether it takes the key; where its knob went is written nowhere.
    std::optional<int> action;
    // The connection is direct, so `action` is filled in by the time the stock handler returns.
    const QMetaObject::Connection heard =
        connect(this, &QAbstractSlider::actionTriggered, this, [&action](int triggered) { action = triggered; });
    {
        const QScopedValueRollback placing(m_placing, true);
        QSlider::keyPressEvent(event);
    }
    // The lambda refers to a local variable, so the connection must not outlast this call.
    disconnect(heard);
    if (action)
        keyed(*action);
    placeKnob();
}

// Calls m_keySteps unchecked, so it must be set; keyPressEvent() sees to that. A Page Up that
// triggers SliderPageStepAdd becomes 10 steps up, while the two ends are written as the bounds
// themselves.
void HomingSlider::keyed(int action)
{
    switch (action) {
    case SliderSingleStepAdd:
        m_keySteps(1);
        break;
    case SliderSingleStepSub:
        m_keySteps(-1);
        break;
    case SliderPageStepAdd:
        m_keySteps(pageSteps);
        break;
    case SliderPageStepSub:
        m_keySteps(-pageSteps);
        break;
    case SliderToMinimum:
        write(m_lower);
        break;
    case SliderToMaximum:
        write(m_upper);
        break;
    default:
        break;
    }
}

// Receives each valueChanged of the stock slider and lets only the user's moves through. A
// position that yields no value writes nothing.
void HomingSlider::moved(int position)
{
    if (m_placing)
        return;
    if (const std::optional<double> v = SliderSnap::value(position, m_lower, m_upper, m_positions))
        write(*v);
}

// Goes home by the exact home when one is set, otherwise by the clamped reset value. Both ways
// return before the haptic tap when the value is already home, so a repeated double-click does
// nothing.
void HomingSlider::goHome()
{
    DesignKit::requireMainThread("HomingSlider");
    if (m_exactHome.go) {
        // Without an `isThere` the value counts as away from home.
        if (m_exactHome.isThere && m_exactHome.isThere())
            return;
        Haptics::snapped(m_store);
        m_exactHome.go();
        // This way does not pass through write(), so the knob has to be placed here.
        placeKnob();
        return;
    }
    if (!m_resetsTo)
        return;
    // A home of 1.5 in a range of 0 to 1 becomes 1, so a slider standing at 1 is already home.
    const double target = SliderSnap::clamped(*m_resetsTo, m_lower, m_upper);
    if (target == currentValue())
        return;
    Haptics::snapped(m_store);
    {
        const QScopedValueRollback placing(m_placing, true);
        // The knob is at home before the owner's setter runs, and the guard keeps the position's
        // rounded value from being written ahead of the exact target.
        setValue(SliderSnap::position(target, m_lower, m_upper, m_positions));
    }
    write(target);
}

// QString::number() keeps six significant digits by default, so 0.1234567 is spoken as 0.123457. A
// subclass overrides this to add units or words.
QString HomingSlider::spokenValue() const
{
    return QString::number(currentValue());
}

void HomingSlider::mousePressEvent(QMouseEvent* event)
{
    DesignKit::requireMainThread("HomingSlider");
    const bool tracks = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton;
    // The owner hears of the press before the stock slider can write a first value. A second
    // button pressed during the drag finds m_tracking set and opens no second bracket.
    if (tracks && !m_tracking) {
        m_tracking = true;
        if (m_onEditingChanged)
            m_onEditingChanged(true);
    }
    m_grab.reset();
    if (event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton) {
        const double offset = event->position().x() - knobCentre();
        // With the centre at 100 and a knob 20 wide, a press at 107 has the offset 7 and holds the
        // knob; one at 112 is past the 10 allowed and counts as a press on the groove.
        if (std::abs(offset) <= knobSide() / 2) {
            // A press on the knob holds it. The stock slider, handed the press at the knob's
            // centre, takes it as a grab of the knob but puts the knob on the nearest whole
            // pixel: the owner's value, untouched, puts it back.
            m_grab = offset;
            {
                const QScopedValueRollback placing(m_placing, true);
                forwardHeld(event);
            }
            placeKnob();
            return;
        }
    }
    QSlider::mousePressEvent(event);
}

void HomingSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grab)
        forwardHeld(event);
    else
        QSlider::mouseMoveEvent(event);
}

// Needs m_grab to be set. A knob held 7 right of its centre keeps that distance: a move to 150
// reaches the stock slider as 143, so the knob does not jump under the pointer.
void HomingSlider::forwardHeld(QMouseEvent* event)
{
    const QPointF by(*m_grab, 0);
    QMouseEvent held(event->type(), event->position() - by, event->scenePosition() - by, event->globalPosition() - by,
                     event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    if (event->type() == QEvent::MouseButtonPress)
        QSlider::mousePressEvent(&held);
    else
        QSlider::mouseMoveEvent(&held);
    // Qt looks at the original event to decide whether it goes on to the parent, so the copy's
    // answer is carried back.
    event->setAccepted(held.isAccepted());
}

void HomingSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // The stock slider handles the release first, so a last change of value still falls inside the
    // bracket. The bracket closes when no button is left down.
    QSlider::mouseReleaseEvent(event);
    if (event->buttons() == Qt::NoButton) {
        m_grab.reset();
        endTracking();
    }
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
    // QWidget treats a double-click as a press by default, so one that is not taken above ends up
    // in mousePressEvent().
    QSlider::mouseDoubleClickEvent(event);
}

void HomingSlider::hideEvent(QHideEvent* event)
{
    // A drag cut short still closes its bracket.
    endTracking();
    QSlider::hideEvent(event);
}

// May be called at any time, as a release and a hide can both reach it. The flag is cleared before
// the report, so a callback that hides the slider does not cause a second one.
void HomingSlider::endTracking()
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (m_onEditingChanged)
        m_onEditingChanged(false);
}
