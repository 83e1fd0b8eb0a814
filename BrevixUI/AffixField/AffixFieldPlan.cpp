/*
 * Measures the texts and divides the box from both ends: the field and divider take the left, the
 * count the right, and the example gets what remains. It keeps no state, so equal inputs and fonts
 * give an equal plan. The text helpers serve both measuring and the plan's strings, so what is
 * drawn is what was measured.
 */
#include "BrevixUI/AffixField/AffixFieldPlan.h"

#include <algorithm>

QString affixCountText(qint64 count, const std::optional<QString>& note)
{
    const QString files = count == 1 ? QStringLiteral("1 file") : QString::number(count) + QStringLiteral(" files");
    return note ? *note + QStringLiteral(" · ") + files : files;
}

QString affixSourceText(const QString& source, const std::optional<QString>& note)
{
    return note ? source : source + QStringLiteral(" → ");
}

AffixFieldPlan planAffixField(bool hasField, const std::optional<QString>& source, const std::optional<QString>& result,
                              qint64 count, const std::optional<QString>& note, const AffixFieldFonts& fonts,
                              double width)
{
    using P = AffixFieldPlan;
    AffixFieldPlan plan;
    plan.box = QRectF(0, 0, std::clamp(width, 0.0, P::maximumWidth), P::height);
    double areaLeft = 0;
    if (hasField) {
        plan.field = QRectF(0, 0, P::fieldWidth, P::height);
        plan.divider = QRectF(P::fieldWidth, 0, P::dividerWidth, P::height);
        areaLeft = P::fieldWidth + P::dividerWidth;
    }
    const double left = areaLeft + P::padding;
    const double right = plan.box.right() - P::padding;

    plan.countText = affixCountText(count, note);
    const double countWidth = fonts.count.advance(plan.countText);
    plan.countBox = QRectF(right - countWidth, 0, countWidth, P::height);

    const double sourceWidth = source ? fonts.source.advance(affixSourceText(*source, note)) : 0;
    const double resultWidth = result ? fonts.result.advance(*result) : 0;
    // At width 400 with a field and a count 45 wide, left is 113 and right 392, leaving 392 - 113
    // - 45 - 12 = 222. It can be negative in a narrow box, and then no example is chosen.
    const double available = right - left - countWidth - P::minimumGap;
    const double fullWidth = sourceWidth + resultWidth;
    // Below the cap this is the least width at which the full example fits: with names 220 wide in
    // that case, 16 + 105 + 220 + 12 + 45 = 398.
    plan.idealWidth = std::min(P::maximumWidth, 2 * P::padding + areaLeft + fullWidth + P::minimumGap + countWidth);

    // With neither name given the full width is 0, so the example counts as full but has no boxes.
    if (fullWidth <= available) {
        plan.example = AffixExample::full;
        if (source) {
            plan.sourceText = affixSourceText(*source, note);
            plan.sourceBox = QRectF(left, 0, sourceWidth, P::height);
        }
        if (result) {
            plan.resultText = *result;
            plan.resultBox = QRectF(left + sourceWidth, 0, resultWidth, P::height);
        }
    } else if (result && std::max(resultWidth, P::resultMinimum) <= available) {
        // The 180 minimum decides only whether the result may stand alone; its box keeps the
        // text's own width. A result 90 wide is shown with 222 available but dropped with 162,
        // though it would fit.
        plan.example = AffixExample::resultAlone;
        plan.resultText = *result;
        plan.resultBox = QRectF(left, 0, resultWidth, P::height);
    }
    return plan;
}
