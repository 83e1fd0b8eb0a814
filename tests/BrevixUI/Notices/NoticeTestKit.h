// Shared by the notices' tests: a view drawn at 2x in a scheme, and the colour at a point.
#pragma once

#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Theme/Theme.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace NoticeTestKit {

// The widget at its current size, drawn at 2x over `under` in `scheme` with the application's palette.
inline QImage drawn(QWidget& view, ColorScheme scheme, QColor under = Qt::transparent)
{
    DesignEnvironment::setDesignKitTheme(&view, Snapshotter::proofTheme());
    DesignEnvironment::setColorScheme(&view, scheme);
    QImage picture(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    picture.fill(under);
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

// The colour at a point given in points.
inline QColor at(const QImage& picture, QPointF point)
{
    return picture.pixelColor(int(point.x() * 2), int(point.y() * 2));
}

}
