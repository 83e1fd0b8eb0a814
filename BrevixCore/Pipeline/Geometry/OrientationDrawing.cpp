#include "BrevixCore/Pipeline/Geometry/OrientationDrawing.h"

#include <cstring>

std::optional<Picture> OrientationDrawing::apply(const Orientation& orientation, const Picture& picture)
{
    if (orientation.isIdentity() || picture.isNull())
        return std::nullopt;
    const Picture source = picture.to8Bit();
    const int w = source.width;
    const int h = source.height;
    const QSize size = orientation.size(w, h);
    auto out = Picture::allocate(size.width(), size.height(), Picture::Depth::eight);
    if (!out)
        return std::nullopt;
    out->premultiplied = source.premultiplied;
    out->iccProfile = source.iccProfile;
    const int turns = orientation.turns & 3;
    for (int v = 0; v < size.height(); ++v) {
        auto* dst = reinterpret_cast<quint32*>(out->row(v));
        for (int u = 0; u < size.width(); ++u) {
            // The pixel of the mirrored picture that lands here after the clockwise turns.
            int x = u;
            int y = v;
            switch (turns) {
            case 1: x = v; y = h - 1 - u; break;
            case 2: x = w - 1 - u; y = h - 1 - v; break;
            case 3: x = w - 1 - v; y = u; break;
            default: break;
            }
            if (orientation.mirrored)
                x = w - 1 - x;
            std::memcpy(dst + u, source.row(y) + 4 * x, 4);
        }
    }
    return out;
}

int OrientationDrawing::asExifOrientation(const Orientation& orientation)
{
    // Clockwise quarter turns of the upright picture, and of the picture mirrored left to right
    // first: 6 is a turn right, 3 a half turn, 8 a turn left; 2 the mirror, 7, 4 and 5 its turns.
    static constexpr int plain[4] = { 1, 6, 3, 8 };
    static constexpr int mirrored[4] = { 2, 7, 4, 5 };
    return (orientation.mirrored ? mirrored : plain)[orientation.turns & 3];
}
