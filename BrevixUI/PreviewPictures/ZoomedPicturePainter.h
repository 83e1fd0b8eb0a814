#pragma once
// Draws a picture by its ZoomedPicturePlan. Fitted, it draws a smooth copy made with our
// high-quality resampler at exactly the device pixels it covers, once per picture and size, so a
// repaint is a plain copy. At a scale it draws each image pixel as a hard-edged block, from the
// part of the picture inside the painter's visible area only, with its corner on a device pixel so
// every block has the same size; below half size it shows the pixels a smaller copy keeps
// (PictureLevels), read from that copy once it is made.

#include "BrevixUI/PreviewPictures/PictureLevels.h"
#include "BrevixUI/PreviewPictures/ZoomedPicturePlan.h"

#include <QImage>
#include <QPainter>

#include <vector>

class ZoomedPicturePainter
{
public:
    // The picture drawn into the painter's viewport, whose top-left corner is the painter's
    // origin; `displayScale` is the device's pixels per point.
    void paint(QPainter& painter, const QImage& image, const PreviewZoom& zoom, QSizeF viewport, double displayScale,
        std::optional<QSizeF> geometry = std::nullopt);

    // The smooth copy for a picture at a device size (the picture itself at its own size); kept
    // until another picture or size is asked for.
    const QImage& fitCopy(const QImage& image, QSize deviceSize);

    // Waits for the smaller copies of `image` being made; whether there are any.
    bool waitForSmallerCopies(const QImage& image) { return m_levels.waitForCopies(image); }

private:
    void paintBlocks(QPainter& painter, const QImage& image, const QRectF& rect, double displayScale);
    void paintSampled(QPainter& painter, const PictureLevels::Level& from, QSize picture, const QRectF& rect,
        const QRectF& visible, const QTransform& device);
    void paintInto(QImage& target, const QPainter& painter, const QImage& level, const QRect& sampled,
        const QTransform& device);

    QImage m_fitCopy;
    qint64 m_fitSource = 0;
    PictureLevels m_levels;
    // The picture pixel under each device pixel of the last frame drawn, by column and by row.
    std::vector<int> m_columns;
    std::vector<int> m_rows;
    // One row of picture pixels on its way to the device.
    std::vector<quint32> m_line;
};
