#include "BrevixUI/CropStage/CropPhotoDrawer.h"

#include <QPainter>

#include <cmath>

namespace CropStage {

namespace {

// An opaque picture in a format without alpha: drawn over the mat it is then a plain copy.
QImage drawable(const QImage& picture)
{
    if (picture.isNull() || !picture.hasAlphaChannel())
        return picture;
    const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return premultiplied;
    }
    return premultiplied.convertToFormat(QImage::Format_RGB32);
}

// The fitted copy may stand in for a rectangle this much larger or smaller while a gesture moves.
constexpr double movingStretch = 2;

}

void PhotoDrawer::setPicture(const QImage& picture)
{
    m_picture = drawable(picture);
    m_fitted = QImage();
}

void PhotoDrawer::paint(QPainter& painter, const QRectF& turned, double angle, double devicePixelRatio,
                           bool moving)
{
    if (m_picture.isNull() || !(turned.width() > 0) || !(turned.height() > 0))
        return;
    const double dpr = devicePixelRatio > 0 ? devicePixelRatio : 1;
    const double deviceWidth = turned.width() * dpr;
    const double deviceHeight = turned.height() * dpr;
    if (!std::isfinite(deviceWidth) || !std::isfinite(deviceHeight))
        return;
    const QSize device(qMax(1, qRound(deviceWidth)), qMax(1, qRound(deviceHeight)));
    const bool shrinks = device.width() <= m_picture.width() && device.height() <= m_picture.height();

    // At rest a shrunk picture gets its copy at exactly the device size, made once per size.
    if (!moving && shrinks && m_fitted.size() != device) {
        m_fitted = m_picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_fitted.setDevicePixelRatio(dpr);
    }

    const QImage* source = &m_picture;
    if (!m_fitted.isNull() && shrinks) {
        const double stretch = deviceWidth / m_fitted.width();
        if (m_fitted.size() == device || (moving && stretch < movingStretch && stretch > 1 / movingStretch))
            source = &m_fitted;
    }

    painter.save();
    if (angle == 0 && source->size() == device) {
        // Pixel for pixel: placed on the device grid, a plain copy with nothing to smooth.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QPointF corner(std::round(turned.left() * dpr) / dpr, std::round(turned.top() * dpr) / dpr);
        painter.drawImage(QRectF(corner, QSizeF(device) / dpr), *source);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, !moving);
        painter.setRenderHint(QPainter::Antialiasing, !moving);
        painter.translate(turned.center());
        painter.rotate(angle);
        painter.drawImage(QRectF(-turned.width() / 2, -turned.height() / 2, turned.width(), turned.height()), *source);
    }
    painter.restore();
}

}
