#include "BrevixUI/Signals/DockTileView.h"

#include "BrevixUI/AppModel/MainThread.h"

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
    const double share = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const double width = bar.width() * share;
    if (width <= bar.height())
        return std::nullopt;
    return QRectF(bar.left(), bar.top(), width, bar.height());
}

void DockTileView::paint(QPainter& painter, const QRectF& rect) const
{
    MainThread::require("DockTileView::paint");
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_icon.isNull())
        painter.drawImage(rect, m_icon);
    painter.translate(rect.topLeft());
    const auto capsule = [&painter](const QRectF& r, const QColor& colour) {
        QPainterPath path;
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        painter.fillPath(path, colour);
    };
    capsule(track(rect.size()), QColor::fromRgbF(0, 0, 0, 0.55f));
    if (const auto filled = fill(rect.size(), fraction))
        capsule(*filled, m_accent);
    painter.restore();
}

QImage DockTileView::render(int pixels) const
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, pixels, pixels));
    return image;
}
