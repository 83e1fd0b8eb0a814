/*
 * Computes the geometry and state of a field's frame from plain values, stacking label, box and
 * optional line below from the top down. The error is judged before focus and hint, and that one
 * choice settles the border, its width and the text below. The painter takes the border's colour
 * separately, from the chosen state.
 */
#include "DesignKit/Controls/FieldFramePlan.h"

#include <algorithm>
#include <cmath>

FieldFramePlan planFieldFrame(const EnvironmentValues& env, bool focused, const std::optional<QString>& hint,
                              const std::optional<QString>& error, QSizeF content, bool multiline, double width)
{
    const DKMetrics metrics = env.metrics();
    FieldFramePlan plan{UIFont(metrics.caption().size), {}, {}, {}, FieldBorder::rest, 1, std::nullopt, {}, {}, {}};
    if (error) {
        plan.border = FieldBorder::error;
        plan.below = error;
        plan.belowToken = QStringLiteral("danger");
    } else {
        if (focused)
            plan.border = FieldBorder::focused;
        if (hint) {
            plan.below = hint;
            plan.belowToken = QStringLiteral("text3");
        }
    }
    plan.borderWidth = plan.border == FieldBorder::rest ? 1 : 2;

    // Whole points, so the box's edges fall on pixels and stay crisp.
    const double lineHeight = std::ceil(plan.captionFont.height());
    // A single-line box gets no vertical padding; the control height gives it room instead.
    const double vertical = multiline ? FieldFramePlan::multilinePadding : 0;
    double boxHeight = content.height() + 2 * vertical;
    if (!multiline)
        boxHeight = std::max(boxHeight, metrics.controlHeight());
    // Never narrower than the two side paddings, 24 together, so the content box cannot get a
    // negative width.
    const double boxWidth = std::max(width, 2 * FieldFramePlan::sidePadding);

    plan.labelBox = QRectF(0, 0, boxWidth, lineHeight);
    plan.box = QRectF(0, lineHeight + FieldFramePlan::gap, boxWidth, boxHeight);
    plan.contentBox = plan.box.adjusted(FieldFramePlan::sidePadding, vertical, -FieldFramePlan::sidePadding, -vertical);
    double bottom = plan.box.bottom();
    if (plan.below) {
        plan.belowBox = QRectF(0, bottom + FieldFramePlan::gap, boxWidth, lineHeight);
        bottom = plan.belowBox.bottom();
    }
    // The width ignores the one offered, while the height includes the line below only when there
    // is one.
    plan.naturalSize = QSizeF(content.width() + 2 * FieldFramePlan::sidePadding, bottom);
    return plan;
}

QColor fieldBorderColor(const ThemedColor& colors, FieldBorder border)
{
    switch (border) {
    case FieldBorder::error:
        return colors(QStringLiteral("danger"));
    case FieldBorder::focused:
        return colors.accent();
    case FieldBorder::rest:
        break;
    }
    return colors(QStringLiteral("fieldBorder"));
}
