#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"

#include "Platform/ImageIO/ColourProfiles.h"

#include <cstring>

namespace {

// Without a test per pixel, so that the loop runs on vector registers: an opaque pixel gets
// (background * 0 + Max / 2) / Max, nothing. The product fits 32 bits for 16-bit samples too.
template<typename T, quint32 Max>
void flattenRow(T* p, int width, quint32 background)
{
    for (int x = 0; x < width; ++x, p += 4) {
        const quint32 a = p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = T(p[c] + (background * (Max - a) + Max / 2) / Max);
        p[3] = T(Max);
    }
}

}

std::optional<Picture> SRGBBitmap::cut(const Picture& picture, QRect region)
{
    region &= QRect(0, 0, picture.width, picture.height);
    if (picture.isNull() || region.isEmpty())
        return std::nullopt;
    if (region == QRect(0, 0, picture.width, picture.height))
        return picture;
    std::optional<Picture> out = Picture::allocate(region.width(), region.height(), picture.depth);
    if (!out)
        return std::nullopt;
    out->premultiplied = picture.premultiplied;
    out->iccProfile = picture.iccProfile;
    const qsizetype offset = qsizetype(region.x()) * picture.bytesPerPixel();
    for (int y = 0; y < region.height(); ++y)
        std::memcpy(out->row(y), picture.row(region.y() + y) + offset, size_t(out->bytesPerLine()));
    return out;
}

std::optional<Picture> SRGBBitmap::composited(const Picture& picture, Background background)
{
    if (picture.isNull())
        return std::nullopt;
    // An opaque picture (the common case) is itself, tested once: premultiplying and flattening
    // would each test every row again to leave it as it is.
    int firstSeeThrough = 0;
    while (firstSeeThrough < picture.height && picture.rowIsOpaque(firstSeeThrough))
        ++firstSeeThrough;
    Picture out = firstSeeThrough == picture.height ? picture : picture.premultipliedCopy();
    const bool white = background == Background::white;
    // Opaque rows stay as they are, shared with the picture (as premultipliedCopy leaves them).
    for (int y = firstSeeThrough; y < out.height; ++y) {
        if (out.rowIsOpaque(y))
            continue;
        if (out.depth == Picture::Depth::sixteen)
            flattenRow<quint16, 65535>(out.row16(y), out.width, white ? 65535 : 0);
        else
            flattenRow<uchar, 255>(out.row(y), out.width, white ? 255 : 0);
    }
    out.premultiplied = false; // opaque: both readings agree
    return out;
}

std::optional<Picture> SRGBBitmap::flattened(const Picture& picture, QRect region, Background background)
{
    std::optional<Picture> part = cut(picture, region);
    if (!part)
        return std::nullopt;
    if (!ColourProfiles::isSRGB(part->iccProfile)) {
        part = ColourProfiles::toSRGB(*part);
        if (!part)
            return std::nullopt;
    }
    part->iccProfile.clear();
    return composited(*part, background);
}

std::optional<Picture> SRGBBitmap::flattened(const Picture& picture, Background background)
{
    return flattened(picture, QRect(0, 0, picture.width, picture.height), background);
}
