/*
 * Pulls each pixel's channels towards its luminance and darkens them, working directly on
 * premultiplied values.
 */
#include "BrevixUI/Thumbnails/InWorkLook.h"

#include <algorithm>

namespace InWorkLook {

QImage of(const QImage& picture)
{
    QImage look = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < look.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(look.scanLine(y));
        for (int x = 0; x < look.width(); ++x) {
            const QRgb px = line[x];
            const double l = 0.2126 * qRed(px) + 0.7152 * qGreen(px) + 0.0722 * qBlue(px);
            const auto mix = [&](int c) {
                // The darkening scales with alpha because the channels do: an opaque grey of 200
                // becomes 200 - 51 = 149. Capping at alpha keeps the pixel validly premultiplied.
                const double v = l + 0.12 * (c - l) - 0.2 * qAlpha(px);
                // Rounded half away from zero as lround would, inline: below zero is clamped anyway.
                return v <= 0 ? 0 : std::min(int(v + 0.5), qAlpha(px));
            };
            line[x] = qRgba(mix(qRed(px)), mix(qGreen(px)), mix(qBlue(px)), qAlpha(px));
        }
    }
    return look;
}

} // namespace InWorkLook
