#include "BrevixUI/PreviewPictures/DeviceGrid.h"

#include "DesignKit/Look/PaintBands.h"

#include <QPaintEngine>
#include <QPainter>

namespace DeviceGrid {

std::optional<QTransform> plainMapping(const QPainter& painter)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !(device.m11() > 0) || device.m11() != device.m22())
        return std::nullopt;
    return device;
}

namespace {

bool premultipliedWords(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
}

}

QImage* writableImage(QPainter& painter, QImage::Format format)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !premultipliedWords(format))
        return nullptr;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // A shared image would be copied on the first write, away from the pixels the engine paints.
    if (!premultipliedWords(image->format()) || !image->isDetached())
        return nullptr;
    return image;
}

void drawAt(QPainter& painter, const QImage& image, QPoint origin)
{
    // The world transform that, followed by the painter's own mapping to the device, moves by
    // whole device pixels only.
    painter.save();
    painter.setWorldTransform(
        QTransform::fromTranslate(origin.x(), origin.y()) * painter.deviceTransform().inverted() * painter.worldTransform());
    PaintBands::draw(painter, QRectF(QPointF(0, 0), image.deviceIndependentSize()), PaintBands::imageRows,
                     [&] { painter.drawImage(QPointF(0, 0), image); });
    painter.restore();
}

}
