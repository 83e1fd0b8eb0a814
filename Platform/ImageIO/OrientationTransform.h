#pragma once
// The file's own orientation (EXIF numbering 1...8) applied to decoded pixels, and the orientation
// that a container's rotation and mirroring amount to.

#include "Platform/ImageIO/Picture.h"

#include <QImage>

#include <optional>

namespace OrientationTransform {
enum Mirror { MirrorLeftRight, MirrorTopBottom };

// True for 5...8, the orientations that turn the picture by a quarter.
inline bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }
// The upright picture, walked as the image below is; orientation 1 or a value outside 1...8 gives
// the picture unchanged.
Picture apply(const Picture& picture, int orientation);
// The same, but none when there is nothing to do (orientation 1, a value outside 1...8, a null
// picture) or the new picture cannot be made.
std::optional<Picture> oriented(const Picture& picture, int orientation);
// The same move of pixels on a 32-bit image (any of QImage's 32-bit formats, kept); a quarter turn
// is walked in tiles so that it does not miss the cache on every pixel of a large picture. Other images,
// orientation 1 and values outside 1...8 give the image unchanged.
QImage apply(const QImage& image, int orientation);
// Rows firstRow ... firstRow + count - 1 of a width x height 32-bit picture (`rows` points at the
// first of them, bytesPerLine apart) moved to their places in `out`, which has the oriented size:
// a decoder turns its picture band by band as it makes it and never holds it upright.
void placeRows(QImage& out, int width, int height, int orientation, const uchar* rows, qsizetype bytesPerLine,
               int firstRow, int count);
// The orientation that applying `first` and then `second` amounts to, so that two of them cost one
// pass over the pixels (values outside 1...8 count as 1).
int combined(int first, int second);
// A rotation by turnsAnticlockwise quarter turns followed by an optional mirroring (the order that
// HEIF's irot and imir are applied in), as an EXIF orientation.
int fromContainer(int turnsAnticlockwise, std::optional<int> mirror);
}
