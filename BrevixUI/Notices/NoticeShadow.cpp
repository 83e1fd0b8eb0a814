/*
 * Renders the shadow of a rounded rectangle into an image. The shape is drawn into an alpha-only
 * bitmap with room around it, its coverage is copied to a float plane and blurred there by
 * alternating row and column passes, and the result is tinted into premultiplied pixels. Sizes
 * come in as points and are multiplied by the ratio at once, so everything in between is in
 * pixels.
 */
#include "BrevixUI/Notices/NoticeShadow.h"

#include "DesignKit/Look/PaintBands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One box pass of `r` pixels each side along rows (horizontal) or columns, over the alpha plane.
void boxPass(std::vector<float>& plane, int width, int height, int r, bool horizontal)
{
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    // Results collect in a separate line because the sliding sum still has to subtract original
    // values that lie behind the current pixel.
    std::vector<float> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return horizontal ? plane[size_t(l) * size_t(width) + size_t(i)]
                              : plane[size_t(i) * size_t(width) + size_t(l)];
        };
        double sum = 0;
        for (int i = -r; i <= r; ++i)
            sum += (i >= 0 && i < length) ? at(i) : 0;
        for (int i = 0; i < length; ++i) {
            line[size_t(i)] = float(sum / (2 * r + 1));
            const int out = i - r;
            const int in = i + r + 1;
            if (out >= 0)
                sum -= at(out);
            if (in < length)
                sum += at(in);
        }
        for (int i = 0; i < length; ++i)
            at(i) = line[size_t(i)];
    }
}

}

namespace NoticeShadow {

QImage make(QSize size, double radius, const QColor& color, double blur, double ratio)
{
    if (size.isEmpty() || ratio <= 0)
        return QImage();
    const int room = int(std::ceil(blur * ratio));
    const int width = int(std::ceil(size.width() * ratio)) + 2 * room;
    const int height = int(std::ceil(size.height() * ratio)) + 2 * room;

    QImage shape(width, height, QImage::Format_Alpha8);
    shape.fill(0);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF outline(room, room, size.width() * ratio, size.height() * ratio);
        path.addRoundedRect(outline, radius * ratio, radius * ratio);
        PaintBands::draw(painter, outline, PaintBands::shapeRows, [&] { painter.fillPath(path, Qt::black); });
    }
    std::vector<float> plane(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = shape.constScanLine(y);
        for (int x = 0; x < width; ++x)
            plane[size_t(y) * size_t(width) + size_t(x)] = row[x] / 255.0f;
    }
    // A blur radius is about two standard deviations; three box passes of width w have a
    // variance of (w^2 - 1) / 4.
    const double sigma = blur * ratio / 2;
    // Solves (w^2 - 1) / 4 = sigma^2 for w = 2r + 1. A blur of 6 at ratio 1 has sigma 3, so w is
    // about 6.08 and r rounds from 2.54 to 3. When r is 0 the loop is skipped and the shape stays
    // sharp.
    const int r = std::max(0, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3 && r > 0; ++pass) {
        boxPass(plane, width, height, r, true);
        boxPass(plane, width, height, r, false);
    }

    QImage out(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The running sum can drift a little past 0 or 1 by rounding, which the clamp takes
            // back before the colour's own alpha is applied.
            const double a = std::clamp(double(plane[size_t(y) * size_t(width) + size_t(x)]), 0.0, 1.0) * color.alphaF();
            row[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), int(std::lround(a * 255))));
        }
    }
    out.setDevicePixelRatio(ratio);
    return out;
}

}
