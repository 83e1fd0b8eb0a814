/*
 * Turns a watermark's logo or text into a PreparedMark of the requested width. Both paths first
 * settle the scale, then return a drawing function that holds its own copies, so it can run after
 * the watermark is gone.
 */
#include "BrevixCore/Watermark/MarkPreparing.h"

#include "BrevixCore/Watermark/MarkText.h"

QString MarkPreparing::fontName(const Watermark& mark)
{
    return mark.font.isEmpty() ? Watermark::defaultFontName() : mark.font;
}

std::optional<PreparedMark> MarkPreparing::imageMark(const Watermark& mark, double width)
{
    const std::optional<QImage> logo = Watermarker::logo(mark, width);
    if (!logo || logo->width() < 1 || logo->height() < 1)
        return std::nullopt;
    // A 400 by 100 logo at width 200 comes out 50 high.
    const double height = width * logo->height() / logo->width();
    if (height < 1)
        return std::nullopt;
    const double opacity = std::clamp(mark.opacity, 0.0, 1.0);
    return PreparedMark{width, height, [image = *logo, width, height, opacity](QPainter& painter) {
                            painter.save();
                            painter.setOpacity(opacity);
                            painter.setRenderHint(QPainter::SmoothPixmapTransform);
                            painter.drawImage(QRectF(0, 0, width, height), image);
                            painter.restore();
                        }};
}

std::optional<PreparedMark> MarkPreparing::textMark(const Watermark& mark, const Watermark::TokenValues& values,
    double width, Watermark::Ink ink)
{
    const QString text = Watermark::fillTokens(mark.text, values);
    if (text.isEmpty())
        return std::nullopt;
    const QPainterPath outline = MarkText::outline(text, fontName(mark));
    const double width100 = outline.boundingRect().width();
    // Written as a negation so that a NaN width is refused too, before it is divided by.
    if (!(width100 > 0))
        return std::nullopt;
    // An outline 250 wide fitted to 500 is scaled by 2.
    return MarkText::prepared(outline, width / width100, Watermarker::inkColour(ink, mark.opacity));
}
