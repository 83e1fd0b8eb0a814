// The stage's texts, readout place and accessibility moves.

#include "BrevixUI/CropStage/CropStageLayout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace CropStage;

namespace {

// Anchors are fractions of the picture, with 0.5 as the middle; smaller values read as left or up.
CropChoice at(double x, double y, double scale = 1)
{
    return {x, y, CropChoice::Fit::fill, scale};
}

// The anchor is off centre and the scale below 1 on purpose, so a function that forgot to check
// the fit mode would give a visibly different result.
CropChoice fitting()
{
    CropChoice crop = at(0.2, 0.8, 0.5);
    crop.fit = CropChoice::Fit::fit;
    return crop;
}

}

TEST(CropStageLayout, PositionWords)
{
    // An anchor 0.005 off the middle still counts as centred, while 0.02 off already counts as
    // moved. An axis that is centred adds no word, and the horizontal word comes first.
    const std::pair<CropChoice, const char*> cases[] = {
        {at(0.495, 0.505), "centred"},
        {at(0.3, 0.7), "moved left and down"},
        {at(0.6, 0.2), "moved right and up"},
        {at(0.5, 0.52), "moved down"},
        {fitting(), "whole picture"},
    };
    for (const auto& [crop, words] : cases)
        EXPECT_EQ(positionText(crop), QString::fromUtf8(words));
}

TEST(CropStageLayout, OutputSizeValueAndReadout)
{
    Inputs in;
    in.stage = {900, 620};
    in.pictureSize = QSizeF(4000, 3000);
    in.fixedBox = PixelBox{1080, 1350};
    in.crop = at(0.3, 0.3);
    const Layout layout = CropStage::layout(in);
    EXPECT_EQ(layout.output, QSize(1080, 1350));
    EXPECT_EQ(accessibilityValue(layout.output, in.crop), QStringLiteral("1080 by 1350, moved left and up"));
    EXPECT_EQ(readoutText(layout.output), QStringLiteral("1080 × 1350"));
    // The frame takes the full 476 height of the frame area, so its width is 476 × 1080 / 1350 =
    // 380.8 and its left edge (900 - 380.8) / 2 = 259.6.
    EXPECT_EQ(layout.frame, QRectF(259.6, 56, 380.8, 476));

    // Before the picture is known a free crop fills the frame area and reads zero by zero; a
    // shape's box reads as itself.
    Inputs unloaded;
    unloaded.stage = {900, 620};
    EXPECT_EQ(CropStage::layout(unloaded).frame, QRectF(32, 56, 836, 476));
    EXPECT_EQ(CropStage::layout(unloaded).output, QSize(0, 0));
    unloaded.fixedBox = PixelBox{1080, 1350};
    EXPECT_EQ(CropStage::layout(unloaded).output, QSize(1080, 1350));

    // The centre sits 24 above the frame's top, as in 100 - 24 = 76, but never nearer than 24 to
    // the stage's top: here 30 - 24 = 6 is raised to 24.
    EXPECT_EQ(readoutCentre(QRectF(100, 30, 200, 100)), QPointF(200, 24));
    EXPECT_EQ(readoutCentre(QRectF(100, 100, 200, 100)), QPointF(200, 76));
}

TEST(CropStageLayout, MovesAndScaleSteps)
{
    const QSizeF picture(4000, 3000);
    const QSize box(1000, 1000);
    // Fit mode: nothing moves.
    EXPECT_EQ(nudged(fitting(), 1, 0, picture, box), fitting());
    EXPECT_EQ(stepped(fitting(), true, picture, box), fitting());

    // A full-height square crop pushed to the left edge stays where it stands.
    const CropChoice atLeft = settled(at(0, 0.5), picture, box);
    EXPECT_EQ(nudged(atLeft, -1, 0, picture, box), atLeft);
    EXPECT_NEAR(nudged(atLeft, 1, 0, picture, box).anchorX, atLeft.anchorX + 0.02, 1e-12);

    CropChoice crop = at(0.5, 0.5);
    for (int i = 0; i < 10; ++i)
        crop = stepped(crop, true, picture, box);
    // Each step in divides the scale by 1.1.
    EXPECT_NEAR(crop.scale, 1 / std::pow(1.1, 10), 1e-9);
    EXPECT_NEAR(crop.scale, 0.3855, 1e-4);
    for (int i = 0; i < 60; ++i)
        crop = stepped(crop, true, picture, box);
    // Unbounded, 70 steps would reach about 0.0013, so the floor of 0.05 must hold. Likewise 60
    // steps back would pass 1 without the upper limit.
    EXPECT_DOUBLE_EQ(crop.scale, 0.05);
    for (int i = 0; i < 60; ++i)
        crop = stepped(crop, false, picture, box);
    EXPECT_DOUBLE_EQ(crop.scale, 1);
}

TEST(CropStageLayout, ShapesRowNeedsTwoShapes)
{
    const Shape square{QStringLiteral("a"), QStringLiteral("Square"), QStringLiteral("1080 × 1080")};
    const Shape story{QStringLiteral("b"), QStringLiteral("Story"), QStringLiteral("Auto")};
    EXPECT_FALSE(showsShapesRow({square}));
    EXPECT_TRUE(showsShapesRow({square, story}));
    // The probe text joins the names alone; the size texts are left out.
    EXPECT_EQ(shapesProbeText({square, story}), QStringLiteral("Square Story"));
}
