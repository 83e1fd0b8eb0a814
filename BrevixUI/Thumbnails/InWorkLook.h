#pragma once
// How a picture in work looks on a tile: nearly without colour and darker (saturation 0.12,
// brightness −0.2), until it develops into its colour picture.

#include <QImage>

namespace InWorkLook {

// The look of `picture`, premultiplied 32-bit, the same size. Pure: any thread.
QImage of(const QImage& picture);

} // namespace InWorkLook
