/*
 * Lays out a row from its texts, the trailing part's size and the width. The shared baseline is
 * settled first, both parts then hang from it, and the lower of their bottoms sets the height. The
 * width affects only the trailing rectangle and the column's room.
 */
#include "DesignKit/Controls/RowPlan.h"

#include <algorithm>

RowPlan planRow(const EnvironmentValues& env, const QString& label, const std::optional<QString>& detail,
                const std::optional<RowTrailing>& trailing, double width)
{
    RowPlan plan{TextColumn(env.metrics(), label, detail), {}, 0, 0, std::nullopt, {}};
    const QSizeF column = plan.column.naturalSize();
    const double columnBaseline = plan.column.firstBaseline();

    // The stack's top is its tallest part above the shared baseline.
    const double above = std::max(columnBaseline, trailing ? trailing->firstBaseline : 0.0);
    plan.baseline = RowPlan::verticalPadding + above;
    // Column baseline 14 and trailing baseline 20 share 8 + 20 = 28, so the column starts at 14
    // and the trailing part at 8.
    const double columnTop = plan.baseline - columnBaseline;
    double bottom = columnTop + column.height();

    double trailingWidth = 0;
    if (trailing) {
        trailingWidth = std::max(0.0, trailing->size.width());
        const double top = plan.baseline - trailing->firstBaseline;
        // In a row narrower than the trailing part, that part starts at 0 and runs past the right
        // edge.
        plan.trailing = QRectF(std::max(0.0, width - trailingWidth), top, trailingWidth, trailing->size.height());
        bottom = std::max(bottom, top + trailing->size.height());
    }
    // Column, gap, spacer and, with trailing content, another gap before it.
    const double spacer = RowPlan::itemGap + RowPlan::minimumSpacer + (trailing ? RowPlan::itemGap : 0.0);
    plan.columnTopLeft = QPointF(0, columnTop);
    plan.columnWidth = std::max(0.0, width - trailingWidth - spacer);
    plan.naturalSize = QSizeF(column.width() + spacer + trailingWidth,
                              bottom + RowPlan::verticalPadding);
    return plan;
}
