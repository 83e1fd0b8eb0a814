#include "BrevixUI/MainWindow/DropTargetPlan.h"

#include <algorithm>

DropTargetLook dropTargetLook(bool isTargeted, DropMotion motion)
{
    DropTargetLook look;
    if (!isTargeted)
        return look;
    look.restOpacity = 0;
    if (motion == DropMotion::fan)
        look.iconTitleOffset = DropTargetPlan::fanSlide;
    else
        look.iconTitleOpacity = 0;
    return look;
}

DropTargetPlan planDropTarget(QSizeF area, bool hasIcon, double textScalePercent)
{
    DropTargetPlan plan;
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
    const double columnHeight = iconPart + titleSize.height() + DropTargetPlan::columnSpacing + formatsSize.height()
                              + DropTargetPlan::columnSpacing + rowSize.height();
    const double columnWidth = std::max({hasIcon ? DropTargetPlan::iconSide : 0.0, titleSize.width(),
                                         formatsSize.width(), rowSize.width()});
    plan.fittingSize = QSizeF(columnWidth + 2 * DropTargetPlan::padding, columnHeight + 2 * DropTargetPlan::padding);

    // The column is centred in the area; a small area lets it spill out evenly on both sides.
    const double centreX = area.width() / 2;
    double y = (area.height() - columnHeight) / 2;
    const auto centred = [centreX](QSizeF size, double top) {
        return QRectF(centreX - size.width() / 2, top, size.width(), size.height());
    };
    if (hasIcon) {
        plan.icon = centred(QSizeF(DropTargetPlan::iconSide, DropTargetPlan::iconSide), y);
        y += iconPart;
    }
    plan.titleRect = centred(titleSize, y);
    y += titleSize.height() + DropTargetPlan::columnSpacing;
    plan.formatsRect = centred(formatsSize, y);
    y += formatsSize.height() + DropTargetPlan::columnSpacing;
    const QRectF row = centred(rowSize, y);
    plan.buttonRect = QRectF(row.left(), row.center().y() - buttonSize.height() / 2, buttonSize.width(),
                             buttonSize.height());
    plan.hintRect = QRectF(plan.buttonRect.right() + DropTargetPlan::rowSpacing,
                           row.center().y() - hintSize.height() / 2, hintSize.width(), hintSize.height());
    return plan;
}
