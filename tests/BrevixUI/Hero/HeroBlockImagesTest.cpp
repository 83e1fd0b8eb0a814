// The big numbers copied from images drawn once: the same pixels as drawn directly, wherever the
// figure lies within a device pixel, at one and two pixels a point; made again only for a new figure.
#include "BrevixUI/Hero/HeroBlockImages.h"
#include "BrevixUI/Hero/HeroBlockPaint.h"
#include "BrevixUI/Look/BrevixTokens.h"
#include "DesignKit/Look/Opacity.h"

#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

HeroBlock::Run bigRun(const QString& text, QPointF baseline, QColor ink = Qt::white, double opacity = 1)
{
    HeroBlock::Run run;
    run.text = text;
    run.font = HeroBlock::Font{72, Tokens::FontWeight::semibold, true, BrevixTokens::Hero::tracking, false};
    run.ink = ink;
    run.opacity = opacity;
    run.baseline = baseline;
    return run;
}

// A backdrop that differs from pixel to pixel, so that any other blend of an edge shows.
QImage backdrop(double ratio)
{
    QImage image(int(420 * ratio), int(130 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter p(&image);
    QLinearGradient g(0, 0, 420, 130);
    g.setColorAt(0, QColor(20, 90, 160));
    g.setColorAt(1, QColor(220, 120, 40));
    p.fillRect(QRectF(0, 0, 420, 130), g);
    return image;
}

// The runs painted on the backdrop as the block paints them, with or without the images.
QImage painted(const QList<HeroBlock::Run>& runs, double ratio, HeroBlockImages* images, double opacity = 1,
               double textScalePercent = 100)
{
    QImage image = backdrop(ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const HeroBlock::Run& run : runs)
        HeroBlockPaint::run(p, run, textScalePercent, opacity, images);
    return image;
}

int largestDifference(const QImage& a, const QImage& b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

}

TEST(HeroBlockImages, ABigNumberCopiedFromItsImageHasTheDirectDrawsPixels)
{
    struct Case
    {
        double ratio;
        QList<HeroBlock::Run> runs;
    };
    const QColor dim = Opacity::white(0.72);
    const QList<Case> cases = {
        {1, {bigRun(QStringLiteral("34%"), {10, 90})}},
        {2, {bigRun(QStringLiteral("34%"), {10, 90})}},
        // Fractions of a device pixel, at one and at two pixels a point.
        {1, {bigRun(QStringLiteral("−77%"), {12.37, 95.5})}},
        {2, {bigRun(QStringLiteral("−77%"), {12.37, 95.5})}},
        {2, {bigRun(QStringLiteral("1,024"), {3.1, 88.26}, dim, 0.6)}},
        // The same figure twice, on the same fraction of a pixel: the second is a copy.
        {2, {bigRun(QStringLiteral("12"), {8.25, 80}), bigRun(QStringLiteral("12"), {208.25, 110})}},
    };
    for (const Case& c : cases) {
        HeroBlockImages images;
        const QImage direct = painted(c.runs, c.ratio, nullptr);
        EXPECT_EQ(painted(c.runs, c.ratio, &images), direct) << c.runs.first().text.toStdString() << " at " << c.ratio;
        EXPECT_EQ(images.madeImages(), 1) << c.runs.first().text.toStdString();
        // Painted again (the next frame): the same, from the held image.
        EXPECT_EQ(painted(c.runs, c.ratio, &images), direct);
        EXPECT_EQ(images.madeImages(), 1);
    }
}

TEST(HeroBlockImages, ANewFigureOrInkIsDrawnAnewAndAFadingOneStaysCloseToTheDirectDraw)
{
    HeroBlockImages images;
    painted({bigRun(QStringLiteral("40%"), {10, 90})}, 2, &images);
    const QList<HeroBlock::Run> next = {bigRun(QStringLiteral("41%"), {10, 90})};
    EXPECT_EQ(painted(next, 2, &images), painted(next, 2, nullptr));
    EXPECT_EQ(images.madeImages(), 2);
    const QList<HeroBlock::Run> dimmed = {bigRun(QStringLiteral("41%"), {10, 90}, Qt::white, 0.5)};
    EXPECT_EQ(painted(dimmed, 2, &images), painted(dimmed, 2, nullptr));
    EXPECT_EQ(images.madeImages(), 3);

    // Easing in, the held image is laid on faded: within a step of rounding.
    const QImage fading = painted(next, 2, &images, 0.4);
    EXPECT_EQ(images.madeImages(), 3);
    EXPECT_LE(largestDifference(fading, painted(next, 2, nullptr, 0.4)), 2);
    EXPECT_NE(fading, painted(next, 2, nullptr));
}

// One holder draws runs of more faces and text sizes than it keeps made, one after another and
// round again: each in its own face and size, as drawn directly.
TEST(HeroBlockImages, EachRunIsDrawnInItsOwnFaceAndTextSizeWhateverWasDrawnBefore)
{
    struct Look
    {
        double size;
        Tokens::FontWeight weight;
        double percent;
    };
    std::vector<Look> looks;
    for (const double size : {36.0, 44.0, 52.0})
        for (const Tokens::FontWeight weight : {Tokens::FontWeight::regular, Tokens::FontWeight::semibold})
            for (const double percent : {100.0, 130.0})
                looks.push_back({size, weight, percent});
    HeroBlockImages images;
    for (int round = 0; round < 2; ++round) {
        for (const Look& look : looks) {
            HeroBlock::Run run = bigRun(QStringLiteral("34%"), {10, 100});
            run.font = HeroBlock::Font{look.size, look.weight, true, 0, true};
            SCOPED_TRACE(testing::Message() << look.size << " px, weight " << int(look.weight) << ", " << look.percent
                                            << " %, round " << round);
            const QImage direct = painted({run}, 2, nullptr, 1, look.percent);
            EXPECT_EQ(painted({run}, 2, &images, 1, look.percent), direct);
        }
    }
}

TEST(HeroBlockImages, TextTheToolkitKeepsGlyphsForOrATurnedPainterIsLeftToTheDirectDraw)
{
    HeroBlockImages images;
    QImage image = backdrop(1);
    QPainter p(&image);
    HeroBlock::Run small = bigRun(QStringLiteral("34%"), {10, 90});
    small.font.size = 28;
    EXPECT_FALSE(images.drawRun(p, small, 100, 1));
    EXPECT_TRUE(images.drawRun(p, bigRun(QStringLiteral("34%"), {10, 90}), 100, 1));
    p.rotate(3);
    EXPECT_FALSE(images.drawRun(p, bigRun(QStringLiteral("34%"), {10, 90}), 100, 1));
    EXPECT_EQ(images.madeImages(), 1);
}

TEST(HeroBlockImages, SmallTextFadingInOrOutIsCopiedCloseToTheDirectDrawAndDrawnWholeAsTheToolkitDrawsIt)
{
    HeroBlock::Run line = bigRun(QStringLiteral("26.85 MB saved · compressing photo-00067.jpg"), {10.3, 90.6});
    line.font = HeroBlock::Font{15};
    for (const double ratio : {1.0, 2.0}) {
        HeroBlockImages images;
        EXPECT_EQ(painted({line}, ratio, &images), painted({line}, ratio, nullptr)) << ratio;
        EXPECT_EQ(images.madeImages(), 0);
        for (const double opacity : {0.15, 0.5, 0.9}) {
            const QImage fading = painted({line}, ratio, &images, opacity);
            EXPECT_LE(largestDifference(fading, painted({line}, ratio, nullptr, opacity)), 2) << ratio << " " << opacity;
        }
        EXPECT_EQ(images.madeImages(), 1) << "one image for every frame of the fade";
    }
}
