#include "BrevixUI/Hero/HeroBackdrop.h"

#include "BrevixUI/PreviewPictures/DeviceGrid.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <optional>

namespace {

// Where `point` lands on the device, when that is a whole device pixel at a whole scale.
std::optional<QPoint> wholeDevicePixel(const QPainter& painter, QPoint point, double* scale)
{
    const std::optional<QTransform> device = DeviceGrid::plainMapping(painter);
    if (!device || device->m11() != std::round(device->m11()))
        return std::nullopt;
    const QPointF at = device->map(QPointF(point));
    if (at.x() != std::round(at.x()) || at.y() != std::round(at.y()))
        return std::nullopt;
    *scale = device->m11();
    return QPoint(int(at.x()), int(at.y()));
}

} // namespace

bool HeroBackdrop::take(QPainter& painter, const QRegion& area)
{
    drop();
    // The device the painter's engine writes on: a widget's painter is sent on to its window's.
    QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (area.isEmpty() || !target || target->devType() != QInternal::Image)
        return false;
    const auto* image = static_cast<const QImage*>(target);
    const QRect bounds = area.boundingRect();
    double scale = 1;
    const std::optional<QPoint> origin = wholeDevicePixel(painter, bounds.topLeft(), &scale);
    if (!origin)
        return false;
    const QRect pixels(*origin, QSize(int(bounds.width() * scale), int(bounds.height() * scale)));
    if (!image->rect().contains(pixels))
        return false;
    m_pixels = image->copy(pixels);
    m_pixels.setDevicePixelRatio(1);
    m_area = area;
    m_scale = scale;
    return true;
}

void HeroBackdrop::drop()
{
    m_pixels = QImage();
    m_area = QRegion();
}

bool HeroBackdrop::draw(QPainter& painter, const QRegion& area) const
{
    if (!held())
        return false;
    double scale = 1;
    const std::optional<QPoint> origin = wholeDevicePixel(painter, m_area.boundingRect().topLeft(), &scale);
    if (!origin || scale != m_scale)
        return false;
    painter.save();
    painter.setClipRegion(area & m_area, Qt::IntersectClip);
    // The pixels as they were, whatever the device held there before.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    DeviceGrid::drawAt(painter, m_pixels, *origin);
    painter.restore();
    return true;
}
