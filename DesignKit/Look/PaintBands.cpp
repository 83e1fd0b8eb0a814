/*
 * Runs the same drawing callback once per horizontal strip of device rows, each time under a
 * narrower clip, so the callback must draw the same thing on each run.
 */
#include "DesignKit/Look/PaintBands.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace PaintBands {

void draw(QPainter& painter, const QRectF& area, int rows, const std::function<void()>& draw)
{
    const QTransform toDevice = painter.combinedTransform();
    const QRect device = toDevice.mapRect(area).toAlignedRect();
    if (toDevice.type() > QTransform::TxScale || rows <= 0 || device.height() <= rows) {
        draw();
        return;
    }
    // Where the painter already clips: bands beyond it would draw nothing.
    QRect within = device;
    if (painter.hasClipping())
        within &= toDevice.mapRect(painter.clipBoundingRect()).toAlignedRect();
    if (within.isEmpty())
        return;
    const QTransform fromDevice = toDevice.inverted();
    for (int top = within.top(); top <= within.bottom(); top += rows) {
        // bottom() is the last row itself, hence the + 1. Rows 0 to 49 in bands of 24 start at 0,
        // 24 and 48, with heights 24, 24 and 2.
        const int height = std::min(rows, within.bottom() + 1 - top);
        painter.save();
        painter.setClipRect(fromDevice.mapRect(QRectF(device.left(), top, device.width(), height)), Qt::IntersectClip);
        draw();
        painter.restore();
    }
}

} // namespace PaintBands
