/*
 * Decides from the given flags which controls the split preview shows, and works out where they
 * stand. plan() rests on pairReady() and canMeasure(); the frame functions know nothing of a plan,
 * so the caller must hand them matching docked and lifted flags.
 */
#include "BrevixUI/SplitPreview/SplitPreviewChromePlan.h"

namespace SplitPreviewChrome {

bool pairReady(const Inputs& in)
{
    return in.resultReady && in.originalReadable;
}

bool canMeasure(const Inputs& in)
{
    // In this order: each later test only matters when the earlier ones pass.
    if (pairReady(in))
        return false;
    // Measuring without comparing passes this test, so the button can still be offered then.
    if (in.measuring && in.comparing)
        return false;
    if (in.alreadyOptimal)
        return false;
    if (in.failed)
        return false;
    return in.offersMeasure;
}

Plan plan(const Inputs& in)
{
    Plan p;
    if (!in.originalReadable)
        return p; // nothing at all; Escape still leaves
    const bool pair = pairReady(in);
    const bool measure = canMeasure(in);
    // A picture that could not be read has nothing to crop: no button leads to an empty stage.
    const bool crop = in.offersCrop && in.croppable;
    // Measuring alone does not bring up the bar: the spinner needs a crop button beside it, and
    // otherwise only the floating notice tells of it.
    const bool barGroup = pair || crop || measure;
    if (barGroup && in.showsBar) {
        p.bar = true;
        p.cropButton = crop;
        if (pair)
            p.second = Second::compareToggle;
        else if (measure)
            p.second = Second::measureButton;
        else if (in.measuring)
            p.second = Second::spinner;
        p.divider = p.cropButton && p.second != Second::none;
    }
    p.viewSwitch = barGroup && pair && in.comparing && !in.docked;
    if (!pair && !in.docked) {
        if (in.alreadyOptimal)
            p.notice = alreadySmallest;
        else if (in.measuring)
            p.notice = measuringText;
        p.noticeLifted = p.notice && crop;
    }
    return p;
}

QRectF barFrame(QSizeF area, QSizeF bar, bool docked)
{
    const double x = (area.width() - bar.width()) / 2;
    const double y = docked ? (area.height() - bar.height()) / 2 : area.height() - bar.height();
    return QRectF(QPointF(x, y), bar);
}

QRectF switchFrame(QSizeF area, QSizeF control)
{
    return QRectF(QPointF(area.width() - switchInset - control.width(), area.height() - control.height()), control);
}

QRectF noticeFrame(QSizeF area, QSizeF notice, bool lifted)
{
    // In an area of 600 by 400, a lifted notice of 200 by 32 has its bottom at 348 and its corner
    // at (200, 316).
    const double bottom = area.height() - (lifted ? noticeLift : 0);
    return QRectF(QPointF((area.width() - notice.width()) / 2, bottom - notice.height()), notice);
}

}
