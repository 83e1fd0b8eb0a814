/*
 * Sets text as a vector path at one fixed size, then scales that path into a drawable mark. Layout
 * happens once, in outline(), so the proportions of a text do not vary with its final size.
 */
#include "BrevixCore/Watermark/MarkText.h"

#include "Platform/Text/FontFaces.h"

#include <QPainter>
#include <QTransform>

QPainterPath MarkText::outline(const QString& text, const QString& fontName, double kern)
{
    QFont font = FontFaces::font(fontName, referenceSize);
    font.setPixelSize(int(referenceSize));
    if (kern != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

std::optional<PreparedMark> MarkText::prepared(const QPainterPath& outline, double scale, const QColor& colour)
{
    const QPainterPath scaled = QTransform::fromScale(scale, scale).map(outline);
    const QRectF bounds = scaled.boundingRect();
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return std::nullopt;
    // Glyphs set on a baseline at y = 0 lie mostly at negative y; the shift brings their top-left
    // corner to the origin, as PreparedMark requires.
    const QPainterPath placed = scaled.translated(-bounds.topLeft());
    return PreparedMark{bounds.width(), bounds.height(), [placed, colour](QPainter& painter) {
                            painter.save();
                            painter.setRenderHint(QPainter::Antialiasing);
                            painter.fillPath(placed, colour);
                            painter.restore();
                        }};
}
