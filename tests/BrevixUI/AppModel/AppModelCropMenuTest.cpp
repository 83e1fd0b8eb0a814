// The crop menu's commands on the model: scale steps and moves settled in the picture, their
// limits, the run of keyboard nudges they make, and the reset that ends a run.

#include "FramingFixture.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include <cmath>

namespace {

using CropMove = AppModel::CropMove;

class AppModelCropMenu : public FramingFixture
{
protected:
    void SetUp() override
    {
        FramingFixture::SetUp();
        model->framing().openCrop(a); // a 40 × 30 picture, no output box: the box is the picture
        model->framing().setCropKeySettle(std::chrono::seconds(30));
    }

    void startAt(const CropChoice& crop)
    {
        model->framing().setCrop(crop, a);
        ASSERT_TRUE(sync());
        undo().removeAllActions();
    }
};

TEST_F(AppModelCropMenu, TighterStepsBuildOnEachOtherInOneRunAndStep)
{
    model->framing().stepCropScale(false); // already as loose as it gets
    EXPECT_FALSE(model->framing().cropKeyRun());

    model->framing().stepCropScale(true);
    EXPECT_NEAR(model->framing().cropCommandCrop().scale, 0.909091, 1e-6);
    EXPECT_TRUE(model->framing().gestureStart());
    for (int i = 0; i < 9; ++i)
        model->framing().stepCropScale(true); // faster than the model's own crop follows
    EXPECT_NEAR(model->framing().cropCommandCrop().scale, 0.385543, 1e-6);
    EXPECT_EQ(steps(), 0);

    model->framing().setCropKeySettle(std::chrono::milliseconds(20));
    model->framing().stepCropScale(false);
    ASSERT_TRUE(waitFor([&] { return !model->framing().gestureStart(); }));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Crop");
    ASSERT_TRUE(sync());
    EXPECT_NEAR(onEngine(a).crop.scale, 0.385543 * 1.1, 1e-6);
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
}

TEST_F(AppModelCropMenu, ScaleStopsAtItsSmallestAndAChangeOfNothingStartsNoRun)
{
    startAt(cropAt(0.5, 0.5, 0.052));
    model->framing().setCropKeySettle(std::chrono::milliseconds(20));
    model->framing().stepCropScale(true);
    EXPECT_DOUBLE_EQ(model->framing().cropCommandCrop().scale, 0.05);
    ASSERT_TRUE(waitFor([&] { return !model->framing().gestureStart(); }));
    ASSERT_TRUE(sync());
    EXPECT_DOUBLE_EQ(model->framing().editedCrop().scale, 0.05);

    undo().removeAllActions();
    model->framing().stepCropScale(true);
    EXPECT_FALSE(model->framing().cropKeyRun());
    EXPECT_FALSE(model->framing().gestureStart());
}

TEST_F(AppModelCropMenu, MovesAreSettledInsideThePicture)
{
    // Centred at scale 1 with the box's aspect: every move is settled back to the centre.
    for (const CropMove move : {CropMove::left, CropMove::right, CropMove::up, CropMove::down})
        model->framing().moveCrop(move);
    EXPECT_FALSE(model->framing().cropKeyRun());
    EXPECT_EQ(model->framing().cropCommandCrop(), CropChoice::centred());

    // At 0.8 the crop is 32 px of 40 wide: anchor 0.4 stands against the left edge.
    startAt(cropAt(0.4, 0.5));
    model->framing().moveCrop(CropMove::left);
    EXPECT_FALSE(model->framing().cropKeyRun());
    model->framing().moveCrop(CropMove::right);
    model->framing().moveCrop(CropMove::down);
    EXPECT_NEAR(model->framing().cropCommandCrop().anchorX, 0.42, 1e-12);
    EXPECT_NEAR(model->framing().cropCommandCrop().anchorY, 0.52, 1e-12);
    EXPECT_EQ(model->framing().cropCommandBox(), (PixelBox{40, 30}));
}

TEST_F(AppModelCropMenu, FitCropsAndUnreadablePicturesTakeNoNudges)
{
    CropChoice fit = cropAt(0.3, 0.5);
    fit.fit = CropChoice::Fit::fit;
    startAt(fit);
    EXPECT_FALSE(model->framing().canNudgeCrop());
    model->framing().moveCrop(CropMove::right);
    model->framing().stepCropScale(true);
    EXPECT_FALSE(model->framing().cropKeyRun());
    EXPECT_EQ(model->framing().cropCommandCrop(), fit);
    EXPECT_TRUE(model->framing().canResetCrop());

    model->framing().openCrop(addUnreadable()); // opens in the preview: nothing to crop
    EXPECT_FALSE(model->croppingItemID());
    EXPECT_FALSE(model->framing().canNudgeCrop());
    EXPECT_FALSE(model->framing().cropCommandBox());
    model->framing().stepCropScale(true);
    EXPECT_FALSE(model->framing().cropKeyRun());

    model->setCroppingItemID(std::nullopt);
    EXPECT_FALSE(model->framing().canNudgeCrop());
    EXPECT_FALSE(model->framing().canResetCrop());
    model->framing().moveCrop(CropMove::left);
    model->framing().resetCrop();
    EXPECT_FALSE(model->framing().gestureStart());
}

TEST_F(AppModelCropMenu, ResetInARunCommitsTheRunFirst)
{
    EXPECT_FALSE(model->framing().canResetCrop());
    model->framing().stepCropScale(true);
    model->framing().moveCrop(CropMove::left);
    ASSERT_TRUE(sync());
    const CropChoice moved = model->framing().editedCrop();
    model->framing().resetCrop();
    EXPECT_FALSE(model->framing().cropKeyRun());
    EXPECT_FALSE(model->framing().gestureStart());
    EXPECT_EQ(steps(), 2);
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());

    ASSERT_TRUE(undo().undo()); // the reset
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, moved);
    ASSERT_TRUE(undo().undo()); // the moves
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
}

TEST_F(AppModelCropMenu, ResetRightAfterANudgeStillCentres)
{
    // The picture's own crop has not caught up with the nudge yet; the run's crop counts.
    model->framing().stepCropScale(true);
    EXPECT_TRUE(model->framing().canResetCrop());
    model->framing().resetCrop();
    EXPECT_FALSE(model->framing().gestureStart());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
}

}
