#include "BrevixUI/PreviewPictures/ZoomedPicturePainter.h"

#include "BrevixUI/PreviewPictures/DeviceGrid.h"
#include "BrevixUI/PreviewPictures/DisplayPicture.h"
#include "BrevixCore/Settings/Rounding.h"
#include "Platform/ImageIO/Resampler.h"

#include <QPaintEngine>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

double devicePixels(double displayScale)
{
    return displayScale > 0 ? displayScale : 1;
}

// The point on the device-pixel grid nearest to p.
QPointF snapped(QPointF p, double scale)
{
    return QPointF(std::round(p.x() * scale) / scale, std::round(p.y() * scale) / scale);
}

}

void ZoomedPicturePainter::paint(QPainter& painter, const QImage& image, const PreviewZoom& zoom, QSizeF viewport,
    double displayScale, std::optional<QSizeF> geometry)
{
    if (image.isNull())
        return;
    const ZoomedPicturePlan plan = ZoomedPicturePlan::make(image.size(), zoom, viewport, displayScale, geometry);
    if (plan.pictureRect.isEmpty())
        return;
    const double scale = devicePixels(displayScale);
    if (!plan.smooth) {
        paintBlocks(painter, image, plan.pictureRect, scale);
        return;
    }
    const QSize deviceSize(std::max(1, roundedInt(plan.pictureRect.width() * scale)),
        std::max(1, roundedInt(plan.pictureRect.height() * scale)));
    const QImage& copy = fitCopy(image, deviceSize);
    const QRectF target(snapped(plan.pictureRect.topLeft(), scale), QSizeF(deviceSize) / scale);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, copy, QRectF(copy.rect()));
    painter.restore();
}

const QImage& ZoomedPicturePainter::fitCopy(const QImage& image, QSize deviceSize)
{
    if (image.size() == deviceSize)
        return image;
    if (m_fitSource == image.cacheKey() && m_fitCopy.size() == deviceSize)
        return m_fitCopy;
    m_fitSource = image.cacheKey();
    m_fitCopy = QImage();
    const std::optional<Picture> resized
        = Resampler::resize(Picture::fromQImage(image), deviceSize.width(), deviceSize.height());
    if (resized) {
        if (std::optional<QImage> shown = DisplayPicture::fromPicture(*resized))
            m_fitCopy = std::move(*shown);
    }
    // A copy that cannot be made leaves the painter to scale the picture itself.
    if (m_fitCopy.isNull())
        return image;
    return m_fitCopy;
}

void ZoomedPicturePainter::paintBlocks(QPainter& painter, const QImage& image, const QRectF& planned, double scale)
{
    const QRectF rect(snapped(planned.topLeft(), scale), planned.size());
    const QRectF area = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(painter.window());
    const QRectF visible = rect & area;
    if (visible.isEmpty())
        return;
    const double across = rect.width() / image.width(); // points per image pixel
    const double down = rect.height() / image.height();
    const int left = std::clamp(int(std::floor((visible.left() - rect.left()) / across)), 0, image.width());
    const int right = std::clamp(int(std::ceil((visible.right() - rect.left()) / across)), 0, image.width());
    const int top = std::clamp(int(std::floor((visible.top() - rect.top()) / down)), 0, image.height());
    const int bottom = std::clamp(int(std::ceil((visible.bottom() - rect.top()) / down)), 0, image.height());
    if (right <= left || bottom <= top)
        return;
    // Below half size, from a smaller copy of the picture's own pixels: the same hard-edged
    // picture for far less memory read.
    const PictureLevels::Level level = m_levels.levelFor(image, std::min(across, down) * scale);
    if (const std::optional<QTransform> device = DeviceGrid::plainMapping(painter); device && level.image->depth() == 32) {
        paintSampled(painter, level, image.size(), rect, visible, *device);
        return;
    }
    const double step = level.step;
    const QRectF target(rect.left() + left * across, rect.top() + top * down, (right - left) * across, (bottom - top) * down);
    const QRectF source(left / step, top / step, (right - left) / step, (bottom - top) / step);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, *level.image, source);
    painter.restore();
}

namespace {

// For each device pixel from `first` on, the pixel of the level to show: the one the level
// shows for the picture pixel under the device pixel's centre.
void pixelsUnder(std::vector<int>& out, int first, int count, double origin, double devicePerPoint, double start,
    double pointsPerPixel, int pictureSide, const PictureLevels::Level& level)
{
    out.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double point = (first + i + 0.5 - origin) / devicePerPoint;
        const int pixel = std::clamp(int(std::floor((point - start) / pointsPerPixel)), 0, pictureSide - 1);
        out[size_t(i)] = level.pixelFor(pixel, pictureSide);
    }
}

}

void ZoomedPicturePainter::paintSampled(QPainter& painter, const PictureLevels::Level& from, QSize picture,
    const QRectF& rect, const QRectF& visible, const QTransform& device)
{
    // The device pixels whose centres lie inside the visible part of the picture, each taking
    // the picture pixel under its centre: hard-edged blocks, sampled here into one frame that
    // the painter copies without resampling. The painter's own scaling blends every pixel and
    // took most of a pinch step.
    const QRectF onDevice = device.mapRect(visible);
    const int x0 = int(std::ceil(onDevice.left() - 0.5));
    const int x1 = int(std::ceil(onDevice.right() - 0.5));
    const int y0 = int(std::ceil(onDevice.top() - 0.5));
    const int y1 = int(std::ceil(onDevice.bottom() - 0.5));
    if (x1 <= x0 || y1 <= y0)
        return;
    const double k = device.m11();
    pixelsUnder(m_columns, x0, x1 - x0, device.dx(), k, rect.left(), rect.width() / picture.width(), picture.width(), from);
    pixelsUnder(m_rows, y0, y1 - y0, device.dy(), k, rect.top(), rect.height() / picture.height(), picture.height(), from);
    const QImage& level = *from.image;
    if (QImage* target = DeviceGrid::writableImage(painter, level.format())) {
        paintInto(*target, painter, level, QRect(x0, y0, x1 - x0, y1 - y0), device);
        return;
    }
    // One frame for every painter: all painting happens on the main thread, and the frame is
    // done with once drawn.
    static QImage scratch;
    if (scratch.format() != level.format() || scratch.width() < x1 - x0 || scratch.height() < y1 - y0)
        scratch = QImage(std::max(scratch.width(), x1 - x0), std::max(scratch.height(), y1 - y0), level.format());
    if (scratch.isNull())
        return;
    const int width = x1 - x0;
    QImage frame(scratch.bits(), width, y1 - y0, scratch.bytesPerLine(), level.format());
    int previous = -1;
    for (int y = 0; y < y1 - y0; ++y) {
        auto* to = reinterpret_cast<quint32*>(frame.scanLine(y));
        const int row = m_rows[size_t(y)];
        if (row == previous) {
            std::memcpy(to, frame.constScanLine(y - 1), size_t(width) * 4);
            continue;
        }
        previous = row;
        const auto* from = reinterpret_cast<const quint32*>(level.constScanLine(row));
        const int* column = m_columns.data();
        for (int x = 0; x < width; ++x)
            to[x] = from[column[x]];
    }
    DeviceGrid::drawAt(painter, frame, QPoint(x0, y0));
}

namespace {

// `over` laid over `under`, both premultiplied: the painter's own source-over arithmetic.
quint32 over(quint32 source, quint32 under)
{
    const quint32 keep = 255 - (source >> 24);
    quint32 low = (under & 0xff00ff) * keep;
    low = ((low + ((low >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    quint32 high = ((under >> 8) & 0xff00ff) * keep;
    high = (high + ((high >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return source + (high | low);
}

}

void ZoomedPicturePainter::paintInto(
    QImage& target, const QPainter& painter, const QImage& level, const QRect& sampled, const QTransform& device)
{
    // Straight into the image the painter paints on, inside the painter's clip and the area the
    // window repaints: no frame to fill and copy a second time, which was most of a pinch step
    // near fit, where every device pixel shows a different picture pixel.
    QRegion area = QRegion(sampled) & QRegion(target.rect());
    if (painter.hasClipping())
        area &= device.map(painter.clipRegion());
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty())
        area &= system;
    const bool opaqueLevel = !level.hasAlphaChannel();
    const quint32 solid = target.hasAlphaChannel() ? 0 : 0xff000000u;
    uchar* const bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    m_line.resize(size_t(sampled.width()));
    for (const QRect& part : area) {
        const int* column = m_columns.data() + (part.left() - sampled.left());
        const int width = part.width();
        int previous = -1;
        bool previousOpaque = false;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* to = reinterpret_cast<quint32*>(bits + y * stride) + part.left();
            const int row = m_rows[size_t(y - sampled.top())];
            // A row of the picture shown again on the next device row, opaque, is the same pixels.
            if (row == previous && previousOpaque) {
                std::memcpy(to, reinterpret_cast<const quint32*>(bits + (y - 1) * stride) + part.left(), size_t(width) * 4);
                continue;
            }
            previous = row;
            const auto* from = reinterpret_cast<const quint32*>(level.constScanLine(row));
            // Gathered into one row first, a plain loop the compiler unrolls; a row of opaque
            // pixels (all of them, in a photograph) is then copied, any other laid over.
            quint32* line = m_line.data();
            quint32 alpha = 0xff000000u;
            for (int x = 0; x < width; ++x) {
                line[x] = from[column[x]];
                alpha &= line[x];
            }
            if (opaqueLevel || alpha == 0xff000000u) {
                if (opaqueLevel)
                    for (int x = 0; x < width; ++x)
                        line[x] |= 0xff000000u;
                std::memcpy(to, line, size_t(width) * 4);
                previousOpaque = true;
                continue;
            }
            for (int x = 0; x < width; ++x)
                to[x] = (line[x] >> 24) == 0xff ? line[x] : over(line[x], to[x]) | solid;
            previousOpaque = false;
        }
    }
}
