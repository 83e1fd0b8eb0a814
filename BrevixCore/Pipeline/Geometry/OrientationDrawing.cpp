#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"

#include "Platform/ImageIO/OrientationTransform.h"

std::optional<Picture> OrientationDrawing::apply(const Orientation& orientation, const Picture& picture)
{
    if (orientation.isIdentity() || picture.isNull())
        return std::nullopt;
    // The same move as the file's own orientation, walked in tiles: a quarter turn of a large
    // picture pixel by pixel missed the cache on every pixel.
    return OrientationTransform::oriented(picture.to8Bit(), asExifOrientation(orientation));
}

int OrientationDrawing::asExifOrientation(const Orientation& orientation)
{
    // Clockwise quarter turns of the upright picture, and of the picture mirrored left to right
    // first: 6 is a turn right, 3 a half turn, 8 a turn left; 2 the mirror, 7, 4 and 5 its turns.
    static constexpr int plain[4] = { 1, 6, 3, 8 };
    static constexpr int mirrored[4] = { 2, 7, 4, 5 };
    return (orientation.mirrored ? mirrored : plain)[orientation.turns & 3];
}
