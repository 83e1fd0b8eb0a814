#include "BrevixUI/PreviewPictures/ZoomedPicturePainter.h"

#include "support/PictureFixtures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Every pixel its own colour, so a misplaced or resized block shows.
QImage distinctPixels(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(20 + 25 * x % 230, 20 + 25 * y % 230, (x * 7 + y * 13) % 256));
    return image;
}

QImage canvas(QSizeF viewport, double displayScale)
{
    QImage device((viewport * displayScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    device.setDevicePixelRatio(displayScale);
    device.fill(Qt::transparent);
    return device;
}

PreviewZoom atScale(double s, QSizeF offset = {0, 0})
{
    PreviewZoom zoom;
    zoom.mode = PreviewZoom::Mode::scale(s);
    zoom.offset = offset;
    return zoom;
}

// Screenshots for a person to look at, when TESSARY_SCREENSHOT_DIR names a folder.
void keep(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("TESSARY_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        image.save(QDir(folder).filePath(name));
}

// Checks that device pixels from (left, top) on show each picture pixel as a block of `block`
// device pixels, for the picture pixels from (firstX, firstY) that fit into the canvas.
void expectBlocks(const QImage& device, const QImage& picture, QPoint corner, QPoint first, int block)
{
    int checked = 0;
    for (int y = first.y(); y < picture.height(); ++y)
        for (int x = first.x(); x < picture.width(); ++x)
            for (int dy = 0; dy < block; ++dy)
                for (int dx = 0; dx < block; ++dx) {
                    const QPoint at = corner + QPoint((x - first.x()) * block + dx, (y - first.y()) * block + dy);
                    if (!device.rect().contains(at))
                        continue;
                    ASSERT_EQ(device.pixel(at), picture.pixel(x, y)) << "pixel " << x << "," << y << " at " << at.x() << "," << at.y();
                    ++checked;
                }
    EXPECT_GT(checked, 0);
}

TEST(ZoomedPicturePainter, DrawsHardEdgedBlocksOfScaleDevicePixels)
{
    const QImage picture = distinctPixels(8, 6);
    const QSizeF viewport(100, 60);
    QImage device = canvas(viewport, 2);
    {
        QPainter painter(&device);
        ZoomedPicturePainter().paint(painter, picture, atScale(4), viewport, 2);
    }
    keep(device, QStringLiteral("zoomed-scale4-2x.png"));
    // 8 × 6 picture pixels of 4 device pixels each, centred in 200 × 120 device pixels.
    expectBlocks(device, picture, QPoint(84, 48), QPoint(0, 0), 4);
    EXPECT_EQ(device.pixel(83, 48), 0u);
    EXPECT_EQ(device.pixel(84 + 32, 48), 0u);
}

TEST(ZoomedPicturePainter, DrawsOnlyWhatLiesInsideTheViewportPastItsEdges)
{
    const QImage picture = distinctPixels(40, 30);
    const QSizeF viewport(50, 40);
    QImage device = canvas(viewport, 2);
    {
        QPainter painter(&device);
        painter.setClipRect(QRectF(QPointF(0, 0), viewport));
        // Scale 16 at 2x: 8 pt per picture pixel; the picture's centre moved 3 pt left and 1 pt up.
        ZoomedPicturePainter().paint(painter, picture, atScale(16, {-3, -1}), viewport, 2);
    }
    // The picture's corner lies at (25 − 3 − 160, 20 − 1 − 120) = (−138, −101) pt, device
    // (−276, −202): device (0, 0) falls in picture pixel (17, 12), whose block starts at (−4, −10).
    expectBlocks(device, picture, QPoint(-4, -10), QPoint(17, 12), 16);
}

TEST(ZoomedPicturePainter, LaysTranslucentBlocksOverWhatIsThereInsideTheClipOnly)
{
    QImage picture = distinctPixels(8, 6);
    const QRgb glass = qPremultiply(qRgba(200, 40, 90, 128));
    picture.setPixel(0, 0, glass);
    const QSizeF viewport(100, 60);
    QImage device = canvas(viewport, 2);
    device.fill(Qt::white);
    {
        QPainter painter(&device);
        painter.setClipRect(QRect(42, 24, 4, 30)); // the first column of blocks, device x 84..91
        ZoomedPicturePainter().paint(painter, picture, atScale(4), viewport, 2);
    }
    // The painter's own blend of the same pixel over white.
    QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::white);
    {
        QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
        one.setPixel(0, 0, glass);
        QPainter(&expected).drawImage(0, 0, one);
    }
    EXPECT_EQ(device.pixel(84, 48), expected.pixel(0, 0));
    EXPECT_EQ(device.pixel(87, 51), expected.pixel(0, 0));
    EXPECT_EQ(device.pixel(88, 48), picture.pixel(1, 0));
    EXPECT_EQ(device.pixel(84, 52), picture.pixel(0, 1));
    // Past the clip the picture is not drawn.
    EXPECT_EQ(device.pixel(92, 48), qRgb(255, 255, 255));
    EXPECT_EQ(device.pixel(83, 48), qRgb(255, 255, 255));
}

TEST(ZoomedPicturePainter, FitsThroughOneSmoothCopyPerPictureAndSize)
{
    const QImage picture = PictureFixtures::quadrants(300, 200);
    ZoomedPicturePainter painter;
    const QImage& copy = painter.fitCopy(picture, QSize(1800, 1200));
    EXPECT_EQ(copy.size(), QSize(1800, 1200));
    const qint64 made = copy.cacheKey();
    EXPECT_EQ(painter.fitCopy(picture, QSize(1800, 1200)).cacheKey(), made);
    EXPECT_NE(painter.fitCopy(picture, QSize(900, 600)).cacheKey(), made);
    EXPECT_EQ(painter.fitCopy(picture, QSize(300, 200)).cacheKey(), picture.cacheKey());

    const QSizeF viewport(1000, 600);
    QImage device = canvas(viewport, 2);
    {
        QPainter p(&device);
        painter.paint(p, picture, PreviewZoom(), viewport, 2);
    }
    keep(device, QStringLiteral("zoomed-fit-2x.png"));
    EXPECT_EQ(device.pixel(99, 600), 0u); // 900 × 600 pt from x 50 pt: device pixels 100 ... 1899
    EXPECT_NE(device.pixel(100, 600), 0u);
    EXPECT_NE(device.pixel(1899, 600), 0u);
    EXPECT_EQ(device.pixel(1900, 600), 0u);
    EXPECT_EQ(QColor(device.pixel(400, 300)).rgb(), PictureFixtures::quadrantColour(picture, 0).rgb());
}

}

TEST(ZoomedPicturePainter, BelowHalfSizeLooksTheSameBeforeAndAfterTheSmallerCopiesAreMade)
{
    const QImage picture = distinctPixels(1400, 1100);
    const QSizeF viewport(300, 200);
    ZoomedPicturePainter painter;
    const auto drawn = [&] {
        QImage device = canvas(viewport, 2);
        QPainter p(&device);
        painter.paint(p, picture, atScale(0.3, {40, -25}), viewport, 2);
        return device;
    };
    // The first draw asks for the copies and, as they take a while, draws from the picture.
    const QImage first = drawn();
    PictureLevels levels; // the same choice of copy for the same scale
    ASSERT_EQ(levels.levelFor(picture, 0.3).blocks, 2);
    ASSERT_TRUE(painter.waitForSmallerCopies(picture));
    const QImage later = drawn();
    EXPECT_EQ(first, later);
    // The picture, 210 × 165 pt, stands at (85, -7.5) pt. Device pixel (301, 201), centred on
    // (150.75, 100.75) pt, lies on picture pixel (438, 721), and shows the one its block keeps.
    EXPECT_EQ(later.pixel(301, 201), picture.pixel(PictureLevels::kept(438, 1400, 2), PictureLevels::kept(721, 1100, 2)));
    EXPECT_EQ(PictureLevels::kept(438, 1400, 2), 439);
}
