#include "BrevixUI/PreviewPictures/DeviceGrid.h"

#include <QPainter>

namespace DeviceGrid {

std::optional<QTransform> plainMapping(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !(device.m11() > 0) || device.m11() != device.m22())
        return std::nullopt;
    return device;
}

void drawAt(QPainter& painter, const QImage& image, QPoint origin)
{
    // The world transform that, followed by the painter's own mapping to the device, moves by
    // whole device pixels only.
    painter.save();
    painter.setWorldTransform(
        QTransform::fromTranslate(origin.x(), origin.y()) * painter.deviceTransform().inverted() * painter.worldTransform());
    painter.drawImage(QPointF(0, 0), image);
    painter.restore();
}

}
