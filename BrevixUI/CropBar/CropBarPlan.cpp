/*
 * Works out what the crop bar shows and what its framing controls produce, from the values passed
 * in alone. One part lists the row's controls in order, another returns changed crops for the fit
 * and centre controls, and the rest gives the menus their rows and current values. Nothing is
 * remembered between calls, so a caller has to ask again when its values change.
 */
#include "BrevixUI/CropBar/CropBarPlan.h"

#include "BrevixUI/CropStage/CropOverlay.h"

namespace CropBars {

QString applyToAllHelp(int batchCount)
{
    // Only exactly 1 gets the wording without a number; 12 gives "Apply to all 12".
    if (batchCount == 1)
        return QStringLiteral("Apply to the batch");
    return QStringLiteral("Apply to all %1").arg(batchCount);
}

QList<CropBarItem> items(const CropBarValues& values)
{
    const bool fill = values.crop.fit == CropChoice::Fit::fill;
    const CropBarItem rule{CropBarPart::rule, {}, {}};
    QList<CropBarItem> row;
    row.append({CropBarPart::back, QStringLiteral("chevron.left"), QStringLiteral("Back"), true});
    row.append(rule);
    // Without the shape menu, fit/fill directly follows the rule, so no two rules ever meet.
    if (values.offersShape)
        row.append({CropBarPart::shapeMenu, QStringLiteral("aspectratio"), QStringLiteral("Shape")});
    // The glyph shows the present state while the help names what a click will do.
    row.append({CropBarPart::fitFill, fill ? QStringLiteral("rectangle.fill") : QStringLiteral("rectangle.inset.filled"),
                fill ? QStringLiteral("Fit the whole picture") : QStringLiteral("Fill the frame"), false, true, true});
    row.append(rule);
    row.append({CropBarPart::centre, QStringLiteral("plus.viewfinder"), QStringLiteral("Centre")});
    row.append({CropBarPart::reset, QStringLiteral("arrow.uturn.backward"), QStringLiteral("Reset")});
    row.append(rule);
    row.append({CropBarPart::turn, QStringLiteral("rotate.right"), QStringLiteral("Turn or flip")});
    row.append({CropBarPart::guideMenu, QStringLiteral("grid"), QStringLiteral("Composition guide")});
    row.append(rule);
    row.append({CropBarPart::applyToAll, QStringLiteral("square.on.square"), applyToAllHelp(values.batchCount)});
    row.append(rule);
    // The last value depends on the search field's focus, so the row must be planned again when
    // that focus moves.
    row.append({CropBarPart::apply, QStringLiteral("checkmark"), QStringLiteral("Apply"), true, !values.searchIsFocused});
    return row;
}

CropChoice toggledFit(const CropChoice& crop)
{
    const auto other = crop.fit == CropChoice::Fit::fill ? CropChoice::Fit::fit : CropChoice::Fit::fill;
    // Anchor and scale carry over, but pass through `clamped()` together with the new fit.
    return CropChoice::clamped(crop.anchorX, crop.anchorY, other, crop.scale);
}

CropChoice centred(const CropChoice& crop)
{
    // Moves only the anchor, to the middle of both axes; fit and scale stay.
    return CropChoice::clamped(0.5, 0.5, crop.fit, crop.scale);
}

const QList<SizeShape>& offeredShapes()
{
    // `custom` is left out, as it can be shown but not chosen. The order here is the menu's order.
    static const QList<SizeShape> shapes{SizeShape::automatic, SizeShape::square,      SizeShape::fourFive,
                                         SizeShape::threeTwo,  SizeShape::sixteenNine, SizeShape::nineSixteen};
    return shapes;
}

QString shapeName(SizeShape shape)
{
    switch (shape) {
    case SizeShape::automatic:
        return QStringLiteral("Auto");
    case SizeShape::custom:
        return QStringLiteral("Custom");
    case SizeShape::square:
        return QStringLiteral("Square");
    case SizeShape::fourFive:
        return QStringLiteral("4:5");
    case SizeShape::threeTwo:
        return QStringLiteral("3:2");
    case SizeShape::sixteenNine:
        return QStringLiteral("16:9");
    case SizeShape::nineSixteen:
        return QStringLiteral("9:16");
    }
    return QStringLiteral("Auto");
}

QList<CropMenuRow> shapeRows(std::optional<SizeShape> own)
{
    const SizeShape current = own.value_or(SizeShape::automatic);
    QList<CropMenuRow> rows;
    // A custom shape gets a ticked row of its own at the top, which shifts the others: "Square" is
    // then row 2 instead of 1. A row index therefore matches `offeredShapes()` only when this row
    // is absent.
    if (current == SizeShape::custom)
        rows.append({shapeName(SizeShape::custom), true, false});
    for (SizeShape shape : offeredShapes())
        rows.append({shapeName(shape), shape == current, true});
    return rows;
}

QString shapeValue(std::optional<SizeShape> own)
{
    return shapeName(own.value_or(SizeShape::automatic));
}

QList<CropMenuRow> guideRows(const QString& stored)
{
    QList<CropMenuRow> rows;
    // The tick compares raw values, so an unknown stored string ticks no row, although
    // `guideValue()` then names the thirds guide.
    for (CropOverlay overlay : CropOverlays::allCases())
        rows.append({CropOverlays::title(overlay), CropOverlays::rawValue(overlay) == stored, true});
    return rows;
}

QString guideValue(const QString& stored)
{
    return CropOverlays::title(CropOverlays::fromRawValue(stored).value_or(CropOverlay::thirds));
}

}
