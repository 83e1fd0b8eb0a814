/*
 * Runs one wrapping rule in two loops, the first adding up the size a flow of boxes needs and the
 * second giving each box its origin. Both loops must break lines alike, or a layout would reserve
 * a height that its placed children do not match.
 */
#include "BrevixUI/SettingsRail/FlowArithmetic.h"

#include <algorithm>
#include <limits>

namespace FlowArithmetic {

QSizeF sizeThatFits(std::optional<double> proposedWidth, const QList<QSizeF>& sizes, double spacing)
{
    const double limit = proposedWidth.value_or(std::numeric_limits<double>::infinity());
    double x = 0, y = 0, lineHeight = 0;
    for (const QSizeF& size : sizes) {
        // With limit 100 and spacing 8, widths 60 and 40 wrap: x is 68 after the first, and 68 +
        // 40 = 108 passes 100.
        if (x > 0 && x + size.width() > limit) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + spacing;
    }
    return {proposedWidth.value_or(x), y + lineHeight};
}

QList<QPointF> place(const QRectF& bounds, const QList<QSizeF>& sizes, double spacing)
{
    QList<QPointF> origins;
    origins.reserve(sizes.size());
    double x = bounds.left(), y = bounds.top(), lineHeight = 0;
    for (const QSizeF& size : sizes) {
        if (x > bounds.left() && x + size.width() > bounds.right()) {
            x = bounds.left();
            y += lineHeight + spacing;
            lineHeight = 0;
        }
        origins.append({x, y});
        lineHeight = std::max(lineHeight, size.height());
        x += size.width() + spacing;
    }
    return origins;
}

}
