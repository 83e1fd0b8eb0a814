/*
 * Works out, from top to bottom, where each piece of the Features tab goes. The tab's make() walks
 * the groups in order, skips those with no kept feature, and has FeatureRowPlan::make() lay out
 * each row from its own origin; it then moves only the row's rectangle down to its place. Text,
 * caps and chevron grow with the scale, while the paddings and gaps stay fixed.
 */
#include "BrevixUI/Features/FeaturesTabPlan.h"

namespace {

constexpr double firstHeadingAbove = 8;
constexpr double headingAbove = 20;
constexpr double headingBelow = 6;
constexpr double columnSpacing = 2;
constexpr double itemSpacing = 12;
constexpr double chipAbove = 8;
constexpr double openGap = 12;
constexpr double capsAbove = 3;
constexpr double chevronAbove = 4;

}

FeatureRowPlan FeatureRowPlan::make(const Feature& feature, bool open, double width, double scale)
{
    FeatureRowPlan row;
    row.id = feature.id;
    row.open = open;

    // At width 680 and scale 1, inner is 656 and the chevron 10, so without caps the column gets
    // 656 - 24 - 10 = 622; caps 40 wide take another 52, leaving 570. The floor of 1 keeps a very
    // narrow tab from laying out text in a zero or negative width.
    const double inner = width - 2 * paddingX;
    const double chevron = 10 * scale;
    const QStringList keys = feature.shortcut.value_or(QStringList());
    const double capsWidth = FeaturePieces::capsWidth(keys, scale);
    // Column, a spacer, the caps when there are any and the chevron, 12 apart.
    const double columnWidth =
        std::max(1.0, inner - 2 * itemSpacing - chevron - (keys.isEmpty() ? 0 : capsWidth + itemSpacing));

    double y = paddingY;
    row.name = FeaturePieces::nameLine(feature.name, false, columnWidth, scale);
    row.nameAt = QPointF(paddingX, y);
    y += row.name.height + columnSpacing;
    row.summary = TextBlock::layout(UIFont(13 * scale), feature.summary, columnWidth, false);
    row.summaryAt = QPointF(paddingX, y);
    y += row.summary.height;
    if (!feature.at.isEmpty()) {
        y += columnSpacing + chipAbove;
        row.chip = FeaturePieces::chip(feature.at, QPointF(paddingX, y), columnWidth, scale);
        y += row.chip->rect.height();
    }
    if (open) {
        y += columnSpacing + openGap;
        row.divider = QRectF(paddingX, y, columnWidth, 1);
        y += 1 + openGap;
        row.how = TextBlock::layout(UIFont(13 * scale), feature.how, columnWidth, false);
        row.howAt = QPointF(paddingX, y);
        y += row.how.height;
    }
    // Only the column has been counted so far. With short text the caps or the chevron may reach
    // lower, so the lowest of them sets the row's height.
    double bottom = y;

    const double chevronLeft = paddingX + inner - chevron;
    if (!keys.isEmpty()) {
        row.caps = FeaturePieces::caps(keys, QPointF(chevronLeft - itemSpacing - capsWidth, paddingY + capsAbove), scale);
        bottom = std::max(bottom, row.caps.first().rect.bottom());
    }
    row.chevron = {QStringLiteral("chevron.right"), QRectF(chevronLeft, paddingY + chevronAbove, chevron, chevron),
                   Tokens::FontWeight::semibold, QStringLiteral("text3"), open};
    bottom = std::max(bottom, row.chevron.rect.bottom());
    row.rect = QRectF(0, 0, width, bottom + paddingY);
    return row;
}

FeaturesTabPlan FeaturesTabPlan::make(const QList<Feature>& features, const QSet<QString>& open, double width,
                                      double scale)
{
    const UIFont headingFont(11 * scale, Tokens::FontWeight::semibold, false, 0.6);
    FeaturesTabPlan plan;
    double y = 0;
    for (Feature::Group group : Feature::allGroups()) {
        QList<const Feature*> kept;
        for (const Feature& feature : features)
            if (feature.group == group)
                kept << &feature;
        if (kept.isEmpty())
            continue;
        y += plan.headings.isEmpty() ? firstHeadingAbove : headingAbove;
        plan.headings.append({group, {Feature::title(group).toUpper(), QPointF(0, y + headingFont.ascent()), headingFont,
                                      QStringLiteral("text3")}});
        y += headingFont.height() + headingBelow;
        for (const Feature* feature : kept) {
            FeatureRowPlan row = FeatureRowPlan::make(*feature, open.contains(feature->id), width, scale);
            row.rect.moveTop(y);
            y += row.rect.height() + FeatureRowPlan::gapBelow;
            plan.rows.append(std::move(row));
        }
    }
    // Includes the 8 below the last row. With no kept feature no group adds anything and the
    // height stays 0.
    plan.height = y;
    return plan;
}
