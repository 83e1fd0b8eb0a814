// The divider's line and handle laid down from a cached image land where drawing them directly
// would, on whole and fractional screen scales and at fractional positions, and the image is made
// once for as long as nothing about the drawing changes.

#include "BrevixUI/SplitPreview/SplitPreviewPaint.h"
#include "BrevixUI/SplitPreview/SpriteCache.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Neighbouring pixels differ by 2 in red across and 3 in blue down, so a translucent drawing that
// lands one pixel off, or covers other pixels, changes the blended colours. The scale multiplies
// the pixel count: 1.5 gives 180 by 135 pixels for the same 120 by 90 points.
QImage backdrop(double scale)
{
    QImage image(QSize(120, 90) * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2 % 256, 90, y * 3 % 256));
    }
    // With the ratio set, a painter on this image works in points, so the same coordinates serve
    // each scale.
    image.setDevicePixelRatio(scale);
    return image;
}

// Takes the worst single channel, not a sum, and ignores alpha. The loops follow the size of a, so
// b must be at least as large.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

}

TEST(SpriteCache, MatchesDrawingDirectlyAndIsMadeOnce)
{
    struct Case
    {
        const char* name;
        double scale;
        QTransform world;
        QRectF area;
        std::function<void(QPainter&)> draw;
        // Whether the second of two equal paints is expected to reuse the kept image.
        bool cached;
    };
    const QRectF line(40.5, 0, 2, 80);
    const QRectF circle(30.25, 20.5, 40, 40);
    // The line's left edge, 40.5, falls on whole pixel 81 at 2x but between pixels at 1x. The
    // moved circle starts at (30.25 + 3.5) * 1.5 = 50.625 pixels across, so its phase is
    // fractional too.
    const QList<Case> cases{
        {"line at 2x", 2, {}, SplitPreviewPaint::dividerLineArea(line),
            [&](QPainter& p) { SplitPreviewPaint::paintDividerLine(p, line); }, true},
        {"line at 1x on a half point", 1, {}, SplitPreviewPaint::dividerLineArea(line),
            [&](QPainter& p) { SplitPreviewPaint::paintDividerLine(p, line); }, true},
        {"held handle at 1.5x, moved", 1.5, QTransform::fromTranslate(3.5, -2), SplitPreviewPaint::handleArea(circle, 1.15),
            [&](QPainter& p) { SplitPreviewPaint::paintHandle(p, circle, 1.15, 16); }, true},
        {"handle turned: drawn directly", 2, QTransform().rotate(10), SplitPreviewPaint::handleArea(circle, 1),
            [&](QPainter& p) { SplitPreviewPaint::paintHandle(p, circle, 1, 16); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage direct = backdrop(c.scale);
        {
            QPainter painter(&direct);
            painter.setWorldTransform(c.world);
            c.draw(painter);
        }
        SpriteCache cache;
        QImage first = backdrop(c.scale);
        QImage again = backdrop(c.scale);
        // One cache serves two fresh backdrops: the first pass has to make the image, the second
        // may reuse it.
        for (QImage* image : {&first, &again}) {
            QPainter painter(image);
            painter.setWorldTransform(c.world);
            cache.paint(painter, c.area, QStringLiteral("k"), c.draw);
        }
        // Reports on the latest paint, so it has to be read after the second pass.
        EXPECT_EQ(cache.reused(), c.cached);
        // A difference of 2 per channel leaves room for rounding when translucent pixels are
        // blended through an intermediate image.
        EXPECT_LE(largestDifference(direct, first), 2);
        EXPECT_EQ(first, again);
        // Without this, a draw function that painted nothing would satisfy the comparisons above.
        EXPECT_NE(direct, backdrop(c.scale)); // something was drawn
    }
}

TEST(SpriteCache, AnotherKeySizeOrPhaseMakesTheImageAgain)
{
    // The cache is shared by the calls below, so each expectation depends on the call before it
    // and their order matters.
    SpriteCache cache;
    int made = 0;
    const auto paint = [&](const QRectF& area, const QString& key) {
        QImage image = backdrop(2);
        QPainter painter(&image);
        cache.paint(painter, area, key, [&](QPainter& p) {
            // Counts calls of the draw function, which shows that a reused image really skips
            // drawing.
            ++made;
            p.fillRect(area, QColor(0, 0, 0, 80));
        });
        return cache.reused();
    };
    EXPECT_FALSE(paint(QRectF(10, 10, 20, 30), "a"));
    // At 2x the corner goes from pixel (20, 20) to (30, 24).
    EXPECT_TRUE(paint(QRectF(15, 12, 20, 30), "a"));   // moved by whole device pixels
    // 15.25 * 2 = 30.5, half a pixel off the kept image's position.
    EXPECT_FALSE(paint(QRectF(15.25, 12, 20, 30), "a")); // another phase
    // Only the height changes here, and only the key on the next call.
    EXPECT_FALSE(paint(QRectF(15.25, 12, 20, 31), "a"));
    EXPECT_FALSE(paint(QRectF(15.25, 12, 20, 31), "b"));
    EXPECT_EQ(made, 4);
}
