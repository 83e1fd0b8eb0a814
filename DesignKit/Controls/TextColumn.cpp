/*
 * Measures and paints a label with an optional detail line below it. Both use the same fonts and
 * offsets, so the painted lines fit the measured height.
 */
#include "DesignKit/Controls/TextColumn.h"

#include "DesignKit/Controls/ControlPaint.h"

#include <algorithm>

// The parameters hide the members of the same name and are moved from, so a body added here must
// not read them.
TextColumn::TextColumn(const DKMetrics& metrics, QString label, std::optional<QString> detail)
    : label(std::move(label)), detail(std::move(detail)), labelFont(metrics.body().size),
      detailFont(metrics.caption().size)
{
}

// A label of 80 by 16 over a detail of 120 by 14 gives 120 by 32, gap included.
QSizeF TextColumn::naturalSize() const
{
    double width = labelFont.advance(label);
    double height = labelFont.height();
    if (detail) {
        width = std::max(width, detailFont.advance(*detail));
        height += gap + detailFont.height();
    }
    return {width, height};
}

void TextColumn::paint(QPainter& painter, QPointF topLeft, double width, const QColor& labelColor,
                       const QColor& detailColor) const
{
    // The helper is given a baseline, not a top, so each line's ascent is added first.
    ControlPaint::textOnBaseline(painter, labelFont, topLeft + QPointF(0, firstBaseline()), width, label, labelColor);
    if (detail)
        ControlPaint::textOnBaseline(painter, detailFont, topLeft + QPointF(0, detailTop() + detailFont.ascent()), width,
                                     *detail, detailColor);
}
