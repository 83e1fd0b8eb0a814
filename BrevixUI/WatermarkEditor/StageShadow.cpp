/*
 * Builds the stage's shadow as a black image whose alpha is the product of a horizontal and a
 * vertical profile. blurredSpan() samples each profile once per device pixel, image() multiplies
 * them row by row, and placed() gives the rectangle that lines the result up with the picture.
 */
#include "BrevixUI/WatermarkEditor/StageShadow.h"

#include <QList>

#include <cmath>

namespace {

// The coverage of [0, length] blurred by a Gaussian of deviation sigma, at n samples spaced by
// `step` starting `reach` before 0.
QList<double> blurredSpan(double length, double sigma, double reach, double step, int n)
{
    QList<double> values(n);
    const double scale = 1 / (sigma * std::sqrt(2.0));
    for (int i = 0; i < n; ++i) {
        // Samples sit at pixel centres: at ratio 2 the step is 0.5, so the first x is 0.25 - 22.5
        // = -22.25.
        const double x = (i + 0.5) * step - reach;
        // About 0.5 on an edge of a long span and near 1 well inside it, so the alpha at the
        // middle of a side is about 255 * 0.35 * 0.5, or 45.
        values[i] = 0.5 * (std::erf(x * scale) - std::erf((x - length) * scale));
    }
    return values;
}

}

namespace StageShadow {

QImage image(QSizeF picture, double devicePixelRatio)
{
    if (picture.isEmpty() || devicePixelRatio <= 0)
        return {};
    const QSizeF whole(picture.width() + 2 * reach, picture.height() + 2 * reach);
    // Rounded up so that no part is cut off: a 100 wide picture at ratio 2 gives (100 + 45) * 2 =
    // 290 pixels.
    const QSize pixels(int(std::ceil(whole.width() * devicePixelRatio)), int(std::ceil(whole.height() * devicePixelRatio)));
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    if (shadow.isNull())
        return {};
    const double sigma = radius / 2;
    const double step = 1 / devicePixelRatio;
    const QList<double> across = blurredSpan(picture.width(), sigma, reach, step, pixels.width());
    const QList<double> down = blurredSpan(picture.height(), sigma, reach, step, pixels.height());
    for (int y = 0; y < pixels.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        const double rowShare = opacity * down[y];
        for (int x = 0; x < pixels.width(); ++x)
            row[x] = qRgba(0, 0, 0, int(std::lround(255 * rowShare * across[x])));
    }
    shadow.setDevicePixelRatio(devicePixelRatio);
    return shadow;
}

QRectF placed(const QRectF& picture)
{
    return picture.adjusted(-reach, -reach, reach, reach).translated(0, offsetDown);
}

}
