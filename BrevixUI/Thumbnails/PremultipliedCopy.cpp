/*
 * Converts the three 8-bit RGBA layouts in a plain loop on the calling thread, and passes other
 * formats to the toolkit.
 */
#include "BrevixUI/Thumbnails/PremultipliedCopy.h"

#include <QColorSpace>

namespace PremultipliedCopy {

QImage of(const QImage& picture)
{
    const QImage::Format from = picture.format();
    // Already in the wanted form: the returned image shares its pixels.
    if (from == QImage::Format_ARGB32_Premultiplied)
        return picture;
    const bool straight = from == QImage::Format_RGBA8888;
    const bool opaque = from == QImage::Format_RGBX8888;
    if (!straight && !opaque && from != QImage::Format_RGBA8888_Premultiplied)
        return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    QImage out(picture.size(), QImage::Format_ARGB32_Premultiplied);
    // Null when the picture is empty or the memory could not be had.
    if (out.isNull())
        return {};
    // A newly made image carries none of these, so they are copied by hand.
    out.setColorSpace(picture.colorSpace());
    out.setDevicePixelRatio(picture.devicePixelRatio());
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* in = picture.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x, in += 4) {
            // Bytes R, G, B, A in memory, whatever the machine's byte order.
            const QRgb pixel = qRgba(in[0], in[1], in[2], opaque ? 255 : in[3]);
            // Only straight alpha needs multiplying: 200 at alpha 128 becomes 100.
            line[x] = straight ? qPremultiply(pixel) : pixel;
        }
    }
    return out;
}

} // namespace PremultipliedCopy
