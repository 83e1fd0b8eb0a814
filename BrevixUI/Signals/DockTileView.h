// The launcher tile while a batch runs: the application's icon with a progress bar across its
// lower part. The bar's track is a dark capsule; the fill, in the desktop's accent colour, shows
// only once it is wider than the bar is high, so it never shows a stub. Main thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

class DockTileView {
public:
    DockTileView(QImage icon, QColor accent);

    double fraction = 0; // the share of the batch that is done; clamped when drawn

    // Geometry in the painter's coordinates (y down) for a tile of `size`: the track sits 0.08 of
    // the width in from either side and 0.1 of the height above the bottom, 0.09 of the height tall.
    static QRectF track(const QSizeF& size);
    // The filled part, or none while it is no wider than the bar is high.
    static std::optional<QRectF> fill(const QSizeF& size, double fraction);

    void paint(QPainter& painter, const QRectF& rect) const;
    // The tile as a square image `pixels` wide.
    QImage render(int pixels) const;

private:
    // The icon with the track over it, and the fill over those.
    void paintTrack(QPainter& painter, const QRectF& rect) const;
    void paintFill(QPainter& painter, const QRectF& rect) const;

    QImage m_icon;
    mutable QImage m_track; // what render() starts each frame from
    QColor m_accent;
};
