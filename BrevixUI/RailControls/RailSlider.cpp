/*
 * Puts a snapping layer between HomingSlider and the owner's binding, then sets the tint and the
 * spoken value. The base class receives the wrapped binding, so the values it writes pass through
 * the snap. A step that SliderSnap::snaps() refuses counts as no step throughout: the binding goes
 * on unchanged and m_step stays empty.
 */
#include "BrevixUI/RailControls/RailSlider.h"

#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/SliderSnap.h"
#include "DesignKit/Controls/ControlEnvironment.h"
#include "DesignKit/MainThread.h"

#include <QAccessible>

// `self` is only stored here, because the constructor passes it before the base class is built.
// The range is read from it at each write, so the wrapped binding must not outlive the slider.
RailBinding<double> RailSlider::snapping(RailBinding<double> value, std::optional<double> step, const RailSlider* self)
{
    if (!SliderSnap::snaps(step))
        return value;
    const double by = *step;
    // A binding without a getter reads as 0.
    return {[value] {
                DesignKit::requireMainThread("RailSlider");
                return value.get ? value.get() : 0.0;
            },
            [value, by, self](const double& v) {
                DesignKit::requireMainThread("RailSlider");
                // Without a setter the write is dropped. With a step of 5 in a range of 0 to 100,
                // 43 is stored as 45.
                if (value.set)
                    value.set(SliderSnap::snapped(v, by, self->lower(), self->upper()));
            }};
}

RailSlider::RailSlider(const QString& name, const QString& spoken, RailBinding<double> value, double lower,
                       double upper, std::optional<double> step, EditingChanged onEditingChanged,
                       std::optional<double> resetsTo, DefaultsStore& store, QWidget* parent)
    : HomingSlider(snapping(std::move(value), step, this), lower, upper, resetsTo, std::move(onEditingChanged), store,
                   parent),
      m_name(name), m_spoken(spoken), m_step(SliderSnap::snaps(step) ? step : std::nullopt)
{
    setAccessibleName(name);
    setBaseHeight(sliderHeight);
    setPositionStep(m_step);
    if (m_step)
        setKeyGrid(*m_step);
    Tip::attach(this, TipContent::exempt(QString::fromLatin1(exemption)), store);
    ControlEnvironment::follow(this, [this](const EnvironmentValues& env) {
        // Only the highlight is set, so every other role still comes from the surroundings.
        QPalette tint;
        tint.setColor(QPalette::Highlight, env.colors().accent());
        setPalette(tint);
    });
}

void RailSlider::setSpoken(const QString& spoken)
{
    if (spoken == m_spoken)
        return;
    // Stored before the event goes out, so a listener that asks for spokenValue() in response gets
    // the new text.
    m_spoken = spoken;
    QAccessibleValueChangeEvent event(this, spoken);
    QAccessible::updateAccessibility(&event);
}
