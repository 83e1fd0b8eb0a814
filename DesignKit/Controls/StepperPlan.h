// The stepper's rules and layout.
//
// Rules, in checked 64-bit arithmetic: a decrease is possible when value - step does not overflow
// and is at least min; an increase when value + step does not overflow and is at most max. The
// result is never clamped and a value already outside the bounds is not pulled back; whatever
// bounds and step the caller gives (inverted, zero, negative, huge) are tested as they are.
//
// Layout, in a row 16 px apart, centred vertically: the label (caption size, "text2") taking the
// spare width; the minus button; the value `format(value)` (the money style, equal-width digits,
// "text1") in a slot at least 64 px wide; the plus button. The buttons are `controlHeight`
// squares ("panel", radius 8, 1 px "fieldBorder" inside) with the sign (U+2212 or "+") at the
// heading size, semibold, in the accent ink; a button whose step is not possible is drawn at
// 0.4. Pure.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"
#include "DesignKit/Look/UIFont.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace StepperRules {

std::optional<std::int64_t> decreased(std::int64_t value, std::int64_t min, std::int64_t step);
std::optional<std::int64_t> increased(std::int64_t value, std::int64_t max, std::int64_t step);

}

struct StepperPlan
{
    static constexpr double gap = 16;
    static constexpr double minimumValueWidth = 64;
    static constexpr double buttonRadius = 8;
    static constexpr double border = 1;
    static constexpr double disabledOpacity = 0.4;
    static inline const QString minusSign = QStringLiteral("\u2212");
    static inline const QString plusSign = QStringLiteral("+");

    std::optional<std::int64_t> decreased; // what the minus button writes; none: disabled
    std::optional<std::int64_t> increased;
    QString valueText;

    UIFont labelFont;
    UIFont valueFont;
    UIFont signFont;
    QRectF labelBox;
    QRectF minusButton;
    QRectF valueBox;
    QRectF plusButton;
    QSizeF naturalSize;
};

StepperPlan planStepper(const EnvironmentValues& env, const QString& label, std::int64_t value, std::int64_t min,
                        std::int64_t max, std::int64_t step, const QString& valueText, double width);
