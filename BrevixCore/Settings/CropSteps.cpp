/*
 * Applies small edits to a crop in two stages: moved and stepped build a proposal that may be out
 * of range, and settled brings it back. settled asks CropChoice::rect for the region's size, so
 * its limits match the geometry used for cropping.
 */
#include "BrevixCore/Settings/CropSteps.h"

#include <algorithm>
#include <cmath>

namespace {

double clampedUnit(double value) { return std::clamp(value, 0.0, 1.0); }

// A picture side truncated to whole pixels for the crop arithmetic; never negative.
int wholePixels(double side) { return std::isfinite(side) && side > 0 ? int(side) : 0; }

}

CropChoice CropSteps::settled(const CropChoice& proposed, QSizeF straightened, QSize box)
{
    const double scale = std::isnan(proposed.scale) ? CropChoice::minimumScale
                                                    : std::clamp(proposed.scale, CropChoice::minimumScale, 1.0);
    // A NaN anchor goes to 0 here, whereas CropChoice::clamped sends it to 0.5.
    double ax = std::isnan(proposed.anchorX) ? 0.0 : clampedUnit(proposed.anchorX);
    double ay = std::isnan(proposed.anchorY) ? 0.0 : clampedUnit(proposed.anchorY);
    const double ws = straightened.width();
    const double hs = straightened.height();
    if (ws > 0 && hs > 0) {
        const CropChoice held{ax, ay, proposed.fit, scale};
        const QRectF c = held.rect(wholePixels(ws), wholePixels(hs), box.width(), box.height());
        if (c.width() > 0 && c.height() > 0) {
            // A region half the picture's width gives hx = 0.25, so the anchor stays within 0.25
            // to 0.75. Left at 0, it would need thirteen steps right before the region moved.
            const double hx = c.width() * 0.5 / ws;
            ax = clampedUnit(std::min(1 - hx, std::max(ax, hx)));
            const double hy = c.height() * 0.5 / hs;
            ay = clampedUnit(std::min(1 - hy, std::max(ay, hy)));
        }
    }
    return {ax, ay, proposed.fit, scale};
}

CropChoice CropSteps::moved(const CropChoice& crop, int dx, int dy, QSizeF straightened, QSize box)
{
    // A fit crop shows the whole picture, so its anchor and scale have no effect on the size.
    if (crop.fit == CropChoice::Fit::fit)
        return crop;
    const CropChoice proposed{crop.anchorX + dx * moveStep, crop.anchorY + dy * moveStep, crop.fit, crop.scale};
    return settled(proposed, straightened, box);
}

CropChoice CropSteps::stepped(const CropChoice& crop, bool tighter, QSizeF straightened, QSize box)
{
    if (crop.fit == CropChoice::Fit::fit)
        return crop;
    // Looser divides by 1 / 1.1 written out, the same arithmetic everywhere the step is made.
    const double scale = crop.scale / (tighter ? scaleStep : 0.9090909090909091);
    // A looser step from 1 proposes about 1.1, which settled returns to 1.
    const CropChoice proposed{crop.anchorX, crop.anchorY, crop.fit, scale};
    return settled(proposed, straightened, box);
}
