/*
 * Scales to exactly the given size, whatever the proportions, then looks for a pixel that is not
 * opaque to choose the format.
 */
#include "BrevixUI/Thumbnails/FittedCopy.h"

namespace FittedCopy {

QImage of(const QImage& picture, QSize pixels, double ratio)
{
    QImage scaled = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    bool opaque = true;
    for (int y = 0; y < scaled.height() && opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
        for (int x = 0; x < scaled.width() && opaque; ++x)
            opaque = qAlpha(line[x]) == 255;
    }
    // Only the format label changes; the pixel words already fit, as each alpha is 255.
    if (opaque)
        scaled.reinterpretAsFormat(QImage::Format_RGB32);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace FittedCopy
