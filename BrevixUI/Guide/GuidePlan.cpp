/*
 * Lays the guide out once as positioned text pieces, dividers and key caps, and paints that result
 * without measuring again. GuidePlan::make moves a cursor y down the page and appends what it
 * places; for body text it calls layoutParagraph, which has parseInline find the styles and
 * wordsOf group the runs into words, then breaks those into lines. RunFont measures and draws with
 * the same loaded font, so the widths used in layout belong to the glyphs painted. Positions are
 * fixed when a plan is made, so a new width or scale needs a new plan.
 */
#include "BrevixUI/Guide/GuidePlan.h"

#include "BrevixUI/Guide/GuideContent.h"
#include "BrevixUI/Guide/GuideInline.h"

#include "DesignKit/Controls/ControlPaint.h"
#include "DesignKit/Theme/Theme.h"
#include "DesignKit/Tokens/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace Guide {

// Ascent and descent come from the base font whatever the style, so bold and italic words keep the
// line height of plain ones.
RunFont::RunFont(const UIFont& base, bool bold, bool italic)
    : pixelSize(base.pixelSize())
    , bold(bold)
    , italic(italic)
    , loaded(base.loadedFont())
    , magnification(base.magnification())
    , ascent(base.ascent())
    , descent(base.descent())
{
    if (bold)
        loaded.setWeight(QFont::Bold);
    loaded.setItalic(italic);
}

// The loaded font is magnified, so its measure is divided back into layout units: at a
// magnification of 2, a measured 80 is an advance of 40.
double RunFont::advance(const QString& text) const
{
    return QFontMetricsF(loaded).horizontalAdvance(text) / magnification;
}

void RunFont::draw(QPainter& painter, QPointF baseline, const QString& text) const
{
    painter.save();
    painter.setFont(loaded);
    // Moves to the baseline before scaling, so that the position is taken in layout units and only
    // the glyphs shrink.
    painter.translate(baseline);
    if (magnification != 1)
        painter.scale(1.0 / magnification, 1.0 / magnification);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

namespace {

// One word with the space after it: the word may change style inside ("**Fill**,").
struct Word {
    QList<std::pair<InlineRun, double>> parts; // run and its width
    double width = 0;
    QString space;
    double spaceWidth = 0;
};

// Words are cut where a space is followed by a non-space, not where the style changes. "**Fill**,
// then" gives one word of two parts, bold "Fill" and plain ",", with its space, and a second word
// "then", so the comma cannot wrap away from "Fill".
QList<Word> wordsOf(const QList<InlineRun>& runs, const std::array<RunFont, 4>& fonts)
{
    const auto fontOf = [&](const InlineRun& run) -> const RunFont& { return fonts[(run.bold ? 1 : 0) + (run.italic ? 2 : 0)]; };
    QList<Word> words;
    Word current;
    bool inSpace = false;
    for (const InlineRun& run : runs) {
        const RunFont& font = fontOf(run);
        QString chunk;
        // Files the gathered characters as word text or trailing space according to inSpace, so it
        // has to run before inSpace flips, and again at the end of each run, whose font measures
        // them.
        const auto closeChunk = [&] {
            if (chunk.isEmpty())
                return;
            const double w = font.advance(chunk);
            if (inSpace) {
                current.space += chunk;
                current.spaceWidth += w;
            } else {
                InlineRun part = run;
                part.text = chunk;
                current.parts.append({part, w});
                current.width += w;
            }
            chunk.clear();
        };
        for (const QChar c : run.text) {
            const bool space = c.isSpace();
            if (space != inSpace) {
                closeChunk();
                if (!space) {
                    // A new word begins.
                    words.append(current);
                    current = Word();
                }
                inSpace = space;
            }
            // Newlines, tabs and no-break spaces become plain spaces too, so a text can neither
            // force nor forbid a line break.
            chunk += space ? QChar(QLatin1Char(' ')) : c;
        }
        closeChunk();
    }
    words.append(current);
    // Drops the empty word that an empty text leaves; a word holding only leading space stays.
    words.removeIf([](const Word& w) { return w.parts.isEmpty() && w.space.isEmpty(); });
    return words;
}

}

Paragraph layoutParagraph(const QString& marked, const UIFont& font, double width, QPointF topLeft,
                          double lineSpacing, const QString& colour)
{
    const std::array<RunFont, 4> fonts{RunFont(font), RunFont(font, true), RunFont(font, false, true),
                                       RunFont(font, true, true)};
    const auto fontOf = [&](const InlineRun& run) -> const RunFont& { return fonts[(run.bold ? 1 : 0) + (run.italic ? 2 : 0)]; };
    const double lineHeight = font.ascent() + font.descent();
    Paragraph paragraph;
    const QList<Word> words = wordsOf(parseInline(marked), fonts);
    // Starts with one empty line, so last() is valid from the first word and an empty text still
    // takes one line's height. The lines point into words, which must not change until the pieces
    // are made.
    QList<QList<const Word*>> lines{{}};
    double x = 0;
    for (const Word& word : words) {
        // The space after a word does not count against the width: at width 100 and x 60, a word
        // of 40 fits and one of 41 wraps. The first word of a line is placed even when it is too
        // wide. The 0.01 absorbs rounding.
        if (!lines.last().isEmpty() && x + word.width > width + 0.01) {
            lines.append(QList<const Word*>());
            x = 0;
        }
        lines.last().append(&word);
        x += word.width + word.spaceWidth;
    }
    double top = topLeft.y();
    for (const QList<const Word*>& line : std::as_const(lines)) {
        const double baseline = top + font.ascent();
        paragraph.baselines.append(baseline);
        double at = topLeft.x();
        for (qsizetype i = 0; i < line.size(); ++i) {
            for (const auto& [run, w] : line[i]->parts) {
                paragraph.pieces.append(Piece{run.text, QPointF(at, baseline), fontOf(run), colour});
                at += w;
            }
            at += line[i]->spaceWidth; // a space ending the line is not drawn
        }
        top += lineHeight + lineSpacing;
    }
    // Spacing lies between lines only: three lines of 18 with a spacing of 4 make 3 × 18 + 2 × 4 =
    // 62.
    paragraph.height = lines.size() * lineHeight + (lines.size() - 1) * lineSpacing;
    return paragraph;
}

std::optional<double> GuidePlan::sectionTop(const QString& anchor) const
{
    for (const SectionMark& mark : sections)
        if (mark.anchor == anchor)
            return mark.top;
    return std::nullopt;
}

GuidePlan GuidePlan::make(Frame frame, double width, double scale)
{
    GuidePlan plan;
    plan.width = width;
    const bool window = frame == Frame::window;
    const double left = window ? sidePadding : 0;
    // Stays at least 1 when the widget is narrower than its padding.
    const double column = std::max(1.0, width - (window ? 2 * sidePadding : 0));
    const UIFont heading(Tokens::Content::title2.size * scale, Tokens::Content::title2.weight, false,
                         Tokens::Content::title2.tracking);
    const UIFont title(Tokens::Content::headline.size * scale, Tokens::Content::headline.weight, false,
                       Tokens::Content::headline.tracking);
    const UIFont text(Tokens::Content::callout.size * scale);
    const UIFont cap(11 * scale, Tokens::FontWeight::medium, true);
    plan.paragraphSize = text.pixelSize();
    const QString text1 = QStringLiteral("text1");

    double y = window ? topPadding : tabTop;
    // Places a single line without wrapping and moves y below it.
    const auto line = [&](const UIFont& font, const QString& words, const QString& colour) {
        plan.pieces.append(Piece{words, QPointF(left, y + font.ascent()), RunFont(font), colour});
        y += font.ascent() + font.descent();
    };
    const auto divider = [&] {
        y += dividerAbove;
        plan.dividers.append(QRectF(left, y, column, 1));
        y += 1 + dividerBelow;
    };
    const auto paragraph = [&](const QString& marked, double x, double w) {
        Paragraph laid = layoutParagraph(marked, text, w, QPointF(x, y), lineSpacing, QStringLiteral("text2"));
        plan.pieces.append(laid.pieces);
        y += laid.height;
        return laid;
    };

    if (window) {
        line(heading, QStringLiteral("How this works"), text1);
        y += headingGap;
    }
    const QList<Section>& all = Guide::sections();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (i > 0)
            divider();
        // Taken after the divider, so scrolling to the anchor lands on the title; the bottom is
        // filled in once the blocks are laid out.
        SectionMark mark{all[i].anchor(), y, y};
        line(title, all[i].title, text1);
        y += titlePadding;
        for (const Block& block : all[i].blocks) {
            y += sectionSpacing;
            if (block.kind == Block::Kind::text) {
                paragraph(block.texts.value(0), left, column);
                continue;
            }
            // Wrapped lines align under the bullet's text, not its dot. The width gives up what
            // the indent takes, so the right edge stays the column's.
            const double textX = left + bulletIndent + bulletBox + bulletGap;
            for (qsizetype b = 0; b < block.texts.size(); ++b) {
                if (b > 0)
                    y += bulletSpacing;
                const Paragraph laid = paragraph(block.texts[b], textX, column - (textX - left));
                plan.pieces.append(Piece{QStringLiteral("•"), QPointF(left + bulletIndent, laid.baselines.value(0)),
                                    RunFont(text), QStringLiteral("text3")});
            }
        }
        mark.bottom = y;
        plan.sections.append(mark);
    }
    divider();

    plan.keyboardTop = y;
    line(title, QStringLiteral("Keyboard"), text1);
    y += keyboardHeadingPadding;
    // All caps are measured first, because no description can be placed until the widest cap is
    // known.
    double widestCap = 0;
    for (const Shortcut& row : Guide::shortcuts())
        widestCap = std::max(widestCap, cap.advance(row.keys) + 2 * capHorizontal);
    plan.keyColumn = std::max(keyColumnLeast, std::ceil(widestCap));
    const double whatX = left + plan.keyColumn + keyGap;
    for (const Shortcut& row : Guide::shortcuts()) {
        y += keyboardSpacing;
        // The cap's text and the first line of the description share a baseline.
        const double baseline = y + std::max(cap.ascent() + capVertical, text.ascent());
        const QRectF capRect(left, baseline - cap.ascent() - capVertical, cap.advance(row.keys) + 2 * capHorizontal,
                             cap.ascent() + cap.descent() + 2 * capVertical);
        plan.caps.append(capRect);
        plan.pieces.append(Piece{row.keys, QPointF(left + capHorizontal, baseline), RunFont(cap), text1});
        const Paragraph what = layoutParagraph(row.what, text, std::max(1.0, column - plan.keyColumn - keyGap),
                                               QPointF(whatX, baseline - text.ascent()), 0, QStringLiteral("text2"));
        plan.pieces.append(what.pieces);
        // The next row starts below the cap or the wrapped description, whichever ends lower.
        y = std::max(capRect.bottom(), baseline - text.ascent() + what.height);
    }
    y += window ? bottomPadding : 0;
    plan.height = y;
    return plan;
}

void GuidePlan::paint(QPainter& painter, const ThemedColor& colours) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    for (const QRectF& rect : dividers)
        painter.fillRect(rect, colours(QStringLiteral("border")));
    // Filled before the pieces, so that the key names land on top of their caps.
    for (const QRectF& rect : caps)
        ControlPaint::fillRounded(painter, rect, capRadius, colours(QStringLiteral("controlRest")));
    QString lastColour;
    for (const Piece& piece : pieces) {
        if (piece.colour != lastColour) {
            painter.setPen(colours(piece.colour));
            lastColour = piece.colour;
        }
        piece.font.draw(painter, piece.baseline, piece.text);
    }
}

}
