/*
 * Paints an icon with a progress bar over it, in two layers: paintTrack draws the icon and the
 * empty bar, paintFill the part that is done. paint puts both on the caller's painter, while
 * render keeps the first layer in m_track and adds the fill to a copy. Both layers take their
 * geometry from track, so the fill lies exactly on the bar.
 */
#include "BrevixUI/Signals/DockTileView.h"

#include "BrevixUI/AppModel/MainThread.h"
#include "DesignKit/Look/PaintBands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

DockTileView::DockTileView(QImage icon, QColor accent)
    : m_icon(std::move(icon))
    , m_accent(accent)
{
    MainThread::require("DockTileView");
}

// For a tile of 100 by 100 the inset is 8, the bar 9 high and the gap below it 10, which gives a
// track at (8, 81), 84 wide and 9 high.
QRectF DockTileView::track(const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    const double inset = 0.08 * w;
    const double bar = 0.09 * h;
    const double bottom = 0.1 * h;
    return QRectF(inset, h - bottom - bar, w - 2 * inset, bar);
}

std::optional<QRectF> DockTileView::fill(const QSizeF& size, double fraction)
{
    const QRectF bar = track(size);
    // std::clamp lets NaN through, and a NaN width would pass the test below, so NaN is made 0
    // first.
    const double share = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const double width = bar.width() * share;
    // On a tile of 100 by 100 a share of 0.10 is 8.4 wide and gives none; 0.11 is 9.24, wider than
    // the bar's 9, and is drawn.
    if (width <= bar.height())
        return std::nullopt;
    return QRectF(bar.left(), bar.top(), width, bar.height());
}

void DockTileView::paint(QPainter& painter, const QRectF& rect) const
{
    MainThread::require("DockTileView::paint");
    paintTrack(painter, rect);
    paintFill(painter, rect);
}

namespace {

void capsule(QPainter& painter, const QRectF& r, const QColor& colour)
{
    QPainterPath path;
    path.addRoundedRect(r, r.height() / 2, r.height() / 2);
    PaintBands::draw(painter, r, PaintBands::shapeRows, [&] { painter.fillPath(path, colour); });
}

}

void DockTileView::paintTrack(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_icon.isNull())
        PaintBands::draw(painter, rect, PaintBands::imageRows, [&] { painter.drawImage(rect, m_icon); });
    // The icon is drawn in the caller's coordinates, but track measures from the tile's own
    // corner, so the origin moves only after the icon.
    painter.translate(rect.topLeft());
    capsule(painter, track(rect.size()), QColor::fromRgbF(0, 0, 0, 0.55f));
    painter.restore();
}

void DockTileView::paintFill(QPainter& painter, const QRectF& rect) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(rect.topLeft());
    if (const auto filled = fill(rect.size(), fraction))
        capsule(painter, *filled, m_accent);
    painter.restore();
}

QImage DockTileView::render(int pixels) const
{
    MainThread::require("DockTileView::render"); // the icon and track it keeps are not shared
    // The icon and the track are the same on every frame of a batch: drawn once a size, and each
    // frame starts from a copy of them.
    if (m_track.width() != pixels || m_track.height() != pixels) {
        // A new QImage holds undefined pixels, so it is cleared before an icon that may be partly
        // transparent goes on. The painter ends with this block, before m_track is copied.
        m_track = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        m_track.fill(Qt::transparent);
        QPainter painter(&m_track);
        paintTrack(painter, QRectF(0, 0, pixels, pixels));
    }
    // The fill goes only on the copy; painted into m_track it would stay there, and a smaller
    // fraction could not be shown later.
    QImage image = m_track.copy();
    QPainter painter(&image);
    paintFill(painter, QRectF(0, 0, pixels, pixels));
    return image;
}
