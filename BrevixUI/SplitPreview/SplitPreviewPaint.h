#pragma once
// The split preview's painter, shared by the stage and the canvas: the upper-case tag on its
// "onMedia" plate, the divider's handle with its two chevrons and its line, the stage's failure
// notice, and the text sizes at the text-scale preference.

#include "DesignKit/Look/UIFont.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class DefaultsStore;
class QPainter;

namespace SplitPreviewPaint {

// The sizes the text-scale percentage gives; the handle's circle never grows.
struct TextSizes
{
    double chevron = 16;
    double tag = 11;
    double segmentWord = 13;
    double handle = 40;

    bool operator==(const TextSizes&) const = default;
};
TextSizes textSizes(double percent);
TextSizes textSizes(const DefaultsStore& store);

// The tag's word at its scaled size with its +0.2 tracking.
UIFont tagFont(double size);
// The tag's plate (12 by 6 around the word), its top-left corner at `corner`, or its top-right
// corner there when `fromRight`.
QRectF tagPlate(const UIFont& font, const QString& word, QPointF corner, bool fromRight);
void paintTag(QPainter& painter, const UIFont& font, const QString& word, const QRectF& plate, const QColor& fill);

// The white circle with its two shadows and the dark chevrons, scaled about its centre.
void paintHandle(QPainter& painter, const QRectF& circle, double scale, double chevronSize);
// Everything paintHandle may touch.
QRectF handleArea(const QRectF& circle, double scale);

// The divider's white line over a faint tight shadow and a wide soft one.
void paintDividerLine(QPainter& painter, const QRectF& line);
// Everything paintDividerLine may touch.
QRectF dividerLineArea(const QRectF& line);

// The stage's notice for an original that cannot be read, centred in `area`: the warning symbol
// over the text, white at 0.549, at the text-scale preference.
void paintFailureNotice(QPainter& painter, QSizeF area, const DefaultsStore& store, double displayScale);

}
