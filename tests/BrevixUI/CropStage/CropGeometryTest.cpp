// The frame, picture and resize arithmetic on the stage's own numbers.

#include "BrevixUI/CropStage/CropGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace CropStage;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

void expectRect(const QRectF& got, double x, double y, double w, double h)
{
    EXPECT_NEAR(got.x(), x, 1e-3);
    EXPECT_NEAR(got.y(), y, 1e-3);
    EXPECT_NEAR(got.width(), w, 1e-3);
    EXPECT_NEAR(got.height(), h, 1e-3);
}

}

TEST(CropGeometry, PortraitBoxOnTheStandardStageAndItsPicture)
{
    expectRect(frameArea({900, 620}), 32, 56, 836, 476);
    const QRectF frame = frameRect(1080, 1350, false, 4000, 3000, 900, 620, 1, 1);
    expectRect(frame, 259.6, 56, 380.8, 476);
    expectRect(pictureRect(CropChoice::centred(), 1080, 1350, 4000, 3000, frame), 132.667, 56, 634.667, 476);
    // Level: the whole picture is drawn where the straightened one is.
    expectRect(turnedPictureRect(frame, 0), 259.6, 56, 380.8, 476);
}

TEST(CropGeometry, TheFootKeepsTheCropBarsRoomOrMoreWhenSomethingTallerLiesThere)
{
    expectRect(frameArea({900, 620}, 0), 32, 56, 836, 476);   // never less than the bar's 88
    expectRect(frameArea({900, 620}, 150), 32, 56, 836, 414); // a taller line laid over the foot
    // The frame follows its area: a tall box now ends 150 above the foot.
    const QRectF frame = frameRect(1080, 1350, false, 4000, 3000, 900, 620, 1, 1, 150);
    EXPECT_NEAR(frame.bottom(), 620 - 150, 1e-6);
}

TEST(CropGeometry, DegenerateFrames)
{
    struct Case
    {
        const char* name;
        int boxW, boxH;
        bool fit;
        double picW, picH, stageW, stageH, fill, kept;
        QRectF expected;
    };
    const QRectF full(259.6, 56, 380.8, 476);
    const auto scaled = [&](double f) {
        return QRectF(450 - 190.4 * f, 294 - 238 * f, 380.8 * f, 476 * f);
    };
    const Case cases[] = {
        {"narrow stage", 1080, 1350, false, 4000, 3000, 60, 500, 1, 1, QRectF()},
        {"low stage", 1080, 1350, false, 4000, 3000, 500, 140, 1, 1, QRectF()},
        {"fill below the least", 1080, 1350, false, 4000, 3000, 900, 620, 0.1, 1, scaled(0.15)},
        {"fill not a number", 1080, 1350, false, 4000, 3000, 900, 620, notANumber, 1, scaled(0.15)},
        {"fill above 1", 1080, 1350, false, 4000, 3000, 900, 620, 1.4, 1, full},
        {"kept above 1", 1080, 1350, false, 4000, 3000, 900, 620, 1, 1.2, full},
        {"kept not a number", 1080, 1350, false, 4000, 3000, 900, 620, 1, notANumber, full},
        {"kept zero", 1080, 1350, false, 4000, 3000, 900, 620, 1, 0, full},
        {"kept 0.8 about the centre", 1080, 1350, false, 4000, 3000, 900, 620, 1, 0.8, scaled(0.8)},
        // The picture branch: no usable box, or fit mode, where the fill plays no part.
        {"box without width", 0, 1350, false, 4000, 3000, 900, 620, 0.5, 1, QRectF(132.667, 56, 634.667, 476)},
        {"fit ignores box and fill", 1080, 1350, true, 4000, 3000, 900, 620, 0.5, 1, QRectF(132.667, 56, 634.667, 476)},
        {"no picture yet", 0, 0, false, 0, 0, 900, 620, 1, 1, QRectF(32, 56, 836, 476)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF got = frameRect(c.boxW, c.boxH, c.fit, c.picW, c.picH, c.stageW, c.stageH, c.fill, c.kept);
        expectRect(got, c.expected.x(), c.expected.y(), c.expected.width(), c.expected.height());
    }
}

TEST(CropGeometry, PictureRectFallsBackToTheFrame)
{
    const QRectF frame(10, 20, 300, 200);
    CropChoice fit;
    fit.fit = CropChoice::Fit::fit;
    fit.anchorX = 0.1;
    fit.scale = 0.3;
    EXPECT_EQ(pictureRect(fit, 300, 200, 3000, 2000, frame), frame);
    EXPECT_EQ(pictureRect(CropChoice::centred(), 300, 200, 0, 2000, frame), frame);
    EXPECT_EQ(pictureRect(CropChoice::centred(), 0, 200, 3000, 2000, frame), frame);
    EXPECT_EQ(pictureRect(CropChoice::centred(), 300, 200, 3000, 2000, QRectF()), QRectF());
}

TEST(CropGeometry, TurnedPictureGrowsByTheKeptFraction)
{
    const QRectF rect(100, 100, 400, 300);
    const QRectF turned = turnedPictureRect(rect, 10);
    EXPECT_GT(turned.width(), rect.width());
    EXPECT_NEAR(turned.width() / turned.height(), 4.0 / 3.0, 1e-9);
    EXPECT_EQ(turned.center(), rect.center());
    EXPECT_EQ(turnedPictureRect(rect, notANumber), rect);
}

TEST(CropGeometry, StraightenedSizeAndActiveBox)
{
    EXPECT_EQ(straightenedSize(std::nullopt, 5), QSizeF(0, 0));
    EXPECT_EQ(straightenedSize(QSizeF(4000, 3000), 0), QSizeF(4000, 3000));
    const QSizeF turned = straightenedSize(QSizeF(4000, 3000), 3);
    const double k = keptFraction(QSizeF(4000, 3000), 3);
    EXPECT_EQ(turned, QSizeF(std::floor(4000 * k) - 2, std::floor(3000 * k) - 2));

    EXPECT_EQ(activeBox(PixelBox{10, 20}, PixelBox{30, 40}, {99.9, 50.2}), QSize(10, 20));
    EXPECT_EQ(activeBox(std::nullopt, PixelBox{30, 40}, {99.9, 50.2}), QSize(30, 40));
    EXPECT_EQ(activeBox(std::nullopt, std::nullopt, {99.9, 50.2}), QSize(99, 50));
}

TEST(CropGeometry, SettlingKeepsTheAnchorWhereTheCropStands)
{
    // A 4:3 box on a 4:3 picture: the largest crop spans the whole width.
    const QSizeF picture(4000, 3000);
    const QSize box(4000, 3000);
    const CropChoice atEdge = settled({0, 0.5, CropChoice::Fit::fill, 0.5}, picture, box);
    EXPECT_DOUBLE_EQ(atEdge.anchorX, 0.25);
    EXPECT_DOUBLE_EQ(atEdge.anchorY, 0.5);
    EXPECT_DOUBLE_EQ(settled({1.3, 0.5, CropChoice::Fit::fill, 0.5}, picture, box).anchorX, 0.75);
    const CropChoice wild = settled({notANumber, -4, CropChoice::Fit::fill, notANumber}, picture, box);
    EXPECT_DOUBLE_EQ(wild.scale, 0.05);
    EXPECT_GE(wild.anchorX, 0.025 - 1e-12);
    EXPECT_GE(wild.anchorY, 0.025 - 1e-12);
    // Without a picture only the ranges hold.
    EXPECT_EQ(settled({1.3, -1, CropChoice::Fit::fill, 2}, {}, box), (CropChoice{1, 0, CropChoice::Fit::fill, 1}));
}

TEST(CropGeometry, CornerFactorAndJointScaling)
{
    EXPECT_DOUBLE_EQ(*cornerFactor({0, 0}, 200, 100), 1);
    EXPECT_DOUBLE_EQ(*cornerFactor({150, 100}, 200, 100), 0.5);
    EXPECT_FALSE(cornerFactor({10, 10}, 0, 0));

    const auto [fill, scale] = scaleJointly(0.5, 0.2, 0.06);
    EXPECT_NEAR(fill, 0.1667, 1e-4);
    EXPECT_NEAR(scale, 0.05, 1e-12);
    EXPECT_EQ(scaleJointly(3, 0.5, 0.8), std::make_pair(0.625, 1.0));
    EXPECT_EQ(scaleJointly(2, 0, 0.5), std::make_pair(0.0, 0.5));
}

TEST(CropGeometry, EdgeResize)
{
    // 250 × 250 px drawn at 4 pt a pixel: the least side is 16 px = 64 pt.
    const QRectF picture(0, 0, 1000, 1000);
    const QRectF bounds(0, 0, 1000, 1000);
    const auto right = resizeFrame({FrameEdges::right}, {0, 0, 400, 400}, picture, bounds, 250, 250, {66, 200});
    ASSERT_TRUE(right);
    EXPECT_EQ(right->box, (PixelBox{17, 100})); // 16.5 px rounds away from zero
    EXPECT_EQ(right->crop.fit, CropChoice::Fit::fill);
    EXPECT_NEAR(right->crop.anchorX, 8.25 / 250, 1e-12);

    // The left edge dragged past the right one leaves the least width against it.
    const auto past = resizeFrame({FrameEdges::left}, {100, 100, 400, 400}, picture, bounds, 250, 250, {900, 0});
    ASSERT_TRUE(past);
    EXPECT_DOUBLE_EQ(past->frame.left(), 436);
    EXPECT_DOUBLE_EQ(past->frame.right(), 500);

    // Beyond the picture an edge stops at the picture, or at the bounds where they lie further in.
    const auto out = resizeFrame({FrameEdges::top | FrameEdges::left}, {100, 100, 400, 400}, picture,
                                 QRectF(50, 0, 950, 1000), 250, 250, {-80, -80});
    ASSERT_TRUE(out);
    EXPECT_EQ(out->frame.topLeft(), QPointF(50, 0));

    // Tiny boxes never go below 16 px.
    const auto tiny = resizeFrame({FrameEdges::bottom}, {0, 0, 400, 400}, QRectF(0, 0, 1000, 1000), bounds, 4000,
                                  4000, {0, 10});
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->box.height, 192); // 48 pt at 0.25 pt a pixel

    // Nothing to resize: no edges, no pixels, or a visible picture narrower than the least side.
    EXPECT_FALSE(resizeFrame({}, {0, 0, 400, 400}, picture, bounds, 250, 250, {10, 10}));
    EXPECT_FALSE(resizeFrame({FrameEdges::left}, {0, 0, 400, 400}, picture, bounds, 0, 250, {10, 10}));
    EXPECT_FALSE(resizeFrame({FrameEdges::left}, {0, 0, 40, 40}, {0, 0, 40, 1000}, bounds, 10, 250, {10, 10}));
}
