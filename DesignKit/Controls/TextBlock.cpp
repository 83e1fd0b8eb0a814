/*
 * Breaks text into lines and paints them. Layout uses QTextLayout only to find the breaks; each
 * line's text, offset and baseline are then measured with the UIFont and stored relative to the
 * block's top-left, so painting just adds the origin.
 */
#include "DesignKit/Controls/TextBlock.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

double TextBlock::usedWidth() const
{
    double widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    return widest;
}

void TextBlock::paint(QPainter& painter, QPointF topLeft, const QColor& color) const
{
    painter.save();
    painter.setPen(color);
    for (const Line& line : lines)
        if (!line.text.isEmpty())
            font.draw(painter, topLeft + QPointF(line.x, line.baseline), line.text);
    painter.restore();
}

TextBlock TextBlock::layout(const UIFont& font, const QString& text, double width, bool centred)
{
    TextBlock block{font, std::max(0.0, width), {}, 0};
    const double lineHeight = font.height();
    // Broken at the loaded (magnified) size, so the breaks are those of the exact size.
    const int magnification = font.magnification();
    QString flat = text;
    // QTextLayout breaks at a line separator, not at a newline. The swap is one character for one,
    // so positions in the text are unchanged.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font.loadedFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width is scaled like the font: 200 at magnification 2 becomes 400. The floor of 1
        // keeps a zero width from reaching the line breaker.
        line.setLineWidth(std::max(1.0, block.width * magnification));
        // Trimming drops the space or separator at a break, which would otherwise shift a centred
        // line.
        const QString part = flat.mid(line.textStart(), line.textLength()).trimmed();
        const double advance = part.isEmpty() ? 0 : font.advance(part);
        // A 60 px line in a 100 px block starts at 20; one wider than the block starts at 0.
        const double x = centred ? std::max(0.0, (block.width - advance) / 2) : 0;
        // The height so far is this line's top: with line height 16 and ascent 12 the baselines
        // are 12, 28, 44.
        block.lines.append({part, x, block.height + font.ascent(), advance});
        block.height += lineHeight;
    }
    layout.endLayout();
    if (block.lines.isEmpty()) {
        block.lines.append({QString(), 0, font.ascent(), 0});
        block.height = lineHeight;
    }
    return block;
}
