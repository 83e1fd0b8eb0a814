/*
 * Drives the preview side of an AppModel through its public calls: zooming, stepping between
 * pictures, comparing before and after, and the hand-over between the preview and a crop session.
 * A test typically starts from the fixture's five pictures, swaps in an edited snapshot or new
 * settings, acts through one of the sub-models, and reads the outcome from the shared
 * previewItemID and croppingItemID. Ids count from 1 while positions in the snapshot's list count
 * from 0, so items[3] is picture 4. State carries over from one table row to the next, which is
 * why the loops set or clear what a row depends on before it acts.
 */
#include "QueueItems.h"

#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelSaving.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixCore/Settings/OutputRows.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QSignalSpy>

#include <functional>

using namespace QueueItems;

namespace {

class AppModelPreviewTest : public QueueFixture
{
protected:
    // 2 and 4 are "dog" pictures (a search for "dog" hides 1, 3 and 5); 1 and 3 have results, 3
    // only its original back.
    std::unique_ptr<AppModel> model = modelOf({item(1, "cat-1.jpg", 1000, ItemStatus::ready(), 400),
                                               item(2, "dog-2.jpg"), item(3, "cat-3.jpg", 1000, ItemStatus::ready(), 1000),
                                               item(4, "dog-4.jpg"), item(5, "cat-5.jpg")});

    // The model is a default member initializer, so it already exists when this runs, and
    // GoogleTest builds a new fixture for each test: no edit here or in a test reaches another
    // one.
    void SetUp() override
    {
        // A copy of the list is edited and handed back whole; the model sees nothing of the change
        // until setSnapshot(). The other tests alter pictures in the same way.
        QList<BatchItem> items = model->snapshot().items;
        items[2].alreadyOptimal = true;
        model->setSnapshot(snapshotOf(items));
    }
};

// Zooming out stays on a fixed scale only while the next step down is larger than the fit scale.
// From 2 with a fit of 0.5 the step is 1, which is kept; with a fit of 1.5 that same 1 would be
// smaller than the fitted picture, so the zoom goes to fit instead.
TEST_F(AppModelPreviewTest, ZoomStepsFollowTheLadderAndTheFitScale)
{
    // Mode and lastScale get the same number, so a zoom built here matches one the model reached
    // by stepping, as the last check of this test needs.
    const auto scaled = [](double scale, QSizeF offset = {}) {
        PreviewZoom zoom;
        zoom.mode = PreviewZoom::Mode::scale(scale);
        zoom.lastScale = scale;
        zoom.offset = offset;
        return zoom;
    };
    struct Case
    {
        const char* name;
        PreviewZoom start;
        double fitScale;
        // A pointer to member lets a row name its step. The call in the loop needs the parentheses
        // around the .* expression, because a function call binds tighter than .* does.
        void (AppModelPreview::*step)();
        std::optional<double> scale; // none: fit
    };
    const Case cases[] = {
        {"in from fit", PreviewZoom(), 0.3, &AppModelPreview::zoomPreviewIn, 1},
        {"in from 1", scaled(1), 0.3, &AppModelPreview::zoomPreviewIn, 2},
        {"in at the top", scaled(16), 0.3, &AppModelPreview::zoomPreviewIn, 16},
        {"out from 2 above fit", scaled(2), 0.5, &AppModelPreview::zoomPreviewOut, 1},
        {"out from 1 to fit", scaled(1, {30, 20}), 0.5, &AppModelPreview::zoomPreviewOut, std::nullopt},
        {"out past a step under fit", scaled(2, {30, 20}), 1.5, &AppModelPreview::zoomPreviewOut, std::nullopt},
        {"actual pixels from fit", PreviewZoom(), 0.3, &AppModelPreview::showActualPixels, 1},
    };
    for (const Case& c : cases) {
        model->preview().setPreviewZoom(c.start);
        model->preview().setPreviewFitScale(c.fitScale);
        // The spy is made after both setters, so it counts only what the step emits. One signal is
        // expected even at the top, where 16 stays 16.
        QSignalSpy changed(&model->preview(), &AppModelPreview::previewZoomChanged);
        (model->preview().*c.step)();
        EXPECT_EQ(changed.count(), 1) << c.name;
        const PreviewZoom& zoom = model->preview().previewZoom();
        // Rows that end on a scale check the mode alone; the offset matters only for those that
        // end at fit.
        if (c.scale) {
            EXPECT_EQ(zoom.mode, PreviewZoom::Mode::scale(*c.scale)) << c.name;
        } else {
            EXPECT_TRUE(zoom.isFit()) << c.name;
            EXPECT_EQ(zoom.offset, QSizeF(0, 0)) << c.name; // fitting clears the pan
        }
    }

    // Going to actual pixels changes the scale from 4 to 1 but, unlike fitting, leaves the offset
    // of 30 by 20 in place.
    model->preview().setPreviewZoom(scaled(4, {30, 20}));
    model->preview().showActualPixels();
    EXPECT_EQ(model->preview().previewZoom(), scaled(1, {30, 20})); // the pan is kept
}

TEST_F(AppModelPreviewTest, SteppingWrapsThroughTheShownPictures)
{
    struct Case
    {
        const char* name;
        QString search;
        std::optional<int> open;
        int by;
        std::optional<int> expected;
    };
    // The search "dog" shows 2 and 4. Stepping from the hidden 3 gives 2 even with -1, so the
    // direction is ignored when the open picture is not among the shown ones. With nothing open
    // the direction does count: +1 takes the first shown picture and -1 the last, here 4. "bird"
    // matches none, and the open 3 stays open although it is hidden.
    const Case cases[] = {
        {"previous of the first is the last", "", 1, -1, 5},
        {"next of the last is the first", "", 5, +1, 1},
        {"next", "", 2, +1, 3},
        {"wrapping within the search", "dog", 4, +1, 2},
        {"a hidden picture starts from the top", "dog", 3, -1, 2},
        {"nothing open, next", "", std::nullopt, +1, 1},
        {"nothing open, previous", "dog", std::nullopt, -1, 4},
        {"nothing shown: nothing happens", "bird", 3, +1, 3},
    };
    for (const Case& c : cases) {
        // Both the search and the open picture are set anew for each row, since the previous step
        // has left its own result in previewItemID.
        model->queue().setSearchText(c.search);
        model->setPreviewItemID(c.open);
        model->preview().stepPreview(c.by);
        EXPECT_EQ(model->previewItemID(), c.expected) << c.name;
    }
}

TEST_F(AppModelPreviewTest, SteppingKeepsTheViewAndMeasuresWhileComparing)
{
    // An absent key counts as on, so it has to be written as off for the measuring of picture 2
    // below to be owed to the step.
    defaults->setBool("compressOnDrop", false);
    model->setPreviewItemID(1);
    model->preview().setPreviewComparing(true);
    // The segment and the zoom are moved off the values that closing the preview restores, split
    // and fit; otherwise a step that reset them would go unnoticed.
    model->preview().setPreviewSegment(ViewSegment::after);
    model->preview().zoomPreviewIn();
    const PreviewZoom zoom = model->preview().previewZoom();

    model->preview().stepPreview(+1);
    EXPECT_EQ(model->previewItemID(), 2);
    EXPECT_TRUE(model->preview().previewComparing());
    EXPECT_EQ(model->preview().previewSegment(), ViewSegment::after);
    EXPECT_EQ(model->preview().previewZoom(), zoom);
    // Looked at on purpose: measured even with live sizes off.
    EXPECT_TRUE(model->measuring().measuringNow().contains(2));
    EXPECT_TRUE(model->measuring().lookedAtOnly().contains(2));

    // In a crop session the session moves and the preview is left alone.
    model->preview().closePreview();
    // The preview was closed just before, so an id found in previewItemID at the end could only
    // have been put there by the step.
    model->setCroppingItemID(4);
    model->preview().stepPreview(+1);
    EXPECT_EQ(model->croppingItemID(), 5);
    EXPECT_FALSE(model->previewItemID());
}

TEST_F(AppModelPreviewTest, NextComparableLooksOnlyAtTheOthersAndWraps)
{
    // Going forward from 2 the candidates are 3, 4, 5 and then 1: 3 has only its original and 4
    // and 5 have no result, which leaves 1. Going backward, 1 is the first one met.
    model->setPreviewItemID(2);
    EXPECT_EQ(model->preview().nextComparableItem(+1)->id, 1); // 3 kept its original: passed over
    EXPECT_EQ(model->preview().nextComparableItem(-1)->id, 1);
    model->setPreviewItemID(1);
    EXPECT_FALSE(model->preview().nextComparableItem(+1)); // it never lands on itself with several
    EXPECT_FALSE(model->preview().hasNextComparableItem());

    // Two pictures: only the other one is looked at.
    model->setSnapshot(snapshotOf({item(1, "a.jpg", 1000, ItemStatus::ready(), 400), item(2, "b.jpg")}));
    model->setPreviewItemID(1);
    EXPECT_FALSE(model->preview().nextComparableItem(+1));
    model->setPreviewItemID(2);
    EXPECT_EQ(model->preview().nextComparableItem(-1)->id, 1);
    // One picture: itself, when it is comparable.
    model->setSnapshot(snapshotOf({item(1, "a.jpg", 1000, ItemStatus::ready(), 400)}));
    // With a single picture there is no other to look at, so the rule of never landing on the open
    // one gives way.
    model->setPreviewItemID(1);
    EXPECT_EQ(model->preview().nextComparableItem(+1)->id, 1);
    EXPECT_TRUE(model->preview().canCompareBeforeAfter());
}

TEST_F(AppModelPreviewTest, BeforeAfterOpensTheFirstComparableAndClosesWhatIsOpen)
{
    // Nothing is open, selected or under the cursor, so the first picture with a usable result is
    // taken, which is 1.
    model->preview().toggleCompare();
    EXPECT_EQ(model->previewItemID(), 1);
    EXPECT_TRUE(model->preview().previewComparing());

    // Segment and zoom are changed first so that the second toggle has something to put back.
    model->preview().setPreviewSegment(ViewSegment::before);
    model->preview().zoomPreviewIn();
    model->preview().toggleCompare();
    EXPECT_FALSE(model->previewItemID());
    EXPECT_FALSE(model->preview().previewComparing());
    EXPECT_EQ(model->preview().previewSegment(), ViewSegment::split);
    EXPECT_EQ(model->preview().previewZoom(), PreviewZoom());

    // Neither a picture without a result nor a failed one can be compared, so the toggle must
    // leave everything closed, the comparing flag included.
    model->setSnapshot(snapshotOf({item(1, "a.jpg"), item(2, "b.jpg", 1000, ItemStatus::failed("x"))}));
    EXPECT_FALSE(model->preview().canCompareBeforeAfter());
    model->preview().toggleCompare();
    EXPECT_FALSE(model->previewItemID());
    EXPECT_FALSE(model->preview().previewComparing());
}

TEST_F(AppModelPreviewTest, BeforeAfterOpensTheCurrentPicture)
{
    QList<BatchItem> items = model->snapshot().items;
    // Pictures 1, 4 and 5 can now be compared, while 2 and 3 still cannot. Three candidates are
    // needed to tell the selection, the cursor and the first-in-list fallback apart.
    items[3] = item(4, "dog-4.jpg", 1000, ItemStatus::ready(), 300);
    items[4] = item(5, "cat-5.jpg", 1000, ItemStatus::ready(), 200);
    model->setSnapshot(snapshotOf(items));
    // The selection is asked first, then the cursor, then the whole list. {2, 4, 5} with the
    // cursor on 1 skips 2 and opens 4; {2, 3} offers nothing, so the cursor's 5 opens; an empty
    // selection with the cursor on 2 falls through to 1.
    const struct {
        const char* what;
        QSet<int> selection;
        std::optional<int> cursor;
        int opened;
    } cases[] = {
        {"the selected one", {5}, 4, 5},
        {"the first selected one that has a result", {2, 4, 5}, 1, 4},
        {"the one under the cursor", {}, 4, 4},
        {"the cursor on one without a result", {}, 2, 1},
        {"a selection without results", {2, 3}, 5, 5},
        {"nothing current", {}, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        // toggleCompare() closes a preview that is open, so without this every second row would
        // close a picture instead of opening one.
        model->preview().closePreview();
        model->setSelection(c.selection);
        model->selecting().setKeyboardPictureID(c.cursor);
        model->preview().toggleCompare();
        EXPECT_EQ(model->previewItemID(), c.opened) << c.what;
        EXPECT_TRUE(model->preview().previewComparing()) << c.what;
    }
}

TEST_F(AppModelPreviewTest, APictureMenusBeforeAfterLeavesTheCropForThePreviewOfThatPicture)
{
    model->framing().openCrop(1);
    // Asserted because the check that the crop was left would also pass if it had never opened.
    ASSERT_EQ(model->croppingItemID(), 1);
    model->preview().compareBeforeAfter(1);
    EXPECT_FALSE(model->croppingItemID());
    EXPECT_EQ(model->previewItemID(), 1);
    EXPECT_TRUE(model->preview().previewComparing());
    EXPECT_EQ(model->selecting().keyboardPictureID(), 1);
}

TEST_F(AppModelPreviewTest, APreviewedPictureThatLeftIsClosedAndTheRailReturns)
{
    model->setPreviewItemID(5);
    model->preview().setPreviewComparing(true);
    model->setRailScope(RailScope::picture);
    // Setting the snapshot is what does the tidying: picture 5 is missing from the new one, so its
    // preview, the comparing flag and the picture scope of the rail all go within this one call.
    model->setSnapshot(snapshotOf({item(1, "cat-1.jpg")}));
    EXPECT_FALSE(model->previewItemID());
    EXPECT_FALSE(model->preview().previewComparing());
    EXPECT_EQ(model->railScope(), RailScope::batch);
}

TEST_F(AppModelPreviewTest, TheHoldCarriesTheLookAndWhetherANewResultIsComing)
{
    Watermark blank = Watermark::starter(Watermark::Kind::text);
    blank.text = QStringLiteral("   ");
    CompressionSettings settings;
    settings.watermark = blank;
    model->applySettings(settings);

    // Picture 7 is not in the model's snapshot. The hold is worked out from the item passed in
    // together with the model's settings, so no lookup is needed.
    BatchItem picture = item(7, "p.jpg", 1000, ItemStatus::processing());
    picture.crop = CropChoice::clamped(0.2, 0.7, CropChoice::Fit::fill, 0.5);
    picture.orientation = Orientation(1, true);
    picture.straighten = 2.25;
    ResultHold hold = model->preview().splitPreviewHold(picture);
    EXPECT_EQ(hold.key.crop, picture.crop);
    EXPECT_EQ(hold.key.orientation, Orientation(1, true));
    // The key holds the angle to one decimal, with a half rounded up: 2.25 becomes 2.3. A double
    // holds 2.25 exactly, so this is a true tie.
    EXPECT_DOUBLE_EQ(hold.key.straighten, 2.3);
    EXPECT_FALSE(hold.key.mark); // a blank mark draws nothing
    EXPECT_EQ(hold.key.boxWidth, 0); // no exact size
    EXPECT_EQ(hold.key.boxHeight, 0);
    EXPECT_TRUE(hold.isActive);

    Watermark mark = blank;
    mark.text = QStringLiteral("© Ada");
    settings.watermark = mark;
    settings.apply(SizeShape::custom);
    settings.resizeWidth = 800;
    settings.resizeHeight = 600;
    model->applySettings(settings);
    // The hold is a value taken at the time of the call, so it must be asked for again after the
    // settings change.
    hold = model->preview().splitPreviewHold(picture);
    EXPECT_EQ(hold.key.mark, mark);
    EXPECT_EQ(hold.key.boxWidth, 800);
    EXPECT_EQ(hold.key.boxHeight, 600);
    // An unframed picture's look follows the batch's crop position, as its file does.
    BatchItem unframed = picture;
    unframed.crop = CropChoice::centred();
    settings.cropAnchor = CropAnchor::left;
    model->applySettings(settings);
    EXPECT_EQ(model->preview().splitPreviewHold(unframed).key.crop, CropChoice::at(CropAnchor::left));
    // Under the same left anchor a picture with a crop of its own keeps it; only the centred one
    // gives way to the batch.
    EXPECT_EQ(model->preview().splitPreviewHold(picture).key.crop, picture.crop);

    // A queued picture: active only when something will compress it.
    picture.status = ItemStatus::queued();
    EXPECT_TRUE(model->preview().splitPreviewHold(picture).isActive); // compress-on-drop, absent, is on
    defaults->setBool("compressOnDrop", false);
    // Both switches have to be off before a queued picture counts as waiting for nothing. After
    // that, being in the measuring set is enough on its own to make the hold active again.
    model->measuring().setLiveSizesWhenOpened(false);
    EXPECT_FALSE(model->preview().splitPreviewHold(picture).isActive);
    model->measuring().setMeasuringNow({7});
    EXPECT_TRUE(model->preview().splitPreviewHold(picture).isActive);
    picture.status = ItemStatus::ready();
    // 7 is still in the measuring set here, yet a ready picture is not active: the set matters
    // only while the picture is queued.
    EXPECT_FALSE(model->preview().splitPreviewHold(picture).isActive);
}

TEST_F(AppModelPreviewTest, APictureThatCouldNotBeReadOpensToItsFailureNeverToACrop)
{
    QList<BatchItem> items = model->snapshot().items;
    // Picture 2 fails as well and comes before 4, so code that reported the first failure of the
    // batch would name the wrong file below.
    items[1].status = ItemStatus::failed(QStringLiteral("Not a picture"));
    items[3].status = ItemStatus::failed(QStringLiteral("Not a picture"));
    model->setSnapshot(snapshotOf(items));
    ASSERT_FALSE(AppModelFraming::canCrop(items[3]));

    struct Case
    {
        const char* name;
        std::function<void()> ask;
    };
    // Three ways in, one outcome: asking for the crop directly, moving an open crop on to the
    // picture, and opening it from the keyboard cursor must all end in the preview of 4.
    const Case cases[] = {
        {"its crop", [&] { model->framing().openCrop(4); }},
        {"an open crop moved to it", [&] { model->framing().openCrop(1); model->preview().openPicture(4); }},
        {"Return on its tile", [&] {
             model->selecting().setKeyboardPicture(4);
             model->selecting().setShowsKeyboardCursor(true);
             EXPECT_TRUE(model->selecting().openPictureAtCursor());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row ends with 4 in the preview, so both ids are cleared first; otherwise a row that
        // did nothing would pass on what the last one left.
        model->setCroppingItemID(std::nullopt);
        model->preview().closePreview();
        c.ask();
        EXPECT_EQ(model->croppingItemID(), std::nullopt);
        EXPECT_EQ(model->previewItemID(), 4);
        // The block tells of the picture opened, not of the first failure in the batch.
        ASSERT_TRUE(model->pictures().itemTrouble());
        EXPECT_EQ(model->pictures().itemTrouble()->fileName, "dog-4.jpg");
    }

    // Its block's actions act on that picture, not on the first failed one.
    model->saving().performTroubleAction(Trouble::Action::showInFinder);
    EXPECT_EQ(reveal->calls, QList<QStringList>{{QStringLiteral("/pictures/dog-4.jpg")}});
}

// Stepping with the crop open keeps the crop: an unreadable picture is stepped over (both ways,
// round the ends), and with no other picture to crop the step stays where it is.
TEST_F(AppModelPreviewTest, SteppingTheCropGoesOverPicturesItCannotCrop)
{
    QList<BatchItem> items = model->snapshot().items;
    items[1].status = ItemStatus::failed(QStringLiteral("Not a picture"));
    items[3].status = ItemStatus::failed(QStringLiteral("Not a picture"));
    model->setSnapshot(snapshotOf(items));
    struct Case
    {
        int from, by, to;
    };
    // Only 1, 3 and 5 can be cropped. From 3 a step forward passes over 4 to reach 5, and from 1 a
    // step back wraps straight to 5.
    for (const Case& c : {Case{3, +1, 5}, Case{5, -1, 3}, Case{1, +1, 3}, Case{3, -1, 1}, Case{5, +1, 1}, Case{1, -1, 5}}) {
        SCOPED_TRACE(QStringLiteral("from %1 by %2").arg(c.from).arg(c.by).toStdString());
        model->framing().openCrop(c.from);
        model->preview().stepPreview(c.by);
        EXPECT_EQ(model->croppingItemID(), c.to);
        EXPECT_EQ(model->previewItemID(), std::nullopt);
    }
    // These positions are pictures 1 and 5, failed on top of 2 and 4 in the same list, so 3 alone
    // can still be cropped.
    for (const int unreadable : {0, 4}) // the third is the one left
        items[unreadable].status = ItemStatus::failed(QStringLiteral("Not a picture"));
    model->setSnapshot(snapshotOf(items));
    // The last row left the crop on 5, which the new snapshot has just made unreadable, so the
    // session is opened afresh on 3.
    model->framing().openCrop(3);
    model->preview().stepPreview(+1);
    EXPECT_EQ(model->croppingItemID(), 3);
}

TEST_F(AppModelPreviewTest, APictureFoundUnreadableBeforeItsTurnIsNeverCropped)
{
    // Still queued, but the intake's check already found no picture in the file.
    QList<BatchItem> items = model->snapshot().items;
    // Picture 3 was ready, so it is put back in the queue first; the diagnosis alone then has to
    // rule the crop out, since the status does not.
    items[2].status = ItemStatus::queued();
    items[2].diagnosis = Diagnosis::unreadable();
    model->setSnapshot(snapshotOf(items));
    ASSERT_TRUE(items[2].status.isQueuedOrProcessing());
    EXPECT_FALSE(AppModelFraming::canCrop(items[2]));

    model->framing().openCrop(3);
    // openCrop() does not simply refuse: it opens the preview of the same picture in place of the
    // crop.
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
    EXPECT_EQ(model->previewItemID(), 3);
    // A picture the check found readable is cropped as before.
    model->framing().openCrop(2);
    EXPECT_EQ(model->croppingItemID(), 2);
}

TEST_F(AppModelPreviewTest, ACropLeavesForThePreviewWhenItsPictureFailsToRead)
{
    model->framing().openCrop(2);
    ASSERT_EQ(model->croppingItemID(), 2);
    QList<BatchItem> items = model->snapshot().items;
    items[1].status = ItemStatus::failed(QStringLiteral("Not a picture"));
    // The session ends inside setSnapshot(), with no further call, and the same picture carries on
    // in the preview.
    model->setSnapshot(snapshotOf(items));
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
    EXPECT_EQ(model->previewItemID(), 2);

    // A picture whose output could not be written was read: it can still be cropped.
    items[3].status = ItemStatus::failed(QStringLiteral("No room"));
    // The status is failed just as for picture 2; the write problem is what tells the two apart
    // and keeps the crop available.
    items[3].writeProblem = WriteProblem::outOfSpace;
    model->setSnapshot(snapshotOf(items));
    model->preview().closePreview();
    model->framing().openCrop(4);
    EXPECT_EQ(model->croppingItemID(), 4);
}

} // namespace
