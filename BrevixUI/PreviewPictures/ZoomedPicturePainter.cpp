#include "BrevixUI/PreviewPictures/ZoomedPicturePainter.h"

#include "BrevixUI/PreviewPictures/DisplayPicture.h"
#include "BrevixCore/Settings/Rounding.h"
#include "Platform/ImageIO/Resampler.h"

#include <algorithm>
#include <cmath>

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
    const QRectF target(rect.left() + left * across, rect.top() + top * down, (right - left) * across, (bottom - top) * down);
    // Below half size, from a smaller copy of the picture's own pixels: the same hard-edged
    // picture for far less memory read.
    const PictureLevels::Level level = m_levels.levelFor(image, std::min(across, down) * scale);
    const double step = level.step;
    const QRectF source(left / step, top / step, (right - left) / step, (bottom - top) / step);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, *level.image, source);
    painter.restore();
}
