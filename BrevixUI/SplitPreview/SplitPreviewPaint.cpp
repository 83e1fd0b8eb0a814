/*
 * Draws the preview's tags, divider and failure notice with plain painter calls, keeping no state
 * between them. Sizes come first: textSizes scales the text, tagFont and tagPlate turn a word into
 * a rectangle, and paintTag fills that rectangle. The handle and the line each have an area
 * function beside their painter, so a change to a shadow's reach has to be made in both.
 */
#include "BrevixUI/SplitPreview/SplitPreviewPaint.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SplitPreview/SplitPreviewStagePlan.h"
#include "DesignKit/Look/Opacity.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace SplitPreviewPaint {

TextSizes textSizes(double percent)
{
    // Only the three text sizes are multiplied; a factor of 1.5 gives chevron 24, tag 16.5 and
    // segment word 19.5, while the handle stays at 40.
    const double k = TextScale::effectivePercent(percent) / 100;
    TextSizes sizes;
    sizes.chevron *= k;
    sizes.tag *= k;
    sizes.segmentWord *= k;
    return sizes;
}

TextSizes textSizes(const DefaultsStore& store)
{
    return textSizes(TextScale::storedPercent(store));
}

UIFont tagFont(double size)
{
    return UIFont(size, Tokens::FontWeight::regular, false, 0.2);
}

QRectF tagPlate(const UIFont& font, const QString& word, QPointF corner, bool fromRight)
{
    // The padding counts twice, 12 at each side and 6 above and below: a word 50 wide in a font 14
    // high gets a plate of 74 by 26. With fromRight and a corner at x 200, its left edge is then
    // 126.
    const QSizeF size(font.advance(word) + 24, font.height() + 12);
    const double left = fromRight ? corner.x() - size.width() : corner.x();
    return QRectF(QPointF(left, corner.y()), size);
}

void paintTag(QPainter& painter, const UIFont& font, const QString& word, const QRectF& plate, const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(plate, 8, 8);
    painter.setPen(Qt::white);
    // The text is placed by its baseline, hence the ascent on top of the 6 points of padding that
    // tagPlate allowed for.
    font.draw(painter, QPointF(plate.left() + 12, plate.top() + 6 + font.ascent()), word);
    painter.restore();
}

namespace {

// The line's wide shadow: layers spreading this far to each side.
constexpr int lineShadowLayers = 6;
// How far a handle's shadow reaches beyond its circle: the drop and the spread, and a point for
// antialiasing.
constexpr double handleShadowReach = 2 + 4 + 2;

// A soft shadow as a few widening rings of falling opacity.
void paintCircleShadow(QPainter& painter, const QRectF& circle, double opacity, double radius, QPointF offset)
{
    // Two rings for each point of radius, and at least one, so the divisions by rings below stay
    // defined even for a radius of 0.
    const int rings = std::max(1, int(std::ceil(radius * 2)));
    painter.setPen(Qt::NoPen);
    for (int i = rings; i >= 1; --i) {
        const double grow = radius * i / rings;
        // The rings overlap, so the darkness adds up towards the circle. With opacity 0.3 and
        // radius 4 there are 8 rings: the outermost grows by 4 at alpha 0.0075, the innermost by
        // 0.5 at alpha 0.06.
        painter.setBrush(Opacity::black(opacity / rings * 1.6 * (1 - double(i - 1) / rings)));
        painter.drawEllipse(circle.translated(offset).adjusted(-grow, -grow, grow, grow));
    }
}

}

void paintHandle(QPainter& painter, const QRectF& circle, double scale, double chevronSize)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPointF centre = circle.center();
    // Moving the centre to the origin, scaling and moving back keeps the centre in place; shadows
    // and chevrons scale along with the circle.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    paintCircleShadow(painter, circle, 0.3, 4, QPointF(0, 2));
    paintCircleShadow(painter, circle, 0.06, 0.5, QPointF(0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    // Two chevrons pointing apart, in a square of the symbol's size.
    const double u = chevronSize / 16;
    QPainterPath chevrons;
    // At size 16 a unit is one point: the tips lie 7 points from the centre, and half of the
    // 2-point round pen brings the ink to 8, the edge of the square.
    chevrons.moveTo(centre + QPointF(-2.5 * u, -4.5 * u));
    chevrons.lineTo(centre + QPointF(-7 * u, 0));
    chevrons.lineTo(centre + QPointF(-2.5 * u, 4.5 * u));
    chevrons.moveTo(centre + QPointF(2.5 * u, -4.5 * u));
    chevrons.lineTo(centre + QPointF(7 * u, 0));
    chevrons.lineTo(centre + QPointF(2.5 * u, 4.5 * u));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(BrevixTokens::onMediaChipInk(), 2 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(chevrons);
    painter.restore();
}

QRectF handleArea(const QRectF& circle, double scale)
{
    // A scale that is zero, negative or not finite counts as 1, so the area never collapses or
    // turns inside out.
    const double k = std::isfinite(scale) && scale > 0 ? scale : 1;
    const QPointF centre = circle.center();
    const QSizeF size = circle.size() * k;
    const QRectF scaled(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    return scaled.adjusted(-handleShadowReach, -handleShadowReach, handleShadowReach, handleShadowReach);
}

void paintDividerLine(QPainter& painter, const QRectF& line)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    // The widest layer is the faintest. The weights run from 1 to 6 and average 3.5, so the six
    // alphas, from about 0.013 to 0.08, add up to 0.28 right beside the line.
    for (int i = lineShadowLayers; i >= 1; --i)
        painter.fillRect(line.adjusted(-i, 0, i, 0), Opacity::black(0.28 / lineShadowLayers * (lineShadowLayers + 1 - i) / 3.5));
    painter.fillRect(line.adjusted(-0.5, 0, 0.5, 0), Opacity::black(0.18));
    painter.fillRect(line, Qt::white);
    painter.restore();
}

QRectF dividerLineArea(const QRectF& line)
{
    // The shadow layers widen the line only sideways, so top and bottom stay as they are.
    return line.adjusted(-lineShadowLayers, 0, lineShadowLayers, 0);
}

void paintFailureNotice(QPainter& painter, QSizeF area, const DefaultsStore& store, double displayScale)
{
    const double k = TextScale::factor(store);
    const QColor ink = Opacity::white(0.549);
    const UIFont font(13 * k);
    const QString text = SplitPreviewStage::failureText;
    const double symbol = 32 * k;
    // Symbol, an 8-point gap and one text line are centred as one block: with a 32-point symbol
    // and a font 16 high the block is 56, and in an area 256 high it starts at 100.
    const double total = symbol + 8 + font.height();
    const double top = (area.height() - total) / 2;
    const QImage glyph = SymbolImage::make(QStringLiteral("exclamationmark.triangle"), symbol,
        Tokens::FontWeight::regular, ink, std::max(1.0, displayScale));
    painter.drawImage(QRectF((area.width() - symbol) / 2, top, symbol, symbol), glyph);
    painter.setPen(ink);
    font.draw(painter, QPointF((area.width() - font.advance(text)) / 2, top + symbol + 8 + font.ascent()), text);
}

}
