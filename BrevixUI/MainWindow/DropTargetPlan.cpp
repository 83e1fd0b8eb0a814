/*
 * Works out the invitation's look and geometry without touching a widget. dropTargetLook turns the
 * drag state and motion into opacities and an offset. planDropTarget measures the texts, breaks
 * them to the width available, adds up the column's height and then walks down from its top,
 * placing each part in turn.
 */
#include "BrevixUI/MainWindow/DropTargetPlan.h"

#include <algorithm>

DropTargetLook dropTargetLook(bool isTargeted, DropMotion motion)
{
    DropTargetLook look;
    if (!isTargeted)
        return look;
    look.restOpacity = 0;
    // The fan leaves the icon and title visible and slides them; the other motions fade them out.
    if (motion == DropMotion::fan)
        look.iconTitleOffset = DropTargetPlan::fanSlide;
    else
        look.iconTitleOpacity = 0;
    return look;
}

DropTargetPlan planDropTarget(QSizeF area, bool hasIcon, double textScalePercent)
{
    DropTargetPlan plan;
    // 150 percent gives 1.5 and a title of 60. The icon, padding and spacings do not scale.
    const double scale = textScalePercent / 100.0;
    plan.titleFont = UIFont(40 * scale, Tokens::FontWeight::semibold);
    plan.formatsFont = UIFont(15 * scale);
    plan.buttonFont = UIFont(15 * scale, Tokens::FontWeight::medium);
    plan.hintFont = UIFont(11 * scale);

    const QSizeF titleSize(plan.titleFont.advance(DropTargetPlan::title), plan.titleFont.height());
    const QSizeF formatsSize(plan.formatsFont.advance(DropTargetPlan::formats), plan.formatsFont.height());
    const QSizeF buttonSize(plan.buttonFont.advance(DropTargetPlan::chooseFiles), plan.buttonFont.height());
    const QSizeF hintSize(plan.hintFont.advance(DropTargetPlan::pasteHint), plan.hintFont.height());
    const QSizeF rowSize(buttonSize.width() + DropTargetPlan::rowSpacing + hintSize.width(),
                         std::max(buttonSize.height(), hintSize.height()));
    const double iconPart = hasIcon ? DropTargetPlan::iconSide + DropTargetPlan::columnSpacing : 0;

    // The room inside the padding; the texts are broken to it (a word wider than it still shows
    // whole, spilling evenly on both sides).
    const double room = std::max(0.0, area.width() - 2 * DropTargetPlan::padding);
    plan.titleLines = TextBlock::layout(plan.titleFont, DropTargetPlan::title, room, true);
    plan.formatsLines = TextBlock::layout(plan.formatsFont, DropTargetPlan::formats, room, true);
    // A row exactly as wide as the room still stays side by side.
    const bool rowStacks = rowSize.width() > room;
    const QSizeF rowPart = rowStacks ? QSizeF(std::max(buttonSize.width(), hintSize.width()),
                                              buttonSize.height() + DropTargetPlan::rowSpacing + hintSize.height())
                                     : rowSize;
    // Must add up the same parts and spacings as the steps of y below, or the column would sit off
    // centre.
    const double columnHeight = iconPart + plan.titleLines.height + DropTargetPlan::columnSpacing
                              + plan.formatsLines.height + DropTargetPlan::columnSpacing + rowPart.height();
    const double columnWidth = std::max({hasIcon ? DropTargetPlan::iconSide : 0.0, plan.titleLines.usedWidth(),
                                         plan.formatsLines.usedWidth(), rowPart.width()});
    plan.fittingSize = QSizeF(columnWidth + 2 * DropTargetPlan::padding, columnHeight + 2 * DropTargetPlan::padding);

    // The column is centred in the area; a small area lets it spill out evenly on both sides.
    const double centreX = area.width() / 2;
    // Negative when the column is taller than the area: 360 in 300 starts at -30 and ends 30
    // below.
    double y = (area.height() - columnHeight) / 2;
    const auto centred = [centreX](QSizeF size, double top) {
        return QRectF(centreX - size.width() / 2, top, size.width(), size.height());
    };
    // A block broken to the room centres its lines in it; its rectangle is the lines' own width.
    const auto linesRect = [&](TextBlock& block, double top) {
        const double used = block.usedWidth();
        // Line positions become relative to the block's own rectangle, from whose corner it is
        // painted. In a block 200 wide, a line of 120 starts at 40.
        for (TextBlock::Line& line : block.lines)
            line.x = (used - line.width) / 2;
        return centred(QSizeF(used, block.height), top);
    };
    if (hasIcon) {
        plan.icon = centred(QSizeF(DropTargetPlan::iconSide, DropTargetPlan::iconSide), y);
        // iconPart already includes the spacing below the icon.
        y += iconPart;
    }
    plan.titleRect = linesRect(plan.titleLines, y);
    y += plan.titleLines.height + DropTargetPlan::columnSpacing;
    plan.formatsRect = linesRect(plan.formatsLines, y);
    y += plan.formatsLines.height + DropTargetPlan::columnSpacing;
    if (rowStacks) {
        plan.buttonRect = centred(buttonSize, y);
        plan.hintRect = centred(hintSize, plan.buttonRect.bottom() + DropTargetPlan::rowSpacing);
    } else {
        const QRectF row = centred(rowSize, y);
        // Button and hint share a vertical middle: with heights of 18 and 13 the hint starts 2.5
        // lower.
        plan.buttonRect = QRectF(row.left(), row.center().y() - buttonSize.height() / 2, buttonSize.width(),
                                 buttonSize.height());
        plan.hintRect = QRectF(plan.buttonRect.right() + DropTargetPlan::rowSpacing,
                               row.center().y() - hintSize.height() / 2, hintSize.width(), hintSize.height());
    }
    return plan;
}
