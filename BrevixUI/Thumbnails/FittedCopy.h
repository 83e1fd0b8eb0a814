#pragma once
// A picture scaled once to the device pixels a tile covers, so that a view copies it at a whole
// pixel instead of scaling it on every frame: smoothly, premultiplied, and marked opaque when no
// pixel is transparent (an opaque copy is copied onto the view rather than blended).

#include <QImage>
#include <QSize>

namespace FittedCopy {

// `picture` at `pixels`, for a device of `ratio` device pixels a point. Pure: any thread.
QImage of(const QImage& picture, QSize pixels, double ratio);

} // namespace FittedCopy
