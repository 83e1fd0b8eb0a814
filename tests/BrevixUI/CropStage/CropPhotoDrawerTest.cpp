// The crop stage's picture drawn from its copy at device size: where it lands, when the copy is
// made again, and that a new picture or a see-through one is never drawn from a stale copy.

#include "BrevixUI/CropStage/CropPhotoDrawer.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Left half red, right half blue, `width` × 500.
QImage halves(int width, QColor left = Qt::red, QColor right = Qt::blue)
{
    QImage image(width, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, width / 2, 500), left);
    painter.fillRect(QRect(width / 2, 0, width - width / 2, 500), right);
    return image;
}

// A 2x canvas of 200 × 100 points on a grey mat.
QImage canvas()
{
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(128, 128, 128));
    return image;
}

void draw(CropStage::PhotoDrawer& drawer, QImage& target, const QRectF& turned, double angle, bool moving)
{
    QPainter painter(&target);
    drawer.paint(painter, turned, angle, 2, moving);
}

}

TEST(CropPhotoDrawer, AtRestDrawsACopyAtDeviceSizeWhereTheRectangleSays)
{
    CropStage::PhotoDrawer drawer;
    drawer.setPicture(halves(1000));
    QImage target = canvas();
    draw(drawer, target, QRectF(20.2, 10, 100, 50), 0, false);
    EXPECT_EQ(drawer.fitted().size(), QSize(200, 100));
    // Red from x = 20.2 pt (device 40), blue from 70.2 pt, the mat outside.
    EXPECT_EQ(target.pixelColor(38, 40), QColor(128, 128, 128));
    EXPECT_EQ(target.pixelColor(41, 40), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(138, 40), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(142, 40), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(239, 40), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(241, 40), QColor(128, 128, 128));
    EXPECT_EQ(target.pixelColor(100, 121), QColor(128, 128, 128));
}

TEST(CropPhotoDrawer, MovingKeepsTheCopyAndTheRestMakesItAgain)
{
    CropStage::PhotoDrawer drawer;
    drawer.setPicture(halves(1000));
    QImage target = canvas();
    draw(drawer, target, QRectF(0, 0, 100, 50), 0, false);
    const qint64 made = drawer.fitted().cacheKey();
    // A pinch step and a turn step draw from the copy they have, in the new place.
    draw(drawer, target, QRectF(0, 0, 110, 55), 0, true);
    draw(drawer, target, QRectF(0, 0, 110, 55), 3, true);
    EXPECT_EQ(drawer.fitted().cacheKey(), made);
    EXPECT_EQ(target.pixelColor(200, 20), QColor(Qt::blue)); // 100 pt: blue only in the wider picture
    draw(drawer, target, QRectF(0, 0, 110, 55), 0, false);
    EXPECT_EQ(drawer.fitted().size(), QSize(220, 110));
    // Larger than the display copy: no copy is made, the picture itself is drawn.
    draw(drawer, target, QRectF(0, 0, 1000, 500), 0, false);
    EXPECT_EQ(target.pixelColor(10, 10), QColor(Qt::red));
}

TEST(CropPhotoDrawer, ANewPictureIsNeverDrawnFromTheOldCopy)
{
    CropStage::PhotoDrawer drawer;
    drawer.setPicture(halves(1000));
    QImage target = canvas();
    draw(drawer, target, QRectF(0, 0, 100, 50), 0, false);
    drawer.setPicture(halves(1000, Qt::green, Qt::yellow));
    draw(drawer, target, QRectF(0, 0, 100, 50), 0, true);
    EXPECT_EQ(target.pixelColor(20, 20), QColor(Qt::green));
    drawer.setPicture(QImage());
    EXPECT_TRUE(drawer.isNull());
    target.fill(Qt::black);
    draw(drawer, target, QRectF(0, 0, 100, 50), 0, false);
    EXPECT_EQ(target.pixelColor(20, 20), QColor(Qt::black));
}

TEST(CropPhotoDrawer, ASeeThroughPictureShowsTheMat)
{
    CropStage::PhotoDrawer drawer;
    drawer.setPicture(halves(1000, Qt::transparent, Qt::blue));
    QImage target = canvas();
    draw(drawer, target, QRectF(0, 0, 100, 50), 0, false);
    EXPECT_EQ(target.pixelColor(20, 20), QColor(128, 128, 128));
    EXPECT_EQ(target.pixelColor(180, 20), QColor(Qt::blue));
}

TEST(CropPhotoDrawer, EmptyOrUnboundedRectanglesDrawNothing)
{
    CropStage::PhotoDrawer drawer;
    drawer.setPicture(halves(1000));
    QImage target = canvas();
    for (const QRectF& rect : {QRectF(0, 0, 0, 50), QRectF(0, 0, -10, 50), QRectF(0, 0, qInf(), 50),
                               QRectF(0, 0, std::nan(""), 50)})
        draw(drawer, target, rect, 0, false);
    EXPECT_EQ(target.pixelColor(20, 20), QColor(128, 128, 128));
    EXPECT_TRUE(drawer.fitted().isNull());
}
