#include "BrevixCore/Watermark/MarkLayer.h"

#include "Platform/ImageIO/ImageLimits.h"

#include <QColorSpace>

#include <cmath>
#include <vector>

namespace {

// One box pass of radius r along a line of n samples `stride` apart, edges held.
void boxLine(uchar* line, int n, int stride, int r, std::vector<uchar>& scratch)
{
    scratch.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        scratch[size_t(i)] = line[qsizetype(i) * stride];
    const int window = 2 * r + 1;
    auto at = [&](int i) { return int(scratch[size_t(std::clamp(i, 0, n - 1))]); };
    int sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += at(i);
    for (int i = 0; i < n; ++i) {
        line[qsizetype(i) * stride] = uchar((sum + window / 2) / window);
        sum += at(i + r + 1) - at(i - r);
    }
}

// The shadow of a layer: its alpha blurred, in the shadow's colour, premultiplied.
QImage shadowOf(const QImage& layer, const Watermarker::Shadow& shadow)
{
    const int width = layer.width(), height = layer.height();
    std::vector<uchar> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[size_t(y) * size_t(width) + size_t(x)] = uchar(qAlpha(row[x]));
    }
    MarkLayer::blurAlpha(alpha.data(), width, height, shadow.blur / 2);

    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    const double strength = shadow.colour.alphaF();
    const double grey = shadow.colour.redF();
    for (int y = 0; y < height; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double a = alpha[size_t(y) * size_t(width) + size_t(x)] * strength;
            const int c = int(std::lround(a * grey));
            row[x] = qRgba(c, c, c, int(std::lround(a)));
        }
    }
    return image;
}

QImage canvasOf(const Picture& picture)
{
    QImage canvas = picture.toQImage();
    // Marks are drawn in the picture's own colour space: no conversion on the way in or out.
    canvas.setColorSpace(QColorSpace());
    return canvas.convertToFormat(picture.depth == Picture::Depth::sixteen ? QImage::Format_RGBA64_Premultiplied
                                                                           : QImage::Format_RGBA8888_Premultiplied);
}

}

void MarkLayer::blurAlpha(uchar* plane, int width, int height, double deviation)
{
    if (!(deviation > 0.3) || width < 1 || height < 1)
        return;
    // Three boxes of width w give a deviation of sqrt((w² − 1) / 4).
    const int radius = std::max(1, int(std::lround((std::sqrt(4 * deviation * deviation + 1) - 1) / 2)));
    std::vector<uchar> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxLine(plane + qsizetype(y) * width, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x)
            boxLine(plane + x, height, width, radius, scratch);
    }
}

std::optional<Picture> MarkLayer::compose(const Picture& picture, const std::optional<Watermarker::Shadow>& shadow,
    const QRectF& area, const std::function<void(QPainter&)>& paint)
{
    if (picture.isNull())
        return std::nullopt;
    const QRect bounds(0, 0, picture.width, picture.height);
    const double reach = shadow ? shadow->blur * 1.5 + std::abs(shadow->offsetDown) + 2 : 2;
    // Clipped in floating point first: a mark stored with outlandish numbers may lie far outside.
    const QRectF reached = area.adjusted(-reach, -reach, reach, reach) & QRectF(bounds);
    if (!reached.isValid())
        return picture; // nothing of the mark falls on the picture
    const QRect region = reached.toAlignedRect() & bounds;
    if (region.isEmpty())
        return picture;

    QImage layer(region.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return std::nullopt;
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(-region.topLeft());
        paint(painter);
    }

    QImage canvas = canvasOf(picture);
    if (canvas.isNull())
        return std::nullopt;
    {
        QPainter painter(&canvas);
        if (shadow) {
            const QImage cast = shadowOf(layer, *shadow);
            if (cast.isNull())
                return std::nullopt;
            painter.drawImage(QPointF(region.topLeft()) + QPointF(0, shadow->offsetDown), cast);
        }
        painter.drawImage(region.topLeft(), layer);
    }
    Picture marked = Picture::fromQImage(canvas);
    marked.iccProfile = picture.iccProfile;
    // Over an opaque picture every pixel stays opaque, where both forms are the same bytes.
    if (!picture.hasTransparency())
        marked.premultiplied = false;
    return marked;
}
