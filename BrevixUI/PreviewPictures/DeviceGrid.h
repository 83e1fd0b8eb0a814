#pragma once
// Drawing an image one image pixel on one device pixel, past the painter's own scale: the
// cheapest way the painter has to lay down a picture, a plain copy or blend with no resampling.

#include <QImage>
#include <QPoint>
#include <QTransform>

#include <optional>

class QPainter;

namespace DeviceGrid {

// The painter's mapping to device pixels when it only scales (equally on both axes) and moves;
// none when it turns, shears or mirrors.
std::optional<QTransform> plainMapping(const QPainter& painter);

// The image the painter paints on, when its pixels can be written directly in place of
// drawing an image of `format` over them: a 32-bit image painted by the raster engine, source
// over at full opacity. None otherwise (then draw through the painter).
QImage* writableImage(QPainter& painter, QImage::Format format);

// Draws `image` with its top-left pixel on device pixel `origin`, each pixel on one device pixel.
void drawAt(QPainter& painter, const QImage& image, QPoint origin);

}
