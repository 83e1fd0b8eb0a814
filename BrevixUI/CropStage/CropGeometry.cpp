/*
 * Places the crop frame and the picture on the stage, and turns pointer positions back into crops.
 * The forward path goes from frameArea() to frameRect() to pictureRect(), with activeBox()
 * supplying the aspect and straightenedSize() the pixel size. The reverse path is cornerFactor()
 * with scaleJointly() for a resize that keeps the aspect, and resizeFrame() for one that changes
 * it. Both directions rest on one ratio, the stage points per picture pixel. Tests are written as
 * negated comparisons, so a value that is not a number fails them just as zero does.
 */
#include "BrevixUI/CropStage/CropGeometry.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixCore/Settings/CropSteps.h"

#include <algorithm>
#include <cmath>

namespace {

// Shared by frameRect() and scaleJointly(): a drag must stop at the same fill that the drawing
// stops at.
constexpr double minimumFill = 0.15;

// Halves away from zero, as every pixel count here is rounded.
int roundAway(double value) { return int(std::round(value)); }

double clampedUnit(double value) { return std::clamp(value, 0.0, 1.0); }

// A picture side truncated to whole pixels for the core's crop arithmetic; never negative.
int wholePixels(double side) { return std::isfinite(side) && side > 0 ? int(side) : 0; }

}

QRectF CropStage::frameArea(QSizeF stage, double footRoom)
{
    const double foot = std::max(footRoom, leastFootRoom);
    // A stage of 1000 by 700 with a foot of 88 leaves 936 by 556, starting at (32, 56).
    return {32, 56, std::max(stage.width() - 64, 0.0), std::max(stage.height() - 56 - foot, 0.0)};
}

QRectF CropStage::frameRect(int boxWidth, int boxHeight, bool fit, double pictureWidth, double pictureHeight,
                            double stageWidth, double stageHeight, double fill, double kept, double footRoom)
{
    const QRectF area = frameArea({stageWidth, stageHeight}, footRoom);
    if (!(area.width() > 0) || !(area.height() > 0))
        return {};
    const double k = std::isfinite(kept) && kept > 0 ? std::min(kept, 1.0) : 1.0;
    double width = 0;
    double height = 0;
    if (!fit && boxWidth >= 1 && boxHeight >= 1) {
        // Fits by width first and falls back to height. In an area of 936 by 556, a square box
        // would be 936 high, so it becomes 556 by 556; a fill of 0.5 then halves both sides.
        const double r = double(boxWidth) / boxHeight;
        width = area.width();
        height = width / r;
        if (area.height() < height) {
            height = area.height();
            width = r * height;
        }
        // A fill that is not a number counts as the smallest.
        const double f = std::isnan(fill) ? minimumFill : std::clamp(fill, minimumFill, 1.0);
        width *= f * k;
        height *= f * k;
    } else if (!(pictureWidth > 0) || !(pictureHeight > 0)) {
        width = area.width() * k;
        height = area.height() * k;
    } else {
        const double s = std::min(area.height() / pictureHeight, area.width() / pictureWidth);
        width = pictureWidth * s * k;
        height = pictureHeight * s * k;
    }
    const QPointF centre = area.center();
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

QRectF CropStage::pictureRect(const CropChoice& crop, int boxWidth, int boxHeight, double pictureWidth,
                              double pictureHeight, const QRectF& frame)
{
    if (!(pictureWidth > 0) || !(pictureHeight > 0) || !(frame.width() > 0) || crop.fit != CropChoice::Fit::fill)
        return frame;
    const QRectF c = crop.rect(wholePixels(pictureWidth), wholePixels(pictureHeight), boxWidth, boxHeight);
    if (!(c.width() > 0) || !(c.height() > 0))
        return frame;
    // Points per picture pixel. A crop at (1000, 750) sized 2000 by 1500, shown in a frame 800
    // wide, gives 0.4, so a 4000-pixel picture is laid out 1600 wide and the crop's centre lands
    // on the frame's centre.
    const double p = frame.width() / c.width();
    const QPointF centre = frame.center();
    return {centre.x() - p * c.center().x(), centre.y() - p * c.center().y(), pictureWidth * p, pictureHeight * p};
}

QRectF CropStage::turnedPictureRect(const QRectF& rect, double angle)
{
    const double k = Straighten::keptFraction(rect.width(), rect.height(), angle);
    if (!std::isfinite(k) || !(k > 0))
        return rect;
    // Straightening keeps only the fraction k of each side, so the unturned picture must be larger
    // by 1 / k: at k = 0.8, a width of 800 needs 1000.
    const QSizeF size(rect.width() / k, rect.height() / k);
    const QPointF centre = rect.center();
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

QSizeF CropStage::straightenedSize(std::optional<QSizeF> pixelSize, double angle)
{
    if (!pixelSize || (!(pixelSize->width() > 0) && !(pixelSize->height() > 0)))
        return {0, 0};
    // Level skips the truncation to whole pixels below, so a fractional size comes back unchanged.
    if (angle == 0)
        return *pixelSize;
    const QSize fitted = Straighten::fittedSize(wholePixels(pixelSize->width()), wholePixels(pixelSize->height()), angle);
    return QSizeF(fitted);
}

double CropStage::keptFraction(QSizeF straightened, double angle)
{
    return Straighten::keptFraction(straightened.width(), straightened.height(), angle);
}

QSize CropStage::activeBox(std::optional<PixelBox> draft, std::optional<PixelBox> fixed, QSizeF straightened)
{
    if (draft)
        return {draft->width, draft->height};
    if (fixed)
        return {fixed->width, fixed->height};
    return {wholePixels(straightened.width()), wholePixels(straightened.height())};
}

CropChoice CropStage::settled(const CropChoice& proposed, QSizeF straightened, QSize box)
{
    return CropSteps::settled(proposed, straightened, box);
}

std::optional<double> CropStage::cornerFactor(QPointF pointer, double width, double height)
{
    // Distances are measured from the centre in half sides, because the frame grows both ways. For
    // a frame of 200 by 100 and a pointer at (230, 110), the axes give 1.3 and 1.2, so the factor
    // is 1.2.
    const double factor = std::min(std::abs(pointer.x() - width / 2) / (width / 2),
                                   std::abs(pointer.y() - height / 2) / (height / 2));
    if (!std::isfinite(factor))
        return std::nullopt;
    return factor;
}

std::pair<double, double> CropStage::scaleJointly(double factor, double fill, double scale)
{
    if (!(fill > 0) || !(scale > 0))
        return {fill, scale};
    // One factor serves both values, so their proportion is kept. With fill 0.5, scale 0.8 and a
    // factor of 3, the scale allows only 1 / 0.8 = 1.25, giving 0.625 and 1. The outer maximum
    // keeps the upper limit from falling below the lower one.
    const double lo = std::max(minimumFill / fill, CropChoice::minimumScale / scale);
    const double hi = std::max(std::min(1 / fill, 1 / scale), lo);
    const double g = std::min(std::max(factor, lo), hi);
    return {fill * g, scale * g};
}

std::optional<CropStage::Resize> CropStage::resizeFrame(FrameEdges edges, const QRectF& frame, const QRectF& picture,
                                                        const QRectF& bounds, double pixelWidth, double pixelHeight,
                                                        QPointF pointer)
{
    if (!(pixelWidth > 0) || !(pixelHeight > 0) || !(picture.width() > 0) || !(picture.height() > 0)
        || !(frame.width() > 0) || !(frame.height() > 0) || edges.isEmpty())
        return std::nullopt;
    const double p = picture.width() / pixelWidth;
    const QRectF a = picture.intersected(bounds);
    // The least side in stage points: at 0.4 points per pixel, 16 pixels are only 6.4, so 48
    // applies; at 4 points per pixel it is 64.
    const double m = std::max(16 * p, 48.0);
    if (!(a.width() >= m) || !(a.height() >= m))
        return std::nullopt;

    double x0 = frame.left();
    double x1 = frame.right();
    double y0 = frame.top();
    double y1 = frame.bottom();
    // The opposite edge stays put. The minimum side is applied last, so it wins over both the
    // pointer and the bounds.
    if (edges.contains(FrameEdges::left))
        x0 = std::min(x1 - m, std::max(pointer.x(), a.left()));
    if (edges.contains(FrameEdges::right))
        x1 = std::max(x0 + m, std::min(a.right(), pointer.x()));
    if (edges.contains(FrameEdges::top))
        y0 = std::min(y1 - m, std::max(pointer.y(), a.top()));
    if (edges.contains(FrameEdges::bottom))
        y1 = std::max(y0 + m, std::min(a.bottom(), pointer.y()));

    // The minimum side can push an edge past the picture, and an edge that is not dragged may
    // already lie outside it, so the frame is clipped again.
    x0 = std::max(x0, picture.left());
    y0 = std::max(y0, picture.top());
    x1 = std::min(x1, picture.right());
    y1 = std::min(y1, picture.bottom());
    if (!(x1 - x0 > 0) || !(y1 - y0 > 0))
        return std::nullopt;
    const QRectF moved(x0, y0, x1 - x0, y1 - y0);

    const double left = (x0 - picture.left()) / p;
    const double top = (y0 - picture.top()) / p;
    const double w = moved.width() / p;
    const double h = moved.height() / p;
    const PixelBox box{std::max(roundAway(w), 16), std::max(roundAway(h), 16)};
    // The anchor is the frame's centre as a share of the picture, 0.5 being the middle.
    const double anchorX = clampedUnit((left + w / 2) / pixelWidth);
    const double anchorY = clampedUnit((top + h / 2) / pixelHeight);
    const double r = double(box.width) / box.height;
    // The widest region of the box's aspect that the picture holds. In 4000 by 3000, a square box
    // gives 3000, so a frame 1500 pixels wide has a scale of 0.5.
    const double fittedWidth = pixelHeight < pixelWidth / r ? pixelHeight * r : pixelWidth;
    const double scale = std::clamp(w / fittedWidth, CropChoice::minimumScale, 1.0);
    return Resize{moved, CropChoice{anchorX, anchorY, CropChoice::Fit::fill, scale}, box};
}
