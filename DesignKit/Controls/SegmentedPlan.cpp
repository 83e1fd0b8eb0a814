/*
 * Turns options, a selection and a width into a well and one face for each distinct value. It
 * first measures a common height and the widest label, which give the natural size, and then
 * splits the given width into equal shares from left to right.
 */
#include "DesignKit/Controls/SegmentedPlan.h"

#include <QSet>

#include <algorithm>

QList<SegmentOption> distinctOptions(const QList<SegmentOption>& options)
{
    QList<SegmentOption> kept;
    QSet<QString> seen;
    for (const SegmentOption& option : options)
        if (!seen.contains(option.value)) {
            seen.insert(option.value);
            kept.append(option);
        }
    return kept;
}

double segmentMinimumHeight(DKDensity density)
{
    return density == DKDensity::chrome ? 18 : 36;
}

SegmentedPlan planSegmented(const EnvironmentValues& env, const QList<SegmentOption>& options,
                            const QString& selection, double width)
{
    const QList<SegmentOption> shown = distinctOptions(options);
    const double textSize = env.metrics().control().size;
    const UIFont regular(textSize, Tokens::FontWeight::regular);
    const UIFont semibold(textSize, Tokens::FontWeight::semibold);

    double height = segmentMinimumHeight(env.designKitDensity);
    double widest = 0;
    for (const SegmentOption& option : shown) {
        const UIFont& font = option.value == selection ? semibold : regular;
        height = std::max(height, font.height());
        // Measured in semibold for every option, chosen or not, so the natural width stays the
        // same when the selection moves.
        widest = std::max(widest, semibold.advance(option.label) + 2 * SegmentedPlan::labelPadding);
    }

    SegmentedPlan plan;
    const qsizetype count = shown.size();
    // Gaps lie only between segments: three segments have 8 px of them, a single one has none.
    const double gaps = count > 1 ? SegmentedPlan::gap * double(count - 1) : 0;
    plan.naturalSize = QSizeF(2 * SegmentedPlan::inset + gaps + widest * double(count),
                              2 * SegmentedPlan::inset + (count > 0 ? height : 0.0));
    plan.well = QRectF(0, 0, std::max(width, 2 * SegmentedPlan::inset), plan.naturalSize.height());

    // A width of 200 and three segments give (200 - 8 - 8) / 3 = 61.33 each. A well too narrow for
    // its gaps gives 0 instead of a negative width, and the test on count avoids dividing by zero.
    const double share = count > 0 ? std::max(0.0, (plan.well.width() - 2 * SegmentedPlan::inset - gaps) / double(count)) : 0;
    double x = SegmentedPlan::inset;
    for (const SegmentOption& option : shown) {
        const bool selected = option.value == selection;
        plan.segments.append({option.value, option.label, QRectF(x, SegmentedPlan::inset, share, height), selected,
                              selected ? semibold : regular,
                              selected ? QStringLiteral("text1") : QStringLiteral("text2")});
        x += share + SegmentedPlan::gap;
    }
    return plan;
}
