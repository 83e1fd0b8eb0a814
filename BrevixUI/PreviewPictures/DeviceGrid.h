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

// Draws `image` with its top-left pixel on device pixel `origin`, each pixel on one device pixel.
void drawAt(QPainter& painter, const QImage& image, QPoint origin);

}
