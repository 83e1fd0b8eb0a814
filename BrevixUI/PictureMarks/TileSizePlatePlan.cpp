/*
 * Turns a size line and an available width into the chips to show and the widest form of the sizes
 * that fits. The widths it returns include the padding, so they serve as box widths as they are.
 */
#include "BrevixUI/PictureMarks/TileSizePlatePlan.h"

namespace {

using Plan = TileSizePlatePlan;

Plan::Chip chip(const QString& format, bool dimmed, const Plan::Measure& measure)
{
    // Uppercased before measuring, since capitals differ in width from the text as given.
    const QString text = format.toUpper();
    return {text, dimmed, Plan::chipPaddingX + measure(text, Plan::TextRole::chip) + Plan::chipPaddingX};
}

double badgeWidth(const QString& percent, const Plan::Measure& measure)
{
    return Plan::badgePaddingX + measure(percent, Plan::TextRole::badge) + Plan::badgePaddingX;
}

// A text 60 wide alone gives 8 + 60 + 8 = 76. With a badge text 30 wide, the badge is 38 and the
// pill 8 + 60 + 6 + 38 + 4 = 116.
double pillWidth(const QString& text, const std::optional<QString>& badge, const Plan::Measure& measure)
{
    const double textWidth = Plan::pillLeading + measure(text, Plan::TextRole::size);
    if (!badge)
        return textWidth + Plan::pillTrailing;
    return textWidth + Plan::pillSpacing + badgeWidth(*badge, measure) + Plan::pillTrailingBeforeBadge;
}

}

TileSizePlatePlan TileSizePlatePlan::make(const TileSizeLine& line, bool showsName, double availableWidth,
                                          const Measure& measure)
{
    Plan plan;
    plan.showsName = showsName;
    if (line.originalFormat)
        plan.originalChip = chip(*line.originalFormat, line.showsOutput, measure);
    if (line.showsOutput) {
        // The arrow needs a source chip to point from.
        plan.showsArrow = line.originalFormat.has_value();
        plan.outputChip = chip(line.format, false, measure);
    }

    const QString withOriginal = line.result ? line.original + QStringLiteral(" → ") + *line.result : line.original;
    const QString withoutOriginal = line.result.value_or(line.original);
    plan.badge = line.percent;
    plan.sizeTextShowsResult = line.result.has_value();
    const double first = pillWidth(withOriginal, line.percent, measure);
    const double second = pillWidth(withoutOriginal, line.percent, measure);
    if (first <= availableWidth) {
        plan.sizes = Sizes::withOriginal;
        plan.sizeText = withOriginal;
        plan.sizesWidth = first;
    } else if (second <= availableWidth || !line.percent) {
        // Without a percent there is no badge to fall back on, so this form is taken even when it
        // is too wide.
        plan.sizes = Sizes::withoutOriginal;
        plan.sizeText = withoutOriginal;
        plan.sizesWidth = second;
    } else {
        plan.sizes = Sizes::badgeOnly;
        plan.sizesWidth = badgeWidth(*line.percent, measure);
    }
    return plan;
}
