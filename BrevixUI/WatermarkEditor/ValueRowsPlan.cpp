/*
 * Holds the table the value rows are built from and picks the fields to show for a mark. The rows
 * are stacked in the table's order, and ValueRows uses the list from shownFields() only to test
 * membership, so both must be kept in the same order by hand.
 */
#include "BrevixUI/WatermarkEditor/ValueRowsPlan.h"

#include "BrevixUI/WatermarkEditor/ValueTexts.h"

namespace ValueRowsPlan {

const QList<ValueRowItem>& allRows()
{
    using F = ValueRowItem::Field;
    // The home values come from a default-constructed mark. They are copied into the static list
    // on the first call and stay as they are afterwards.
    const Watermark fresh;
    static const QList<ValueRowItem> rows{
        {F::size, QStringLiteral("Size"), &Watermark::widthShare, Watermark::widthShareRange, std::nullopt, 0.01,
         fresh.widthShare, &ValueTexts::percentText, QStringLiteral("editor.watermark.size.value")},
        {F::fade, QStringLiteral("Fade"), &Watermark::opacity, Watermark::opacityRange, std::nullopt, 0.01,
         fresh.opacity, &ValueTexts::percentText, QStringLiteral("editor.watermark.fade.value")},
        {F::inset, QStringLiteral("Inset"), &Watermark::inset, Watermark::insetRange, Watermark::insetStep,
         Watermark::insetStep, fresh.inset, &ValueTexts::halfPercentText, QStringLiteral("editor.watermark.inset.value")},
        {F::angle, QStringLiteral("Angle"), &Watermark::angle, Watermark::angleRange, 1.0, 1.0, fresh.angle,
         &ValueTexts::degreeText, QStringLiteral("editor.watermark.angle.value")},
        {F::spacing, QStringLiteral("Spacing"), &Watermark::spacing, Watermark::spacingRange, Watermark::spacingStep,
         Watermark::spacingStep, fresh.spacing, &ValueTexts::timesText, QStringLiteral("editor.watermark.spacing.value")},
    };
    return rows;
}

// The pattern counts only for a mark spread across: a single one that still holds lattice gets
// Size, Fade and Inset.
QList<ValueRowItem::Field> shownFields(bool across, Watermark::Pattern pattern)
{
    using F = ValueRowItem::Field;
    if (!across)
        return {F::size, F::fade, F::inset};
    switch (pattern) {
    case Watermark::Pattern::repeat: return {F::size, F::fade, F::angle, F::spacing};
    case Watermark::Pattern::lattice: return {F::size, F::fade, F::spacing};
    case Watermark::Pattern::band: return {F::size, F::fade, F::angle};
    }
    // Reached only by a value outside the three cases; gives the two fields that every list
    // shares.
    return {F::size, F::fade};
}

}
