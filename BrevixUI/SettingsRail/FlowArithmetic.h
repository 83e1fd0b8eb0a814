// The arithmetic of a flow row: children side by side from the left, a new line whenever the
// next child would pass the right edge, like words in a paragraph. Children keep their own
// sizes; a child first on its line never moves down however wide it is, and one whose right
// edge lands exactly on the limit stays. Lines are `spacing` apart, each as tall as its tallest
// child, their children top-aligned. Pure.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace FlowArithmetic {

// The size needed for a proposed width (none: open, so everything lies on one line and the
// width is the sum of the children's widths plus one spacing after each, the last included).
// A given width is reported as it is, even 0 or infinity.
QSizeF sizeThatFits(std::optional<double> proposedWidth, const QList<QSizeF>& sizes, double spacing);

// The top-left corner of each child inside `bounds`, in order.
QList<QPointF> place(const QRectF& bounds, const QList<QSizeF>& sizes, double spacing);

}
