/*
 * Checks the halved copies that stand in for a large picture when it is drawn small. Halving keeps
 * one pixel of a block as it is instead of averaging, so a picture whose pixels carry their own
 * position shows which one was kept. levelFor() picks the picture or a copy for a scale;
 * waitForCopies() has to follow a first request at a small scale before the copies can be counted
 * on.
 */
#include "BrevixUI/PreviewPictures/PictureLevels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every pixel tells where it came from.
QImage numbered(int width, int height, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(width, height, format);
    // Red and green hold the low parts of x and y, blue the high ones: (2399, 5) gives red 95,
    // green 5 and blue 9 × 16 + 0 = 144. No two pixels are alike while both sides stay within
    // 4096.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

}

TEST(PictureLevels, EachHalvingKeepsTheLowerRightPixelOfEveryBlock)
{
    const QImage picture = numbered(7, 5);
    const QList<QImage> levels = PictureLevels::halvings(picture, 0);
    ASSERT_EQ(levels.size(), 3); // 4 × 3, 2 × 2, 1 × 1
    ASSERT_EQ(levels[0].size(), QSize(4, 3));
    // The odd last column and row stand for themselves.
    const int xs[] = {1, 3, 5, 6};
    const int ys[] = {1, 3, 4};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(levels[0].pixel(x, y), picture.pixel(xs[x], ys[y])) << x << "," << y;
    ASSERT_EQ(levels[1].size(), QSize(2, 2));
    EXPECT_EQ(levels[1].pixel(1, 1), picture.pixel(6, 4));
    EXPECT_EQ(levels[1].pixel(0, 0), picture.pixel(3, 3));
    // What a picture shows before its copies are made is what they hold.
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                // Blocks are 2, 4 and 8 pixels wide. For x = 4 and step 4 the block is 4 to 7, but
                // the picture ends at 6, so 6 is kept.
                const int step = 2 << k;
                ASSERT_EQ(levels[k].pixel(x / step, y / step),
                    picture.pixel(PictureLevels::kept(x, 7, step), PictureLevels::kept(y, 5, step)))
                    << k << ": " << x << "," << y;
            }
}

TEST(PictureLevels, DrawsFromTheSmallestCopyWithAPixelForEveryDevicePixel)
{
    const QImage picture = numbered(2400, 1200);
    PictureLevels levels;
    // At half size and above the picture itself, and no copies are made for it.
    EXPECT_EQ(levels.levelFor(picture, 0.6).image, &picture);
    EXPECT_FALSE(levels.waitForCopies(picture));
    levels.levelFor(picture, 0.3);
    ASSERT_TRUE(levels.waitForCopies(picture));
    struct Case
    {
        double devicePerPixel;
        int step;
        QSize size;
    };
    // At 0.3 the 2400 columns cover 720 device pixels: the 1200 copy has enough, a 600 one would
    // not. At 0.25 they cover exactly 600. At 0.01 the 600 copy is still used, as it is the
    // smallest there is.
    for (const Case c : {Case{0.6, 1, {2400, 1200}}, Case{0.5, 2, {1200, 600}}, Case{0.3, 2, {1200, 600}},
             Case{0.25, 4, {600, 300}}, Case{0.01, 4, {600, 300}}}) {
        SCOPED_TRACE(c.devicePerPixel);
        const PictureLevels::Level level = levels.levelFor(picture, c.devicePerPixel);
        EXPECT_EQ(level.step, c.step);
        EXPECT_EQ(level.blocks, c.step);
        EXPECT_EQ(level.image->size(), c.size);
        EXPECT_EQ(level.image->pixel(level.pixelFor(2399, 2400), level.pixelFor(5, 1200)),
            picture.pixel(PictureLevels::kept(2399, 2400, c.step), PictureLevels::kept(5, 1200, c.step)));
    }
    // Another picture starts afresh.
    const QImage other = numbered(2400, 1200);
    levels.levelFor(other, 0.25);
    EXPECT_TRUE(levels.waitForCopies(other));
    EXPECT_EQ(levels.levelFor(other, 0.25).step, 4);
}

TEST(PictureLevels, SmallOrUnusualPicturesAreDrawnThemselves)
{
    PictureLevels levels;
    for (const QImage& picture : {numbered(500, 4000), numbered(2400, 1200, QImage::Format_RGBA64), QImage()}) {
        EXPECT_EQ(levels.levelFor(picture, 0.1).step, 1);
        EXPECT_FALSE(levels.waitForCopies(picture));
    }
    const QImage picture = numbered(2400, 1200);
    for (const double odd : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(levels.levelFor(picture, odd).step, 1);
}
