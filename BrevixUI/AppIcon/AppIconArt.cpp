/*
 * Turns an edge length and a theme into measures and colours, then paints tile, glyph and rim in
 * that order, each over the last. The measures are settled before a painter is involved, so one
 * plan can be drawn on different devices; render() joins both steps on a transparent square.
 */
#include "BrevixUI/AppIcon/AppIconArt.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Symbols/SymbolImage.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace AppIconArt {

namespace {

const QString glyphName = QStringLiteral("arrow.down.to.line");

}

Plan plan(double edge, const Theme& theme, double textScalePercent)
{
    Plan p;
    p.edge = edge;
    // At an edge of 256 the side is 204.8, the margin 25.6 and the corner radius about 45.8.
    const double side = 0.8 * edge;
    p.tile = QRectF((edge - side) / 2, (edge - side) / 2, side, side);
    p.cornerRadius = 0.2237 * side;
    const QList<QColor> stops = BrevixTokens::saveGradientStops(theme.accent, BrevixTokens::ButtonState::rest);
    p.gradientFrom = stops.value(0);
    // A list with a single stop repeats its first colour, which gives a flat fill.
    p.gradientTo = stops.value(1, p.gradientFrom);
    const auto onTile = [&p](QPointF unit) {
        return QPointF(p.tile.left() + unit.x() * p.tile.width(), p.tile.top() + unit.y() * p.tile.height());
    };
    p.gradientStart = onTile(BrevixTokens::saveGradientStart);
    p.gradientEnd = onTile(BrevixTokens::saveGradientEnd);
    // At 200 percent the glyph is exactly as wide as the tile; the clamp keeps it from growing
    // past that.
    p.glyphSize = 0.5 * side * std::clamp(textScalePercent, 100.0, 200.0) / 100.0;
    // The icon is the same in both schemes: its glyph keeps the ink it has on the dark one.
    p.glyph = theme.onBrandColor(true);
    p.rimWidth = std::max(edge / 256.0, 1.0);
    p.rim = QColor(255, 255, 255, qRound(0.35 * 255));
    return p;
}

void paint(QPainter& painter, const Plan& p)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(p.tile, p.cornerRadius, p.cornerRadius);

    QLinearGradient gradient(p.gradientStart, p.gradientEnd);
    gradient.setColorAt(0, p.gradientFrom);
    gradient.setColorAt(1, p.gradientTo);
    painter.fillPath(outline, gradient);

    // The glyph is requested at the device's pixel ratio, while its box below stays in logical
    // units.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage glyph = SymbolImage::make(glyphName, p.glyphSize, Tokens::FontWeight::regular, p.glyph, ratio);
    if (!glyph.isNull()) {
        const QRectF box(p.tile.center().x() - p.glyphSize / 2, p.tile.center().y() - p.glyphSize / 2, p.glyphSize,
                         p.glyphSize);
        painter.drawImage(box, glyph);
    }

    // Stroked inside: the outline shrunk by half the pen, so the whole stroke lies within it.
    const double half = p.rimWidth / 2;
    // At an edge of 512 the pen is 2 wide, so the outline moves in by 1 and its radius drops by 1,
    // keeping the corners concentric.
    QPainterPath rim;
    rim.addRoundedRect(p.tile.adjusted(half, half, -half, -half), std::max(p.cornerRadius - half, 0.0),
                       std::max(p.cornerRadius - half, 0.0));
    painter.setPen(QPen(p.rim, p.rimWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(rim);
    painter.restore();
}

QImage render(int pixels, const Theme& theme, double textScalePercent)
{
    QImage image(std::max(pixels, 1), std::max(pixels, 1), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would show in the margin round the tile.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, plan(pixels, theme, textScalePercent));
    return image;
}

QImage applicationIcon(int pixels)
{
    return render(pixels, Theme::defaultTheme());
}

}
