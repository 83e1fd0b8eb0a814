/*
 * Decides whether a step is possible and places the stepper's parts. The rules run first and their
 * results travel in the plan, so the same optional gives both a button's enabled state and the
 * value it would write. Boxes are then laid from the right edge leftwards, and the label gets what
 * remains.
 */
#include "DesignKit/Controls/StepperPlan.h"

#include <algorithm>

namespace StepperRules {

std::optional<std::int64_t> decreased(std::int64_t value, std::int64_t min, std::int64_t step)
{
    std::int64_t result = 0;
    // Signed overflow is undefined in C++, so the builtin reports it before the result is
    // compared. Value 3 with step 5 and min 0 gives -2, hence none rather than 0.
    if (__builtin_sub_overflow(value, step, &result) || result < min)
        return std::nullopt;
    return result;
}

std::optional<std::int64_t> increased(std::int64_t value, std::int64_t max, std::int64_t step)
{
    std::int64_t result = 0;
    // Landing exactly on max is allowed: 8 plus 3 is possible with max 11 but not with max 10.
    if (__builtin_add_overflow(value, step, &result) || result > max)
        return std::nullopt;
    return result;
}

}

StepperPlan planStepper(const EnvironmentValues& env, const QString& label, std::int64_t value, std::int64_t min,
                        std::int64_t max, std::int64_t step, const QString& valueText, double width)
{
    const DKMetrics metrics = env.metrics();
    const Tokens::TextStyle money = metrics.money();
    // The initialiser is positional and must follow the member order of StepperPlan.
    StepperPlan plan{StepperRules::decreased(value, min, step),
                     StepperRules::increased(value, max, step),
                     valueText,
                     UIFont(metrics.caption().size),
                     UIFont(money.size, money.weight, true),
                     UIFont(metrics.heading().size, Tokens::FontWeight::semibold),
                     {}, {}, {}, {}, {}};

    const double side = metrics.controlHeight();
    const double valueWidth = std::max(StepperPlan::minimumValueWidth, plan.valueFont.advance(valueText));
    const double height = std::max({side, plan.labelFont.height(), plan.valueFont.height()});
    const double controls = side + StepperPlan::gap + valueWidth + StepperPlan::gap + side;
    const double labelWidth = std::max(0.0, width - controls - StepperPlan::gap);

    plan.naturalSize = QSizeF(plan.labelFont.advance(label) + StepperPlan::gap + controls, height);
    // When the width is too small the row keeps its size and runs past the right edge, with the
    // minus button at 0. For 30 px sides, a 64 px slot and width 300, plus starts at 270, the
    // value at 190, minus at 144, and the label ends at 128.
    const double right = std::max(width, controls);
    const double top = (height - side) / 2;
    plan.labelBox = QRectF(0, 0, labelWidth, height);
    plan.plusButton = QRectF(right - side, top, side, side);
    plan.valueBox = QRectF(plan.plusButton.left() - StepperPlan::gap - valueWidth, 0, valueWidth, height);
    plan.minusButton = QRectF(plan.valueBox.left() - StepperPlan::gap - side, top, side, side);
    return plan;
}
