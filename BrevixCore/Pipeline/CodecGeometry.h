#pragma once
// The geometry of the core run: which steps must see the whole picture, the decoder's size limit,
// the keep-aspect zoom crop, the redraws of the long-edge limit and the exact resize, and the size
// a reduction is measured against before sharpening. Every picture step answers a new picture or
// none; none means the caller goes on with the picture it had.

#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "Platform/ImageIO/Picture.h"

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QVariantMap>

#include <optional>

namespace Codec {
// Anchors exactly 0.5 and 0.5 and scale exactly 1 (the fit is not looked at).
bool isCentredCrop(const CropChoice& crop);

struct GeometryFlags {
    // keepAspectRatio, fill, and a crop other than the centred one.
    bool crop = false;
    // The crop flag, or a straightening angle that is not level.
    bool geometry = false;
    bool operator==(const GeometryFlags&) const = default;
};
GeometryFlags geometryFlags(const CompressionSettings& settings, const CropChoice& crop, double straighten);

// Settings that resize, held within what the output format can hold: for HEIC a long-edge limit
// or an exact box beyond its longest side becomes that side (the box keeps its proportions).
// None when nothing changes: settings that do not resize keep the picture's own size, which the
// encoder then refuses in words when it is too large.
std::optional<CompressionSettings> withinFormat(const CompressionSettings& settings);

// The decoder's long-edge limit: maxLongEdge when it is set and no geometry must see the whole
// picture; otherwise the source's own long edge from its properties (65535 when unknown).
int decodeMaxPixelSize(const CompressionSettings& settings, GeometryFlags flags, const std::optional<QVariantMap>& properties);
// PixelWidth and PixelHeight of the properties, when both are there.
std::optional<QSize> sourcePixelSize(const std::optional<QVariantMap>& properties);

// What of a picture's settings decides the part its file keeps.
struct Framing
{
    bool keepAspectRatio = true;
    int boxWidth = 0;
    int boxHeight = 0;
    CropChoice crop;
    bool operator==(const Framing&) const = default;
};
Framing framing(const CompressionSettings& settings, const CropChoice& crop);
// The part of the upright, straightened picture of `size` that the file keeps, before any resize:
// the zoom crop of a kept aspect, else the crop of the exact box's proportions when it fills, as
// zoomCrop and exactResize cut it; the whole picture when nothing is cut.
QRect framedRegion(QSize size, const Framing& framing);

// The pixels of a rectangle, cut without redrawing; none when the rectangle is empty or not
// inside the picture.
std::optional<Picture> cut(const Picture& picture, const QRect& rect);

// The crop rectangle of the picture's own aspect, rounded and held to the picture, cut out; none
// when it is the whole picture or less than a pixel.
std::optional<Picture> zoomCrop(const Picture& picture, double anchorX, double anchorY, double scale);

// The redraw rule: the region rounded to whole pixels and held to the picture, resampled into
// width × height with the high-quality resampler; 8 bits per channel, the picture's profile.
// None when the region or the new picture cannot be made.
std::optional<Picture> redraw(const Picture& picture, const QRectF& region, int width, int height);

// The long-edge limit after geometry: when maxLongEdge is at least 1 and below the picture's long
// edge, the picture redrawn with its long edge at maxLongEdge.
std::optional<Picture> limitLongEdge(const Picture& picture, int maxLongEdge);

// The exact resize to a box (both sides at least 1): to CropChoice::cropSize of the picture, from
// the whole picture (fit) or the crop rectangle of the box's aspect (fill). None when the size
// stays as it is.
std::optional<Picture> exactResize(const Picture& picture, const CropChoice& crop, int boxWidth, int boxHeight);

// The size a reduction is measured against before sharpening. sourceSize: the source's stored
// size (or the decoded picture's when unknown); beforeResize: the picture just before the exact
// resize.
QSizeF sharpenReference(const CompressionSettings& settings, const CropChoice& crop, QSize sourceSize, QSize beforeResize);
}
