/*
 * Keeps one drawing as an image and lays it down again while its key, size, phase and scale match.
 * Otherwise paint draws it anew into a transparent image, stores the new values, and places it at
 * a whole device pixel.
 */
#include "BrevixUI/SplitPreview/SpriteCache.h"

#include "BrevixUI/PreviewPictures/DeviceGrid.h"

#include <QPainter>

#include <cmath>

void SpriteCache::paint(QPainter& painter, const QRectF& bounds, const QString& key,
    const std::function<void(QPainter&)>& draw)
{
    m_reused = false;
    const std::optional<QTransform> mapping = DeviceGrid::plainMapping(painter);
    if (bounds.isEmpty() || !mapping) {
        draw(painter);
        return;
    }
    const QTransform& device = *mapping;
    const double scale = device.m11();
    const QRectF onDevice = device.mapRect(bounds);
    const QPointF origin(std::floor(onDevice.left()), std::floor(onDevice.top()));
    // The fraction that the floor cut off. Device bounds from 10.25 to 20.5 give origin 10, phase
    // 0.25 and a width of 21 - 10 = 11 pixels.
    const QPointF phase = onDevice.topLeft() - origin;
    const QSize pixels(int(std::ceil(onDevice.right()) - origin.x()), int(std::ceil(onDevice.bottom()) - origin.y()));
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 64LL * 1024 * 1024) {
        draw(painter);
        return;
    }
    if (m_image.size() == pixels && m_key == key && m_size == bounds.size() && m_phase == phase && m_scale == scale) {
        m_reused = true;
    } else {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter sprite(&m_image);
        sprite.setRenderHints(painter.renderHints());
        // Applied to a point in reverse order: the bounds' corner goes to zero, is scaled, then
        // moves by the phase.
        sprite.translate(phase);
        sprite.scale(scale, scale);
        sprite.translate(-bounds.topLeft());
        draw(sprite);
        sprite.end();
        m_key = key;
        m_size = bounds.size();
        m_phase = phase;
        m_scale = scale;
    }
    DeviceGrid::drawAt(painter, m_image, origin.toPoint());
}
