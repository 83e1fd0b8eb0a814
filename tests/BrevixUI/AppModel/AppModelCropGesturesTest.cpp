/*
 * Exercises crop gestures: changes made between beginCropGesture() and commitCropGesture(), and
 * keyboard nudges, which open a gesture themselves and end it after a quiet time. However many
 * changes a gesture holds, it files at most one undo step, and undoing that goes back to where the
 * gesture began. The tests read steps() for the undo side and, after a sync(), onEngine() for what
 * the engine holds.
 */
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "FramingFixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <limits>

namespace {

class AppModelCropGestures : public FramingFixture
{
protected:
    // nudgeCrop() and resetCrop() name no picture, so a crop is opened on a first to give them one
    // to act on.
    void SetUp() override
    {
        FramingFixture::SetUp();
        model->framing().openCrop(a);
    }
    static CropChoice movedRight(const CropChoice& crop)
    {
        // Only the copy's anchor moves. The cap keeps it in range: 0.95 gives 1.0, not 1.05.
        CropChoice moved = crop;
        moved.anchorX = std::min(1.0, crop.anchorX + 0.1);
        return moved;
    }
};

TEST_F(AppModelCropGestures, ADragEndingWhereItBeganFilesNothing)
{
    model->framing().beginCropGesture();
    EXPECT_TRUE(model->settingsEditing().isAdjusting());
    model->framing().setCrop(cropAt(0.2, 0.2), a);
    // Back to the centre, the crop the gesture began with. The excursion to 0.2 must not count:
    // the end is weighed against the start.
    model->framing().setCrop(CropChoice::centred(), a);
    model->framing().commitCropGesture();
    EXPECT_FALSE(model->settingsEditing().isAdjusting());
    EXPECT_FALSE(model->framing().gestureStart());
    EXPECT_EQ(steps(), 0);
    model->framing().commitCropGesture(); // without a begin: nothing
    EXPECT_EQ(steps(), 0);
}

TEST_F(AppModelCropGestures, AStraightenDragIsOneStepAndSendsItsAngleAtTheEnd)
{
    model->framing().beginCropGesture();
    for (const double angle : {2.0, 5.0, 7.5})
        model->framing().straighten(angle, a);
    // Each angle replaces the one before, so this is 7.5 and not the sum 14.5. It comes from the
    // model while the engine still holds 0.
    EXPECT_EQ(model->framing().shownStraighten(), 7.5);
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).straighten, 0); // nothing sent during the drag
    EXPECT_EQ(steps(), 0);

    model->framing().commitCropGesture();
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Straighten");
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).straighten, 7.5);
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).straighten, 0);
}

TEST_F(AppModelCropGestures, ADragOfCropAndAngleIsOneCropStepUndoneAndRedoneWhole)
{
    model->framing().beginCropGesture();
    model->framing().setCrop(cropAt(0.3, 0.3), a);
    model->framing().setCrop(cropAt(0.1, 0.2), a);
    model->framing().straighten(-4, a);
    model->framing().commitCropGesture();
    EXPECT_EQ(steps(), 1);
    // A gesture that changed the crop as well as the angle is named for the crop; the angle alone
    // gives Undo Straighten.
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Crop");
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, cropAt(0.1, 0.2));
    EXPECT_EQ(onEngine(a).straighten, -4);

    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
    EXPECT_EQ(onEngine(a).straighten, 0);
    ASSERT_TRUE(undo().redo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, cropAt(0.1, 0.2));
    EXPECT_EQ(onEngine(a).straighten, -4);
}

TEST_F(AppModelCropGestures, ABatchBoxResizeInAGestureIsPartOfItsOneStep)
{
    model->framing().setBatchShape(SizeShape::custom);
    ASSERT_EQ(model->settings().resizeWidth, 40); // custom starts from the picture's own size
    const int before = steps();
    model->framing().beginCropGesture();
    model->framing().setCropBox(300, 200, a);
    model->framing().setCropBox(320, 200, a);
    model->framing().commitCropGesture();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(model->settings().resizeWidth, 320);
    // Goes back past both resizes to 40 × 30; stopping at 300 would mean the first had been filed
    // apart.
    ASSERT_TRUE(undo().undo());
    EXPECT_EQ(model->settings().resizeWidth, 40);
    EXPECT_EQ(model->settings().resizeHeight, 30);
}

TEST_F(AppModelCropGestures, NudgesCloserThanTheSettleAreOneStepCommittedAfterTheLast)
{
    model->framing().setCropKeySettle(std::chrono::milliseconds(600));
    QElapsedTimer sinceLast;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            QTest::qWait(60);
        model->framing().nudgeCrop(movedRight);
        // Restarted after each nudge, so it ends up timing from the last one. A settle counted
        // from the first nudge would end about 480 ms after the last, two waits of 60 ms having
        // passed, and fail the 600 ms check.
        sinceLast.start();
    }
    EXPECT_TRUE(model->framing().gestureStart());
    EXPECT_EQ(steps(), 0);
    ASSERT_TRUE(waitFor([&] { return !model->framing().gestureStart(); }));
    EXPECT_GE(sinceLast.elapsed(), 600);
    EXPECT_FALSE(model->framing().cropKeyRun());
    EXPECT_EQ(steps(), 1);
    ASSERT_TRUE(sync());
    EXPECT_DOUBLE_EQ(onEngine(a).crop.anchorX, 0.8);
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
}

TEST_F(AppModelCropGestures, OpeningAnotherPictureCommitsPendingNudgesOnTheFirst)
{
    // Far longer than the test needs, so the commit has to come from opening b.
    model->framing().setCropKeySettle(std::chrono::seconds(30));
    model->framing().nudgeCrop(movedRight);
    model->preview().openPicture(b);
    EXPECT_EQ(model->croppingItemID(), b);
    EXPECT_FALSE(model->framing().gestureStart());
    EXPECT_EQ(steps(), 1);
    ASSERT_TRUE(sync());
    EXPECT_DOUBLE_EQ(onEngine(a).crop.anchorX, 0.6);
    EXPECT_EQ(onEngine(b).crop, CropChoice::centred());
}

TEST_F(AppModelCropGestures, ResetEndsTheNudgesThenCentres)
{
    model->framing().setCropKeySettle(std::chrono::seconds(30));
    model->framing().nudgeCrop(movedRight);
    ASSERT_TRUE(sync());
    // Order matters: if the centring came before the run's commit, the nudged crop at 0.6 would be
    // the one left on the engine.
    model->framing().resetCrop();
    EXPECT_FALSE(model->framing().cropKeyRun());
    EXPECT_FALSE(model->framing().gestureStart());
    EXPECT_FALSE(model->settingsEditing().isAdjusting());
    EXPECT_EQ(undo().undoActionName(), "Crop");
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
}

TEST_F(AppModelCropGestures, ACropThatIsNotANumberIsHeldToTheCropsRanges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    model->framing().beginCropGesture();
    model->framing().setCrop(cropAt(nan, 0.2, nan), a);
    model->framing().commitCropGesture();
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::clamped(nan, 0.2, CropChoice::Fit::fill, nan));
    // Checked as a plain number too, because the line above would agree with whatever clamped()
    // made of the NaN.
    EXPECT_EQ(onEngine(a).crop.anchorX, 0.5);
}

} // namespace
