/*
 * Turns the releases into absolute positions by moving one y cursor down the column: a block is
 * placed at y, then y advances by its height and a gap. Text is stored by its baseline, so a
 * line's top gets the font's ascent added. Fonts and the line pitch grow with the text scale while
 * gaps, dots and the column width stay fixed, so larger text wraps into more lines and makes the
 * column taller.
 */
#include "BrevixUI/Signals/WhatsNewPlan.h"

#include "DesignKit/Tokens/Tokens.h"

namespace {

constexpr double titleGap = 24;
constexpr double dividerAbove = 24;
constexpr double dividerBelow = 20;
constexpr double headingGap = 12;
constexpr double rowGap = 12;
constexpr double dotSize = 5;
constexpr double dotTop = 7;
constexpr double bodyLinePitch = 22;

// Greedy word wrap at the font's exact advances; a word longer than the width gets a line alone.
QStringList wrapped(const QString& text, const UIFont& font, double width)
{
    QStringList lines;
    QString current;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QString tried = current.isEmpty() ? word : current + u' ' + word;
        // The test for an empty line comes first so that an overlong first word is taken as it is,
        // instead of pushing an empty line ahead of it.
        if (!current.isEmpty() && font.advance(tried) > width) {
            lines << current;
            current = word;
        } else {
            current = tried;
        }
    }
    // Text without words still gives one empty line, so its row keeps a line's height beside its
    // dot.
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    return lines;
}

}

WhatsNewPlan WhatsNewPlan::make(const QList<WhatsNew::Release>& releases, double textScalePercent)
{
    const double scale = textScalePercent / 100.0;
    const Tokens::TextStyle& titleStyle = Tokens::Content::title2;
    const Tokens::TextStyle& bodyStyle = Tokens::Content::callout;
    const UIFont titleFont(titleStyle.size * scale, titleStyle.weight, false, titleStyle.tracking);
    const UIFont headingFont(11 * scale, Tokens::FontWeight::semibold, false, 0.6);
    const UIFont bodyFont(bodyStyle.size * scale, bodyStyle.weight, false, bodyStyle.tracking);
    const double pitch = bodyLinePitch * scale;
    const double textLeft = padding + dotSize + 12;
    // With the fixed values the text starts at 32 + 5 + 12 = 49 and may be 520 - 32 - 49 = 439
    // wide.
    const double textWidth = width - padding - textLeft;

    WhatsNewPlan plan;
    double y = padding;
    plan.lines.append({QStringLiteral("What's new"), {padding, y + titleFont.ascent()}, titleFont, QStringLiteral("text1")});
    y += titleFont.height() + titleGap;

    for (qsizetype i = 0; i < releases.size(); ++i) {
        if (i > 0) {
            y += dividerAbove;
            plan.dividers.append(QRectF(padding, y, width - 2 * padding, 1));
            y += 1 + dividerBelow;
        }
        plan.lines.append({QStringLiteral("Version ") + releases[i].version, {padding, y + headingFont.ascent()},
                           headingFont, QStringLiteral("text3")});
        y += headingFont.height() + headingGap;
        for (const QString& line : releases[i].lines) {
            plan.dots.append(QRectF(padding, y + dotTop, dotSize, dotSize));
            const QStringList wraps = wrapped(line, bodyFont, textWidth);
            // Each line of text centred on its pitch.
            const double lead = (pitch - bodyFont.height()) / 2;
            for (qsizetype k = 0; k < wraps.size(); ++k)
                plan.lines.append({wraps[k], {textLeft, y + k * pitch + lead + bodyFont.ascent()}, bodyFont,
                                   QStringLiteral("text2")});
            // The dot ends 7 + 5 = 12 below the row's top and does not scale. At 50 percent the
            // pitch is 11, so a one-line row takes 12 and the next row still clears the dot.
            y += std::max<double>(wraps.size() * pitch, dotTop + dotSize) + rowGap;
        }
    }
    plan.height = y + padding;
    return plan;
}
