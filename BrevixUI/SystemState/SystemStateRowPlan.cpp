/*
 * Lays a settings row out from top to bottom for one width: each block starts where the one above
 * ends, so an explanation that wraps to more lines moves the word and button down and makes the
 * row taller. Text is measured with fonts taken through the store's text scale, so a plan holds
 * only for the width, scale and state it was made with.
 */
#include "BrevixUI/SystemState/SystemStateRowPlan.h"

#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Tokens/Tokens.h"

#include <algorithm>

SystemStateRowPlan planSystemStateRow(const DefaultsStore& store, const QString& title, const QString& explanation,
                                      bool isOn, QSizeF buttonSize, double width)
{
    using Tokens::FontWeight;
    // At least 1 px, so a width of 32 or less never hands the text layout a zero or negative
    // measure.
    const double inner = std::max(1.0, width - 2 * SystemStateRowPlan::paddingX);
    SystemStateRowPlan plan;
    plan.title = TextBlock::layout(TextScale::appFont(Tokens::Content::callout.size, FontWeight::regular, false, store),
                                   title, inner, false);
    plan.titleTopLeft = QPointF(SystemStateRowPlan::paddingX, SystemStateRowPlan::paddingY);
    plan.explanation = TextBlock::layout(
        TextScale::appFont(Tokens::Content::footnote.size, FontWeight::regular, false, store), explanation, inner, false);
    plan.explanationTopLeft = QPointF(SystemStateRowPlan::paddingX,
                                      plan.titleTopLeft.y() + plan.title.height + SystemStateRowPlan::titleGap);
    plan.word = isOn ? QStringLiteral("On") : QStringLiteral("Off");
    plan.wordFont = TextScale::appFont(Tokens::Content::footnote.size, FontWeight::semibold, false, store);
    const double lineTop = plan.explanationTopLeft.y() + plan.explanation.height + SystemStateRowPlan::sectionGap;
    // The taller of the two sets the line and each is centred in it: beside a 28 px button, a 20
    // px word starts 4 px down.
    const double lineHeight = std::max(plan.wordFont.height(), buttonSize.height());
    plan.wordBaseline = QPointF(SystemStateRowPlan::paddingX,
                                lineTop + (lineHeight - plan.wordFont.height()) / 2 + plan.wordFont.ascent());
    // The button keeps its size; a row too narrow for both lets it pass the word rather than
    // squeeze it.
    const double buttonLeft = std::max(SystemStateRowPlan::paddingX + plan.wordFont.advance(plan.word)
                                           + SystemStateRowPlan::minimumSpace,
                                       width - SystemStateRowPlan::paddingX - buttonSize.width());
    // With a 20 px word and a 160 px button, width 300 gives max(44, 124) = 124, while width 180
    // gives max(44, 4) = 44.
    plan.button = QRectF(QPointF(buttonLeft, lineTop + (lineHeight - buttonSize.height()) / 2), buttonSize);
    plan.size = QSizeF(width, lineTop + lineHeight + SystemStateRowPlan::paddingY);
    return plan;
}

QColor systemStateWordColor(bool isOn, const ThemedColor& colors)
{
    if (!isOn)
        return colors(QStringLiteral("text2"));
    return colors.isDark ? QColor(52, 199, 89) : QColor(19, 122, 62);
}

QString systemStateLabel(const QString& title, bool isOn)
{
    return title + (isOn ? QStringLiteral(": on") : QStringLiteral(": off"));
}
