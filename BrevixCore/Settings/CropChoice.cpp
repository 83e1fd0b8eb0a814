/*
 * Turns a framing choice into pixel geometry. rect takes the largest region with the box's
 * proportions, scales it and slides it inside the picture; cropSize derives the output size from
 * that region or, for a fitted picture, from the whole picture. fromJson accepts numbers outside
 * the editor's ranges, so rect repairs its own copy through arithmeticSafe and leaves the stored
 * choice as it is.
 */
#include "BrevixCore/Settings/CropChoice.h"

#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Settings/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

// A decoded crop choice can hold anything. The arithmetic needs finite anchors and a finite
// positive scale, and a scale far above 1 would overflow the region; such values go through
// the same clamping as the editor's.
CropChoice arithmeticSafe(const CropChoice& c)
{
    const bool finite = std::isfinite(c.anchorX) && std::isfinite(c.anchorY) && std::isfinite(c.scale);
    // The whole choice is clamped here, finite anchors included: a scale of 0 becomes 0.05, and an
    // anchor of 1.5 beside it becomes 1.
    if (!finite || c.scale <= 0)
        return CropChoice::clamped(c.anchorX, c.anchorY, c.fit, c.scale);
    // Finite anchors outside 0 to 1 pass through, since centreWithin pulls the centre back later.
    // A scale of 2 also survives and gives a region larger than the picture.
    CropChoice safe = c;
    safe.scale = std::min(safe.scale, 1000.0);
    return safe;
}

double clampedAnchor(double anchor)
{
    // NaN must be caught first: both comparisons below are false for it, so it would be returned
    // unchanged.
    if (std::isnan(anchor))
        return 0.5;
    if (anchor <= 0)
        return 0;
    return anchor > 1 ? 1 : anchor;
}

// Lower bound first, then the upper bound, so that a region larger than the picture ends on the
// picture's far edge.
double centreWithin(double centre, double extent, double regionExtent)
{
    // For an extent of 1000 and a region of 500, a centre of 100 becomes 250 and one of 900
    // becomes 750. A region of 2000 ends with centre 0, spanning -1000 to 1000.
    if (centre <= regionExtent / 2)
        centre = regionExtent / 2;
    if (extent - regionExtent / 2 < centre)
        centre = extent - regionExtent / 2;
    return centre;
}

} // namespace

QString title(CropAnchor anchor)
{
    switch (anchor) {
    case CropAnchor::topLeft: return QStringLiteral("Top left");
    case CropAnchor::topCentre: return QStringLiteral("Top");
    case CropAnchor::topRight: return QStringLiteral("Top right");
    case CropAnchor::left: return QStringLiteral("Left");
    case CropAnchor::centre: return QStringLiteral("Centre");
    case CropAnchor::right: return QStringLiteral("Right");
    case CropAnchor::bottomLeft: return QStringLiteral("Bottom left");
    case CropAnchor::bottomCentre: return QStringLiteral("Bottom");
    case CropAnchor::bottomRight: return QStringLiteral("Bottom right");
    }
    return {};
}

double anchorX(CropAnchor anchor)
{
    // Relies on CropAnchor listing its cases row by row, three to a row: right is 5, so 5 % 3 = 2
    // gives x = 1, and 5 / 3 = 1 gives y = 0.5 in anchorY. Reordering the enum breaks both.
    return (int(anchor) % 3) * 0.5;
}

double anchorY(CropAnchor anchor)
{
    return (int(anchor) / 3) * 0.5;
}

QString title(CropChoice::Fit fit)
{
    return fit == CropChoice::Fit::fit ? QStringLiteral("Fit the whole picture") : QStringLiteral("Fill the frame");
}

CropChoice CropChoice::clamped(double anchorX, double anchorY, Fit fit, double scale)
{
    // std::clamp would hand a NaN back unchanged, hence the separate test.
    const double heldScale = std::isnan(scale) ? minimumScale : std::clamp(scale, minimumScale, 1.0);
    return {clampedAnchor(anchorX), clampedAnchor(anchorY), fit, heldScale};
}

CropChoice CropChoice::at(CropAnchor anchor)
{
    // The leading :: is needed because the fields of the same names hide the free functions here.
    return {::anchorX(anchor), ::anchorY(anchor), Fit::fill, 1.0};
}

bool CropChoice::isDefault() const
{
    // Exact comparison works because 0.5 and 1.0 have exact binary forms. A picture deliberately
    // centred at full scale also counts as default, so withBatchAnchor moves it.
    return anchorX == 0.5 && anchorY == 0.5 && fit == Fit::fill && scale == 1.0;
}

QRectF CropChoice::rect(int width, int height, int targetWidth, int targetHeight) const
{
    if (width < 1 || height < 1 || targetWidth < 1 || targetHeight < 1)
        return QRectF(0, 0, 0, 0);
    const CropChoice c = arithmeticSafe(*this);
    const double w = width, h = height;
    const double ratio = double(targetWidth) / double(targetHeight);
    // Full width is tried first, then full height if that is too tall. A 4000 × 3000 picture and a
    // square box give 4000 > 3000, so the region becomes 3000 × 3000.
    double cropW = w, cropH = w / ratio;
    if (w / ratio > h) {
        cropW = ratio * h;
        cropH = h;
    }
    cropW *= c.scale;
    cropH *= c.scale;
    // The centre is held after scaling because its limits depend on the final region size.
    const double cx = centreWithin(c.anchorX * w, w, cropW);
    const double cy = centreWithin(c.anchorY * h, h, cropH);
    return QRectF(cx - cropW / 2, cy - cropH / 2, cropW, cropH);
}

QSize CropChoice::cropSize(int width, int height, int targetWidth, int targetHeight) const
{
    if (width < 1 || height < 1 || targetWidth < 1 || targetHeight < 1)
        return QSize(targetWidth, targetHeight);
    if (fit == Fit::fit) {
        // The factor 1.0 prevents enlargement. 4000 × 3000 in a 1000 × 1000 box gives 0.25, so
        // 1000 × 750; a very thin picture still keeps 1 pixel on its short side.
        const double f = std::min({double(targetWidth) / width, double(targetHeight) / height, 1.0});
        return QSize(std::max(1, roundedInt(f * width)), std::max(1, roundedInt(f * height)));
    }
    const QRectF region = rect(width, height, targetWidth, targetHeight);
    // The region has the box's proportions, so its width alone gives the factor for both sides.
    const double f = std::min(region.width() / targetWidth, 1.0);
    return QSize(std::max(1, roundedInt(f * targetWidth)), std::max(1, roundedInt(f * targetHeight)));
}

CropChoice CropChoice::withBatchAnchor(std::optional<CropAnchor> batchAnchor) const
{
    if (isDefault() && batchAnchor)
        return at(*batchAnchor);
    return *this;
}

nlohmann::json CropChoice::toJson() const
{
    return {{"anchorX", anchorX}, {"anchorY", anchorY}, {"fit", ::toJson(fit)}, {"scale", scale}};
}

std::optional<CropChoice> CropChoice::fromJson(const nlohmann::json& value)
{
    CropChoice choice;
    JsonReader in(value);
    // Presence is checked separately because reading an absent key is no error and would leave the
    // default in place.
    for (const char* key : {"anchorX", "anchorY", "fit", "scale"}) {
        if (!in.has(key))
            return std::nullopt;
    }
    in.read("anchorX", choice.anchorX).read("anchorY", choice.anchorY).read("fit", choice.fit).read("scale", choice.scale);
    if (!in.ok())
        return std::nullopt;
    return choice;
}
