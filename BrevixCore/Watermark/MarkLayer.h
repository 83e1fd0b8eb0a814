#pragma once
// Marks are painted into one transparent layer that is then laid over the picture, its shadow
// first: a pattern casts its shadow as one layer, so crossings and overlaps are not darkened twice.

#include "BrevixCore/Watermark/Watermarker.h"

#include <QPainter>
#include <QRectF>

#include <functional>
#include <optional>

namespace MarkLayer {
// The picture with the layer painted by `paint` laid over it. `area` bounds what `paint` draws, in
// picture pixels (the layer is kept to it and its shadow's reach); the painter's coordinates are
// the picture's own. Opaque pictures stay opaque; pictures with transparency come back
// premultiplied. None when the buffers cannot be made.
std::optional<Picture> compose(const Picture& picture, const std::optional<Watermarker::Shadow>& shadow, const QRectF& area,
    const std::function<void(QPainter&)>& paint);

// Blurs an alpha plane (one byte a pixel, `width` bytes a row) in place with three box passes a
// direction, which come close to a Gaussian of the given deviation.
void blurAlpha(uchar* plane, int width, int height, double deviation);
}
