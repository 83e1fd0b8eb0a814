// The slider of every settings surface, always under a labelled row that names the setting and
// shows its value, so it shows neither and has no hover label. Over a HomingSlider: with a step
// above 0 every write (a drag, a key, the home action, assistive technology) goes through the
// snapping binding, which stores the nearest step held inside the range, every time, also when it
// is already the value; the keys then step on that grid, one step and the Page keys ten, from the
// step the value rounds to (an owner without a step gives its readout's grid). Tinted with
// the accent ink of the scheme, 20 high at 100 % and growing with the text, as wide as the owner
// makes it; spoken as `name` with the owner's `spoken` value. Main thread.
#pragma once

#include "BrevixUI/RailControls/HomingSlider.h"

class RailSlider : public HomingSlider {
    Q_OBJECT

public:
    static constexpr double sliderHeight = 20;
    static constexpr const char* exemption = "the labelled row above it names it, and shows its value";

    RailSlider(const QString& name, const QString& spoken, RailBinding<double> value, double lower, double upper,
               std::optional<double> step, EditingChanged onEditingChanged, std::optional<double> resetsTo,
               DefaultsStore& store, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    std::optional<double> step() const { return m_step; }
    // The owner's new spoken value.
    void setSpoken(const QString& spoken);
    QString spokenValue() const override { return m_spoken; }

private:
    static RailBinding<double> snapping(RailBinding<double> value, std::optional<double> step, const RailSlider* self);

    QString m_name;
    QString m_spoken;
    std::optional<double> m_step;
};
