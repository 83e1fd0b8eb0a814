#pragma once
// A small translucent drawing (the divider's line with its shadows, its handle) kept as a ready
// image at the screen's pixels. Laid down in one pass it costs a plain blend; drawn afresh, each
// of its translucent layers is blended again over the picture's whole height, and that alone
// took most of a step's time on a 2x screen.
//
// The image is drawn at the device pixel phase it will be laid at, so the result matches drawing
// directly up to rounding. Painters that rotate or shear draw directly.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>

class QPainter;

class SpriteCache
{
public:
    // Paints what `draw` paints within `bounds` (the painter's own coordinates), from the cached
    // image while `key` (whatever else shapes the drawing), the bounds' size, their phase on the
    // device pixel grid and the painter's scale stay the same.
    void paint(QPainter& painter, const QRectF& bounds, const QString& key, const std::function<void(QPainter&)>& draw);

    // Whether the last paint drew from an image made earlier.
    bool reused() const { return m_reused; }

private:
    QImage m_image;
    QString m_key;
    QSizeF m_size;
    QPointF m_phase;
    double m_scale = 0;
    bool m_reused = false;
};
