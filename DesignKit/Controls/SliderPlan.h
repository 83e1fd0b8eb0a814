// The slider's layout and its scale. Layout: an optional label at the density's body size in
// "text1", 4 px above a frame at least `controlHeight` tall with the slider centred in it.
//
// The scale maps a continuous double range onto the stock slider's whole steps, finely enough to
// look continuous, with the ends writing exactly the bounds. It never divides by a zero-width
// range and never uses a value that is not a number: such a value shows at the lower end, and a
// range whose bounds are not finite or are inverted cannot be moved at all. A value outside the
// range shows at the nearest end and is left as it is until the user moves the slider. Pure.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"
#include "DesignKit/Look/UIFont.h"

#include <QRectF>
#include <QString>

#include <optional>

namespace SliderScale {

inline constexpr int steps = 10000;

// Both bounds finite and lower <= upper.
bool isUsable(double lower, double upper);
// The slider position (0...steps) that shows `value`.
int position(double value, double lower, double upper);
// The value a position writes; none when the range is not usable.
std::optional<double> value(int position, double lower, double upper);

}

struct SliderPlan
{
    static constexpr double gap = 4;

    std::optional<UIFont> labelFont;
    QRectF labelBox;
    QRectF sliderFrame;
    QSizeF naturalSize;
};

SliderPlan planSlider(const EnvironmentValues& env, const std::optional<QString>& label, QSizeF sliderHint,
                      double width);
