// Where the drawn slider puts its knob and fill, and the value a drag to x sets. A control no
// wider than the knob, bounds that are equal, reversed or not finite, or a value that is not a
// number leave nothing to divide by: the knob is drawn at the leading end and a drag keeps the
// value.
#pragma once

#include <optional>

struct RQSliderGeometry
{
    static constexpr double knob = 16;

    double width = 0; // the control's
    double lower = 0;
    double upper = 1;

    double usableWidth() const;
    bool usable() const;
    // 0 at the lower bound to 1 at the upper; a value outside is drawn at the nearer end.
    double fraction(double value) const;
    // From the leading edge: the knob's left side, and the fill's end (the knob's centre).
    double knobX(double value) const { return usableWidth() > 0 ? usableWidth() * fraction(value) : 0; }
    double fillWidth(double value) const { return knob / 2 + knobX(value); }
    // The value a pointer at x sets; none when the geometry cannot give one.
    std::optional<double> valueAt(double x) const;
};
