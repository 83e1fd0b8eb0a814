// The label-over-detail column of the row and the toggle: the label at the density's body size
// in "text1", and under it, 2 px apart, the detail at the caption size in "text2". An absent
// detail takes no room; an empty one is still a line. Only the styles' sizes are used: weight,
// line height and tracking stay the font's own. Pure; measuring needs the application's fonts.
#pragma once

#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Metrics/DKMetrics.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

class QPainter;

struct TextColumn
{
    static constexpr double gap = 2;

    QString label;
    std::optional<QString> detail;
    UIFont labelFont;
    UIFont detailFont;

    TextColumn(const DKMetrics& metrics, QString label, std::optional<QString> detail);

    bool hasDetail() const { return detail.has_value(); }
    // The widest line and both lines' heights with the gap.
    QSizeF naturalSize() const;
    // The label's baseline, measured from the column's top.
    double firstBaseline() const { return labelFont.ascent(); }
    // The detail's top, measured from the column's top; meaningful only with a detail.
    double detailTop() const { return labelFont.height() + gap; }

    // Both lines, shortened to `width`, the column's top-left at `topLeft`.
    void paint(QPainter& painter, QPointF topLeft, double width, const QColor& labelColor,
               const QColor& detailColor) const;
};
