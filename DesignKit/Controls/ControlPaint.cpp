/*
 * Draws the shapes and single text lines that controls are built from, each helper saving and
 * restoring the painter so that pens, brushes and hints do not leak to the caller. Empty areas and
 * fully transparent colours return early. The focus ring is built from several inside strokes of
 * decreasing depth.
 */
#include "DesignKit/Controls/ControlPaint.h"

#include "DesignKit/Look/PaintBands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ControlPaint {

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color)
{
    if (rect.isEmpty() || color.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Half the shorter side is the largest radius that fits: a 40 by 10 rectangle asked for 8 gets
    // 5.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    PaintBands::draw(painter, rect, PaintBands::shapeRows, [&] { painter.drawRoundedRect(rect, r, r); });
    painter.restore();
}

void strokeInside(QPainter& painter, const QRectF& rect, double radius, double width, const QColor& color)
{
    if (rect.isEmpty() || width <= 0 || color.alpha() == 0)
        return;
    const QRectF inset = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    // A rectangle no wider or taller than the stroke leaves no path to draw along, so nothing is
    // painted.
    if (inset.width() <= 0 || inset.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    // The path runs through the middle of the stroke, so its radius shrinks by half the width:
    // radius 16 and width 1 give 15.5, and the outer edge still curves at 16.
    const double r = std::clamp(radius - width / 2, 0.0, std::min(inset.width(), inset.height()) / 2);
    painter.drawRoundedRect(inset, r, r);
    painter.restore();
}

void focusRing(QPainter& painter, const QRectF& rect, double radius, const QColor& accent,
               const FocusRing::Ground& ground)
{
    const FocusRing::Inks inks = FocusRing::inks(accent, ground);
    // From the edge inwards: the outer keylines, the band, the inner keylines.
    QList<std::pair<QColor, double>> layers;
    // Walked backwards, so the last outer keyline lies at the edge and the first one touches the
    // band.
    for (auto k = inks.outer.crbegin(); k != inks.outer.crend(); ++k)
        layers.append({*k, FocusRing::keylineWidth});
    layers.append({inks.band, FocusRing::bandWidth});
    for (const QColor& k : inks.inner)
        layers.append({k, FocusRing::keylineWidth});
    // Each layer is laid from the edge down to its own inner side, the innermost first: the
    // next covers it to its own depth, so no seam of what lies under the ring shows between two
    // layers' softened edges.
    double depth = inks.width();
    // With one outer keyline of 1 and a band of 2, the band's colour is stroked 3 deep first, then
    // the keyline's 1 deep over it.
    for (auto layer = layers.crbegin(); layer != layers.crend(); ++layer) {
        strokeInside(painter, rect, radius, depth, layer->first);
        depth -= layer->second;
    }
}

void textLine(QPainter& painter, const UIFont& font, const QRectF& box, const QString& text, const QColor& color,
              bool centred)
{
    if (text.isEmpty() || box.width() <= 0)
        return;
    // Shortened before measuring, so that centring uses the width of the text really drawn.
    const QString shown = font.elided(text, Qt::ElideRight, box.width());
    const double width = font.advance(shown);
    const double x = centred ? box.left() + (box.width() - width) / 2 : box.left();
    // Centres the font's height, then goes down by the ascent: a box 30 high with a font 20 high
    // and an ascent of 15 puts the baseline 20 below the top.
    const double baseline = box.top() + (box.height() - font.height()) / 2 + font.ascent();
    painter.save();
    painter.setPen(color);
    font.draw(painter, QPointF(x, baseline), shown);
    painter.restore();
}

void textOnBaseline(QPainter& painter, const UIFont& font, QPointF baseline, double width, const QString& text,
                    const QColor& color)
{
    if (text.isEmpty() || width <= 0)
        return;
    painter.save();
    painter.setPen(color);
    font.draw(painter, baseline, font.elided(text, Qt::ElideRight, width));
    painter.restore();
}

}
