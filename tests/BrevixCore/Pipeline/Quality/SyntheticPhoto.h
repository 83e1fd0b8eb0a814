#pragma once
// Pictures for the quality measures and the JPEG re-encode, made in code: a photo-like scene
// (smooth light, soft shapes with edges, fine texture and sensor noise, so it has well over 4096
// colours and compresses like a photograph) and a flat graphic of a few colours.

#include "Platform/ImageIO/Picture.h"

#include <QList>
#include <QRgb>

namespace SyntheticPhoto {
Picture photo(int width, int height, quint32 seed = 1, Picture::Depth depth = Picture::Depth::eight);
// Vertical stripes of the given colours, each a few pixels wide, opaque.
Picture flat(int width, int height, const QList<QRgb>& colours);
// One colour everywhere (straight alpha).
Picture filled(int width, int height, QRgb colour, Picture::Depth depth = Picture::Depth::eight);
}
