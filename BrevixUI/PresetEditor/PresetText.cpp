/*
 * Breaks a text into lines and paints them one under another. The height asked of the layout and
 * the painting both go through lines(), so the two agree at a given width. The font is made afresh
 * on each use, so a change of text scale needs only a new layout and a repaint.
 */
#include "BrevixUI/PresetEditor/PresetText.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include <QPainter>

#include <cmath>

PresetText::PresetText(const QString& text, Style style, DefaultsStore& store, QWidget* parent)
    : QWidget(parent), m_text(text), m_style(std::move(style)), m_store(store)
{
    setAccessibleName(m_text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag the parent layout would not ask heightForWidth(), and wrapped lines would
    // get no room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    TextScale::follow(this, m_store, [this] {
        updateGeometry();
        update();
    });
}

void PresetText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

UIFont PresetText::font() const
{
    return TextScale::appFont(m_style.size, m_style.weight, false, m_store);
}

QStringList PresetText::linesFor(const UIFont& font, const QString& text, double width, std::optional<int> maxLines)
{
    const TextBlock block = TextBlock::layout(font, text, std::max(1.0, width), false);
    QStringList lines;
    for (const TextBlock::Line& line : block.lines)
        lines.append(line.text);
    if (lines.isEmpty())
        lines.append(QString());
    if (maxLines && lines.size() > *maxLines) {
        const int kept = std::max(1, *maxLines);
        // The rest joins the last kept line so that the "…" stands where words were left out.
        QString last = lines.mid(kept - 1).join(QString());
        lines = lines.mid(0, kept - 1);
        const QString ellipsis = QStringLiteral("…");
        QString cut = font.elided(last, Qt::ElideRight, width);
        // Joined words that fit the width come back without an ellipsis, so characters are dropped
        // until one fits and it is added here.
        if (!cut.endsWith(ellipsis)) {
            while (!cut.isEmpty() && font.advance(cut + ellipsis) > width)
                cut.chop(1);
            cut += ellipsis;
        }
        lines.append(cut);
    }
    return lines;
}

double PresetText::scaledLine(const UIFont& font, double size, double lineHeight)
{
    // The lines of the text styles (13/18, 11/14): Noto's own line is taller than the design's,
    // and the rows' 32-point height is measured on the styles' lines.
    return std::round(lineHeight * font.pixelSize() / size);
}

double PresetText::lineHeight() const
{
    return scaledLine(font(), m_style.size, m_style.lineHeight);
}

int PresetText::heightForWidth(int width) const
{
    return int(std::ceil(lines(width).size() * lineHeight()));
}

QSize PresetText::sizeHint() const
{
    const double wide = std::ceil(font().advance(m_text));
    // Longer texts ask for 600 and the height they wrap to there.
    const int width = int(std::min(wide, 600.0));
    return {width, heightForWidth(width)};
}

QSize PresetText::minimumSizeHint() const
{
    // Zero width lets a layout squeeze the text until it wraps.
    return {0, int(lineHeight())};
}

void PresetText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(DesignEnvironment::values(this).colors()(m_style.token));
    const UIFont used = font();
    const double step = lineHeight();
    double top = 0;
    for (const QString& line : lines(width())) {
        // Centres the font's own height in the line: a font 20 high in a step of 18 starts 1 above
        // it.
        used.draw(painter, QPointF(0, top + (step - used.height()) / 2 + used.ascent()), line);
        top += step;
    }
}
