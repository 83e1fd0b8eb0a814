/*
 * Drives the model's framing calls (crop sessions, turns, angles, output rows and shapes) and
 * checks what the model shows at once, what the engine holds after sync(), and which undo steps
 * were filed. setCrop() without a row writes to the row picked by setCropShapeID(), or to the
 * picture's main crop when there are no rows. Tests call closeTurnGroup() where changes made in
 * quick succession have to count as separate undo steps.
 */
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "BrevixUI/AppModel/AppModelOutputRows.h"
#include "FramingFixture.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace {

using AppModelFramingTest = FramingFixture;

TEST_F(AppModelFramingTest, OpeningTheCroppedPictureKeepsItsStartAndAnotherMovesTheSession)
{
    model->framing().openCrop(a);
    ASSERT_TRUE(model->framing().cropSessionStart());
    EXPECT_EQ(model->framing().cropSessionStart()->id, a);
    // Set up after the first open so that it counts only later changes. Reopening a, from the crop
    // or the preview side, must leave the start alone, or a later cancel would go back to the
    // wrong state.
    QSignalSpy started(&model->framing(), &AppModelFraming::cropSessionStartChanged);

    model->framing().openCrop(a);
    model->preview().openPicture(a);
    EXPECT_EQ(started.count(), 0);

    model->preview().openPicture(b);
    EXPECT_EQ(model->croppingItemID(), b);
    EXPECT_EQ(model->framing().cropSessionStart()->id, b);
    EXPECT_EQ(model->selecting().keyboardPictureID(), b);
}

TEST_F(AppModelFramingTest, CancelPutsBackTurnCropAndAngleAsOneStepWhoseUndoBringsThemBack)
{
    model->framing().openCrop(a);
    model->framing().cancelCrop(); // nothing changed: just closes
    EXPECT_FALSE(model->croppingItemID());
    EXPECT_FALSE(model->framing().cropSessionStart());
    EXPECT_EQ(steps(), 0);

    model->framing().openCrop(a);
    model->framing().setOrientation(1, false, a);
    model->framing().setCrop(cropAt(0.2, 0.3), a);
    model->framing().straighten(7.5, a);
    ASSERT_TRUE(sync());
    // The turn group is closed before the count is taken, so the cancel is measured as a step of
    // its own.
    undo().closeTurnGroup();
    const int before = undo().undoCount();

    model->framing().cancelCrop();
    EXPECT_FALSE(model->croppingItemID());
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Cancel crop");
    ASSERT_TRUE(sync());
    BatchItem back = onEngine(a);
    EXPECT_EQ(back.orientation, Orientation());
    EXPECT_EQ(back.crop, CropChoice::centred());
    EXPECT_EQ(back.straighten, 0);

    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    back = onEngine(a);
    EXPECT_EQ(back.orientation, Orientation(1, false));
    EXPECT_EQ(back.crop, cropAt(0.2, 0.3));
    EXPECT_EQ(back.straighten, 7.5);
}

TEST_F(AppModelFramingTest, StraighteningStoresTheClampedAngle)
{
    struct Case
    {
        double given;
        double stored;
    };
    // 0.2 is close enough to level to be stored as 0, 50 is held at the limit of 45, -12.34 is
    // rounded to a tenth, and NaN becomes 0.
    for (const Case& c : {Case{0.2, 0}, Case{50, 45}, Case{-12.34, -12.3},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        // Starts each case from 30, so a stored 0 proves that the new angle was taken and not that
        // the call was ignored.
        model->framing().straighten(30, a);
        model->framing().straighten(c.given, a);
        EXPECT_EQ(model->framing().liveStraighten()->angle, c.stored) << c.given;
        ASSERT_TRUE(sync());
        EXPECT_EQ(onEngine(a).straighten, c.stored) << c.given;
    }
}

TEST_F(AppModelFramingTest, TurnsAndMirroringNameTheirStepAndQuickPressesEachCount)
{
    model->framing().setOrientation(1, false, a);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Turn");
    // The turns go from 1 to 2 here as well, but the change of mirroring decides the name.
    model->framing().setOrientation(2, true, a);
    EXPECT_EQ(model->undoing().undoMenuTitle(), "Undo Flip");
    ASSERT_TRUE(sync());
    undo().closeTurnGroup();
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());

    // Two presses before any snapshot carries the first: two turns, two steps.
    model->framing().openCrop(b);
    const int before = steps();
    model->framing().turnCroppingPicture(1);
    undo().closeTurnGroup();
    model->framing().turnCroppingPicture(1);
    // The second press adds to the orientation shown, 1 + 1 = 2. Counting from a snapshot still at
    // 0 would give 1 and lose a press.
    EXPECT_EQ(model->framing().shownOrientation(b).turns, 2);
    EXPECT_EQ(steps(), before + 2);
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(b).orientation.turns, 2);
    // Once the engine's own state carries the turns, the live value is dropped and no longer
    // stands in front of it.
    EXPECT_FALSE(model->framing().liveOrientation());
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(b).orientation.turns, 1);
}

TEST_F(AppModelFramingTest, ARowsCropIsUndoneIntoThatRowAndCancelNamesTheMainCrop)
{
    model->applySettings(withRows({row(QStringLiteral("wide"), true, 0, 0), row(QStringLiteral("tall"), false, 1080, 1350)}));
    model->framing().setCropShapeID(QStringLiteral("wide"));
    model->framing().openCrop(a);
    model->framing().setCrop(cropAt(0.1, 0.1), a);
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crops.value(QStringLiteral("wide")), cropAt(0.1, 0.1));

    // The other row is picked before the undo. The step has to remember that it belongs to wide;
    // an undo that used the current row would write into tall.
    model->framing().setCropShapeID(QStringLiteral("tall"));
    undo().closeTurnGroup();
    ASSERT_TRUE(undo().undo());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crops.value(QStringLiteral("wide")), CropChoice::centred());
    EXPECT_FALSE(onEngine(a).crops.contains(QStringLiteral("tall")));

    // A main crop changed during the session goes back to the main crop, not into the edited row;
    // the row's crop gained in the session stays.
    model->framing().setCropShapeID(QStringLiteral("wide"));
    // A nullopt row means the main crop, even while wide is the row being edited; the next call
    // names tall in the same way.
    model->framing().setCropExactly(cropAt(0.9, 0.9), a, std::nullopt);
    model->framing().setCrop(cropAt(0.4, 0.4), a, QStringLiteral("tall"));
    ASSERT_TRUE(sync());
    model->framing().cancelCrop();
    ASSERT_TRUE(sync());
    const BatchItem after = onEngine(a);
    EXPECT_EQ(after.crop, CropChoice::centred());
    EXPECT_EQ(after.crops.value(QStringLiteral("wide")), CropChoice::centred());
    EXPECT_EQ(after.crops.value(QStringLiteral("tall")), cropAt(0.4, 0.4));
}

TEST_F(AppModelFramingTest, ASavedPictureSaysItWasReframedAnUnsavedOneSaysNothing)
{
    const QString folder = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    resultOf(model->saving().saveResults(QSet<int>{a}, folder));
    ASSERT_TRUE(waitFor([&] { return model->item(a)->status.is(ItemStatus::Kind::saved); }));
    // Empties the notice, so whatever shows up below was posted after the save.
    model->post(std::nullopt);

    model->framing().setCrop(cropAt(0.3, 0.3), b);
    ASSERT_TRUE(sync());
    EXPECT_FALSE(model->notice());

    model->framing().setCrop(cropAt(0.3, 0.3), a);
    ASSERT_TRUE(waitFor([&] { return model->notice().has_value(); }));
    EXPECT_EQ(model->notice(), "Reframed. Save again to write the new crop.");
}

TEST_F(AppModelFramingTest, TheOutputSwitcherShowsEachRowsSize)
{
    model->framing().openCrop(a);
    EXPECT_TRUE(model->framing().cropShapes().isEmpty());
    EXPECT_FALSE(model->outputRows().cropOutputID());

    // wide is built with true and shows Auto although it also carries 1080 × 1350; tall is built
    // with false and shows those numbers.
    model->applySettings(withRows({row(QStringLiteral("wide"), true, 1080, 1350), row(QStringLiteral("tall"), false, 1080, 1350)}));
    model->framing().setCropShapeID(QStringLiteral("gone")); // names no row: the first is edited
    model->framing().setCrop(cropAt(0.2, 0.2), a);
    ASSERT_TRUE(sync());
    const QList<CropStageShape> shapes = model->framing().cropShapes();
    ASSERT_EQ(shapes.size(), 2);
    EXPECT_EQ(shapes[0], (CropStageShape{QStringLiteral("wide"), QStringLiteral("WIDE"), QStringLiteral("Auto"), true, true}));
    EXPECT_EQ(shapes[1], (CropStageShape{QStringLiteral("tall"), QStringLiteral("TALL"), QStringLiteral("1080 × 1350"), false, false}));
}

TEST_F(AppModelFramingTest, TheFrameLocksItsAspectUnlessTheShapeIsCustom)
{
    // A copy taken before any shape is set. The answers below still change, so they depend on the
    // model's current state and not on this copy alone.
    const BatchItem picture = *model->item(a);
    model->framing().setBatchShape(SizeShape::square);
    EXPECT_TRUE(model->framing().locksAspect(picture));
    model->framing().setBatchShape(SizeShape::automatic);
    EXPECT_TRUE(model->framing().locksAspect(picture));
    model->framing().setBatchShape(SizeShape::custom);
    EXPECT_TRUE(model->framing().locksAspect(picture));
    // Choosing custom does not free the frame by itself: it is still locked just above, and lets
    // go once this is off.
    model->framing().setCropLocksAspect(false);
    EXPECT_FALSE(model->framing().locksAspect(picture));
}

TEST_F(AppModelFramingTest, TheStageStartsFromTheCropPositionTheFileIsCutWith)
{
    // A square out of a 40 × 30 picture, smaller than the shape's box: cut from the left.
    model->framing().setBatchShape(SizeShape::square);
    model->settingsEditing().setCropAnchor(CropAnchor::left);
    model->framing().openCrop(a);
    const CropChoice shown = model->framing().editedCrop();
    EXPECT_EQ(shown, CropChoice::at(CropAnchor::left));
    // The largest square in 40 × 30 has a side of 30. From the left it starts at x = 0; centred it
    // would start at (40 - 30) / 2 = 5. The 1080 box gives only the aspect here, since the picture
    // is smaller.
    EXPECT_EQ(shown.rect(40, 30, 1080, 1080), QRectF(0, 0, 30, 30));
    // The same rule as a job's: one crop position for every output, moving only an unframed crop.
    EXPECT_EQ(shown, model->item(a)->cropFor(QString(), CropAnchor::left));

    // A picture somebody framed keeps its own crop whatever the position.
    CropChoice framed = CropChoice::clamped(0.8, 0.5, CropChoice::Fit::fill, 1);
    model->framing().setCrop(framed, a);
    ASSERT_TRUE(sync());
    model->settingsEditing().setCropAnchor(CropAnchor::right);
    EXPECT_EQ(model->framing().editedCrop(), framed);
    model->settingsEditing().setCropAnchor(std::nullopt);
    // Asked of b, because a now has a crop of its own and would not show what the cleared position
    // gives.
    EXPECT_EQ(model->framing().framedCrop(*model->item(b), std::nullopt), CropChoice::centred());
}

TEST_F(AppModelFramingTest, TheTargetSizeIsThePicturesAfterItsTurns)
{
    model->framing().openCrop(a);
    EXPECT_EQ(model->framing().cropTargetSize(), QSize(40, 30));
    model->framing().setOrientation(1, false, a);
    // A quarter turn swaps 40 × 30 to 30 × 40, and the size follows without waiting for sync().
    EXPECT_EQ(model->framing().cropTargetSize(), QSize(30, 40));
    model->framing().openCrop(addUnreadable()); // not a picture file: no crop, no size
    EXPECT_FALSE(model->croppingItemID());
    EXPECT_FALSE(model->framing().cropTargetSize());
}

TEST_F(AppModelFramingTest, AutoGetsItsLongEdgeBackAndAnEqualRecipeFilesNothing)
{
    model->settingsEditing().setLongEdge(2560);
    const int before = steps();
    model->framing().setBatchShape(SizeShape::square);
    EXPECT_EQ(model->settings().maxLongEdge, 0);
    // Keeps the two shape changes apart; the count of two steps below relies on it.
    undo().closeTurnGroup();
    model->framing().setBatchShape(SizeShape::automatic);
    EXPECT_EQ(model->settings().maxLongEdge, 2560);
    EXPECT_EQ(steps(), before + 2);
    // The recipe is read from the current settings, so applying it changes nothing and the count
    // stays where it was.
    model->settingsEditing().applySizeRecipe(AppModelSettings::sizeRecipe(model->settings()), std::nullopt, QStringLiteral("Crop"));
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(AppModelFramingTest, UnknownPicturesChangeAndPostNothing)
{
    // No picture has the id 999, and each of these calls has to notice that before it files a step
    // or posts a notice.
    model->framing().setCrop(cropAt(0.1, 0.1), 999);
    model->framing().setOrientation(1, true, 999);
    model->framing().straighten(10, 999);
    model->framing().setCropShape(SizeShape::square, 999);
    model->framing().setPictureShape(SizeShape::square, std::nullopt, true, 999, QStringLiteral("Shape"));
    ASSERT_TRUE(sync());
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(model->notice());
}

} // namespace
