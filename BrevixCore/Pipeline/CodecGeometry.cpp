/*
 * Works out which part of a picture is kept and at what size, and makes the cut or resampled
 * picture. Settings are first held within the format and turned into a decode limit. After
 * decoding, zoomCrop, limitLongEdge and exactResize each take a region from CropChoice; the first
 * copies its pixels through cut, the other two resample through redraw. framedRegion repeats the
 * same rounding without touching pixels, so a change to the rounding must reach both paths. No
 * state is shared between calls.
 */
#include "BrevixCore/Pipeline/CodecGeometry.h"

#include "BrevixCore/Pipeline/Geometry/Straighten.h"
#include "BrevixCore/Pipeline/PlatformEncoders/HeicEncoder.h"
#include "BrevixCore/Settings/Rounding.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/Resampler.h"

#include <algorithm>
#include <cstring>

namespace {

// Position and size are rounded separately, so the far edge can differ from the rounded true edge:
// x 10.4 with width 20.4 ends at 10 + 20 = 30, though 30.8 would round to 31. Callers intersect
// the result with the picture.
QRect rounded(const QRectF& r)
{
    return QRect(roundedInt(r.x()), roundedInt(r.y()), roundedInt(r.width()), roundedInt(r.height()));
}

bool boxIsSet(const CompressionSettings& s)
{
    return s.resizeWidth >= 1 && s.resizeHeight >= 1;
}

}

bool Codec::isCentredCrop(const CropChoice& crop)
{
    // Exact comparison works because 0.5 and 1.0 have exact binary forms; the slightest move or
    // zoom counts as a crop.
    return crop.anchorX == 0.5 && crop.anchorY == 0.5 && crop.scale == 1.0;
}

Codec::GeometryFlags Codec::geometryFlags(const CompressionSettings& settings, const CropChoice& crop, double straighten)
{
    GeometryFlags flags;
    // Without a kept aspect the flag stays false even if the box will crop, because exactResize
    // makes that cut itself.
    flags.crop = settings.keepAspectRatio && crop.fit == CropChoice::Fit::fill && !isCentredCrop(crop);
    flags.geometry = flags.crop || Straighten::clamped(straighten) != 0;
    return flags;
}

std::optional<QSize> Codec::sourcePixelSize(const std::optional<QVariantMap>& properties)
{
    if (!properties || !properties->contains(ImageProperty::pixelWidth) || !properties->contains(ImageProperty::pixelHeight))
        return std::nullopt;
    bool okW = false;
    bool okH = false;
    const qint64 w = properties->value(ImageProperty::pixelWidth).toLongLong(&okW);
    const qint64 h = properties->value(ImageProperty::pixelHeight).toLongLong(&okH);
    // The range is checked in 64 bits before narrowing, so an oversized declared side gives none
    // instead of a wrapped int.
    if (!okW || !okH || w < 0 || h < 0 || w > INT_MAX || h > INT_MAX)
        return std::nullopt;
    return QSize(int(w), int(h));
}

std::optional<CompressionSettings> Codec::withinFormat(const CompressionSettings& settings)
{
    if (settings.format != OutputFormat::heic)
        return std::nullopt;
    constexpr int limit = HeicEncoder::maximumSide;
    const bool edgeOver = settings.maxLongEdge > limit;
    const int boxSide = std::max(settings.resizeWidth, settings.resizeHeight);
    // The box counts only when the aspect is not kept and both sides are set. A long-edge limit of
    // 0 never exceeds the side, so it stays unset.
    const bool boxOver = !settings.keepAspectRatio && boxIsSet(settings) && boxSide > limit;
    if (!edgeOver && !boxOver)
        return std::nullopt;
    CompressionSettings within = settings;
    if (edgeOver)
        within.maxLongEdge = limit;
    if (boxOver) {
        // One factor for both sides keeps the proportions: a box of twice the limit by the limit
        // becomes the limit by half of it. The clamp keeps a very thin box at 1 px or more.
        const double factor = double(limit) / boxSide;
        within.resizeWidth = std::clamp(roundedInt(settings.resizeWidth * factor), 1, limit);
        within.resizeHeight = std::clamp(roundedInt(settings.resizeHeight * factor), 1, limit);
    }
    return within;
}

// With geometry the limit has to wait until after the crop. A 4000 px wide picture cropped at
// scale 0.5 keeps 2000 px, which a limit of 2000 leaves alone; decoded at 2000 first, only 1000 px
// would remain.
int Codec::decodeMaxPixelSize(const CompressionSettings& settings, GeometryFlags flags, const std::optional<QVariantMap>& properties)
{
    if (settings.maxLongEdge >= 1 && !flags.geometry)
        return settings.maxLongEdge;
    const auto size = sourcePixelSize(properties);
    return size ? std::max(size->width(), size->height()) : 65535;
}

Codec::Framing Codec::framing(const CompressionSettings& settings, const CropChoice& crop)
{
    return Framing{settings.keepAspectRatio, settings.resizeWidth, settings.resizeHeight, crop};
}

QRect Codec::framedRegion(QSize size, const Framing& framing)
{
    const QRect whole(QPoint(0, 0), size);
    const CropChoice& crop = framing.crop;
    QRect region = whole;
    if (framing.keepAspectRatio) {
        // Passing the picture's own size as the box gives the crop the picture's aspect, as in
        // zoomCrop.
        if (crop.fit == CropChoice::Fit::fill && !isCentredCrop(crop))
            region = rounded(crop.rect(size.width(), size.height(), size.width(), size.height())) & whole;
    } else if (framing.boxWidth >= 1 && framing.boxHeight >= 1 && crop.fit == CropChoice::Fit::fill) {
        region = rounded(crop.rect(size.width(), size.height(), framing.boxWidth, framing.boxHeight)) & whole;
    }
    // A crop that rounds to nothing falls back to the whole picture, so for a picture of at least
    // one pixel the region is never empty.
    return region.width() >= 1 && region.height() >= 1 ? region : whole;
}

std::optional<Picture> Codec::cut(const Picture& picture, const QRect& rect)
{
    // The containment test is what keeps the row copies below inside the source's memory.
    if (picture.isNull() || rect.isEmpty() || !QRect(0, 0, picture.width, picture.height).contains(rect))
        return std::nullopt;
    auto out = Picture::allocate(rect.width(), rect.height(), picture.depth);
    if (!out)
        return std::nullopt;
    // allocate is given only size and depth, so the alpha state and the profile must be carried
    // over, or the copied bytes would be read differently.
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const qsizetype offset = qsizetype(rect.x()) * picture.bytesPerPixel();
    // Copied row by row, since a row of the cut is shorter than the source row it comes from.
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(out->row(y), picture.row(rect.y() + y) + offset, size_t(out->bytesPerLine()));
    return out;
}

std::optional<Picture> Codec::zoomCrop(const Picture& picture, double anchorX, double anchorY, double scale)
{
    if (picture.isNull())
        return std::nullopt;
    CropChoice choice;
    choice.anchorX = anchorX;
    choice.anchorY = anchorY;
    choice.scale = scale;
    const QRect whole(0, 0, picture.width, picture.height);
    const QRect region = rounded(choice.rect(picture.width, picture.height, picture.width, picture.height)) & whole;
    if (region.width() < 1 || region.height() < 1 || region == whole)
        return std::nullopt;
    return cut(picture, region);
}

std::optional<Picture> Codec::redraw(const Picture& picture, const QRectF& region, int width, int height)
{
    if (picture.isNull())
        return std::nullopt;
    const QRect area = rounded(region) & QRect(0, 0, picture.width, picture.height);
    if (area.isEmpty())
        return std::nullopt;
    std::optional<Picture> source;
    // Cutting first means the resampler gets no pixels from outside the region, so none can bleed
    // into the new edges. A region covering the whole picture skips that copy.
    if (area != QRect(0, 0, picture.width, picture.height)) {
        source = cut(picture, area);
        if (!source)
            return std::nullopt;
    }
    auto resized = source ? Resampler::resize(std::move(*source), width, height) : Resampler::resize(picture, width, height);
    if (!resized)
        return std::nullopt;
    // The reduction to 8 bits comes last, so the resampler is given the picture's own depth.
    return resized->to8Bit();
}

std::optional<Picture> Codec::limitLongEdge(const Picture& picture, int maxLongEdge)
{
    const int longEdge = std::max(picture.width, picture.height);
    if (picture.isNull() || maxLongEdge < 1 || maxLongEdge >= longEdge)
        return std::nullopt;
    // 4000 × 3000 limited to 1000 has factor 0.25 and becomes 1000 × 750. For 10000 × 3 the short
    // side comes to 0.3 and rounds to 0, so it is raised to 1.
    const double factor = double(maxLongEdge) / longEdge;
    const int width = std::max(1, roundedInt(picture.width * factor));
    const int height = std::max(1, roundedInt(picture.height * factor));
    // Rounding can shift the aspect a little: 1000 × 667 limited to 100 becomes 100 × 67. The
    // region is therefore asked for with the new sides, not taken as the whole picture.
    const QRectF region = CropChoice::centred().rect(picture.width, picture.height, width, height);
    return redraw(picture, region, width, height);
}

std::optional<Picture> Codec::exactResize(const Picture& picture, const CropChoice& crop, int boxWidth, int boxHeight)
{
    if (picture.isNull() || boxWidth < 1 || boxHeight < 1)
        return std::nullopt;
    const QSize target = crop.cropSize(picture.width, picture.height, boxWidth, boxHeight);
    if (target == QSize(picture.width, picture.height))
        return std::nullopt;
    const QRectF region = crop.fit == CropChoice::Fit::fit ? QRectF(0, 0, picture.width, picture.height)
                                                           : crop.rect(picture.width, picture.height, boxWidth, boxHeight);
    return redraw(picture, region, target.width(), target.height());
}

QSizeF Codec::sharpenReference(const CompressionSettings& settings, const CropChoice& crop, QSize sourceSize, QSize beforeResize)
{
    const QSizeF source(sourceSize);
    QSizeF reference = source;
    if (settings.keepAspectRatio) {
        // The zoom crop has already thrown pixels away, and that loss is not a reduction: 4000 ×
        // 3000 at scale 0.5 is measured from 2000 × 1500.
        if (crop.fit != CropChoice::Fit::fit && !isCentredCrop(crop))
            reference = source * crop.scale;
    } else if (boxIsSet(settings)) {
        reference = crop.rect(beforeResize.width(), beforeResize.height(), settings.resizeWidth, settings.resizeHeight).size();
    }
    // Written as negated comparisons so that a NaN side also falls back to the source size.
    if (!(reference.width() > 0) || !(reference.height() > 0))
        return source;
    return reference;
}
