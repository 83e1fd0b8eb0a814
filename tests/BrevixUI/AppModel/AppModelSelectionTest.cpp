/*
 * These tests check how clicks, arrow keys, Escape, searches and layout changes move the
 * selection, its anchor and the keyboard cursor. A search only narrows what is shown: hidden
 * pictures keep their ticks but drop out of the scope that actions work on. In the list an arrow
 * press is carried out at once, while in the grid handleArrowPress() only records it and
 * arrowLanded() later reports where it ended.
 */
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "QueueItems.h"

using namespace QueueItems;

namespace {

// Each test gets a fresh model, which starts in the grid layout with nothing ticked.
class AppModelSelectionTest : public QueueFixture
{
protected:
    // Five pictures; "dog" ones are 2 and 4, so a search for "dog" hides 1, 3 and 5.
    std::unique_ptr<AppModel> model = modelOf({item(1, "cat-1.jpg"), item(2, "dog-2.jpg"), item(3, "cat-3.jpg"),
                                               item(4, "dog-4.jpg"), item(5, "cat-5.jpg")});
    QSet<int> selection() const { return model->selection(); }
};

// A shift click ticks everything shown between the anchor and the clicked picture, then makes that
// picture the new anchor. From 2 to 4 this gives 2, 3, 4; going back to 3 only moves the anchor.
TEST_F(AppModelSelectionTest, ShiftClicksTickTheShownRunAndNeverUntick)
{
    model->selecting().extendSelection(2); // no anchor: just this one, anchored
    EXPECT_EQ(selection(), (QSet<int>{2}));
    EXPECT_EQ(model->selecting().selectionAnchor(), 2);
    model->selecting().extendSelection(4);
    EXPECT_EQ(selection(), (QSet<int>{2, 3, 4}));
    EXPECT_EQ(model->selecting().selectionAnchor(), 4);
    model->selecting().extendSelection(3); // back inside the run: nothing unticked
    EXPECT_EQ(selection(), (QSet<int>{2, 3, 4}));

    model->queue().setSearchText("cat");
    model->selecting().extendSelection(4); // hidden: nothing changes
    EXPECT_EQ(model->selecting().selectionAnchor(), 3);
    // The anchor is 3 and the search shows 1, 3 and 5, so the run is 3 and 5. Picture 4 is in the
    // result only because it was ticked before.
    model->selecting().extendSelection(5);
    EXPECT_EQ(selection(), (QSet<int>{2, 3, 4, 5}));
    // Ticked pictures the search hides are out of scope.
    EXPECT_EQ(ids(model->selecting().selectedItems()), (QList<int>{3, 5}));
    EXPECT_EQ(model->selecting().scopeIDs(), (QSet<int>{3, 5}));
}

// A run needs both ends in view. Picture 2 is the anchor but hidden by the search, so the click
// ticks 5 alone and leaves 3, which is shown, unticked.
TEST_F(AppModelSelectionTest, AHiddenAnchorCountsAsNone)
{
    model->selecting().toggleSelection(2);
    model->queue().setSearchText("cat");
    model->selecting().extendSelection(5);
    EXPECT_EQ(selection(), (QSet<int>{2, 5}));
    EXPECT_EQ(model->selecting().selectionAnchor(), 5);
}

// With every shown picture ticked, selectAllVisible() unticks them, otherwise it ticks them all.
// Picture 1 is hidden and keeps its tick both times, even though select mode ends after the first
// call.
TEST_F(AppModelSelectionTest, SelectAllUnticksTheShownAndKeepsTheHidden)
{
    model->selecting().toggleSelection(1);
    model->queue().setSearchText("dog");
    model->selecting().toggleSelection(2);
    model->selecting().toggleSelection(4);
    model->selecting().selectAllVisible();
    EXPECT_EQ(selection(), (QSet<int>{1}));
    EXPECT_FALSE(model->isSelecting());
    model->selecting().selectAllVisible();
    EXPECT_EQ(selection(), (QSet<int>{1, 2, 4}));
    EXPECT_TRUE(model->isSelecting());

    model->selecting().setLayout(MainWindowLayout::list);
    model->selecting().selectAllVisible(); // the list has no select mode
    EXPECT_FALSE(model->isSelecting());
}

// cancelSelection() returns whether it used the key, so that Escape can go elsewhere when it did
// not. A tick hidden by the search is not enough, but select mode is.
TEST_F(AppModelSelectionTest, EscapeEndsOnlyASelectionItCanSee)
{
    model->selecting().toggleSelection(1);
    model->queue().setSearchText("dog");
    EXPECT_FALSE(model->selecting().cancelSelection());
    EXPECT_EQ(selection(), (QSet<int>{1}));

    model->selecting().setSelecting(true);
    model->setPreviewItemID(2); // Escape belongs to the preview
    EXPECT_FALSE(model->selecting().cancelSelection());
    EXPECT_TRUE(model->isSelecting());
    model->setPreviewItemID(std::nullopt);
    // Once Escape does apply, the whole selection goes, including the hidden picture 1.
    EXPECT_TRUE(model->selecting().cancelSelection());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_FALSE(model->isSelecting());
}

// Without a cursor, down starts at the first picture and up at the last. Down on the last one
// stays there but still counts as handled, while left and right are refused.
TEST_F(AppModelSelectionTest, ListArrowsSelectWhereTheyLandWithoutWrapping)
{
    model->selecting().setLayout(MainWindowLayout::list);
    EXPECT_FALSE(model->selecting().handleArrowPress(TileMove::left, false));
    EXPECT_FALSE(model->selecting().handleArrowPress(TileMove::right, false));

    EXPECT_TRUE(model->selecting().handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 1);
    EXPECT_EQ(selection(), (QSet<int>{1}));

    model->selecting().setKeyboardPictureID(std::nullopt);
    model->selecting().clearSelection();
    EXPECT_TRUE(model->selecting().handleArrowPress(TileMove::up, false));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 5);
    EXPECT_TRUE(model->selecting().handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 5);
    EXPECT_EQ(selection(), (QSet<int>{5}));
    EXPECT_EQ(model->selecting().arrowSerial(), 0); // the list never hands presses on
}

// The first shift press also ticks the picture it starts from, so 3 and 4 are ticked after one
// step. Going back up moves the cursor to 4 and leaves 5 ticked.
TEST_F(AppModelSelectionTest, ShiftArrowsInTheListGrowTheRun)
{
    model->selecting().setLayout(MainWindowLayout::list);
    model->selecting().setKeyboardPicture(3);
    model->selecting().handleArrowPress(TileMove::down, true);
    EXPECT_EQ(selection(), (QSet<int>{3, 4}));
    model->selecting().handleArrowPress(TileMove::down, true);
    EXPECT_EQ(selection(), (QSet<int>{3, 4, 5}));
    model->selecting().handleArrowPress(TileMove::up, true); // back up: nothing unticked
    EXPECT_EQ(selection(), (QSet<int>{3, 4, 5}));
    EXPECT_EQ(model->selecting().keyboardPictureID(), 4);
}

TEST_F(AppModelSelectionTest, GridArrowsGoToTheGridAndReturnOpensOnlyAfterOne)
{
    EXPECT_TRUE(model->selecting().handleArrowPress(TileMove::right, false));
    EXPECT_TRUE(model->selecting().handleArrowPress(TileMove::right, false));
    // The serial tells two equal presses apart; without it the second press to the right would
    // look like no change.
    EXPECT_EQ(model->selecting().arrowPress(), (AppModelSelection::ArrowPress{TileMove::right, false, 2}));
    // A plain arrow in the grid moves the cursor and ticks nothing, unlike in the list. The
    // landing also shows the ring, which openPictureAtCursor() needs.
    model->selecting().arrowLanded(1, std::nullopt, false);
    EXPECT_TRUE(model->selecting().showsKeyboardCursor());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(model->selecting().openPictureAtCursor());
    EXPECT_EQ(model->croppingItemID(), 1);
    EXPECT_EQ(model->previewItemID(), std::nullopt);

    // With a picture open, arrows are the stage's.
    EXPECT_FALSE(model->selecting().handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->selecting().arrowSerial(), 2);
    EXPECT_FALSE(model->selecting().openPictureAtCursor());

    model->setCroppingItemID(std::nullopt);
    model->selecting().setKeyboardPicture(2); // a click hides the ring
    EXPECT_FALSE(model->selecting().openPictureAtCursor());
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
}

TEST_F(AppModelSelectionTest, ShiftArrowsInTheGridStartSelectModeFromTheTileLeft)
{
    // The arguments are the tile reached, the tile left and whether shift was held. Both tiles are
    // ticked, and the one reached becomes the anchor.
    model->selecting().arrowLanded(3, 2, true);
    EXPECT_TRUE(model->isSelecting());
    EXPECT_EQ(selection(), (QSet<int>{2, 3}));
    EXPECT_EQ(model->selecting().selectionAnchor(), 3);
}

// Each state is undone before the next one is set, so every refusal has a single cause. The serial
// still at 0 shows that no press was recorded for the grid.
TEST_F(AppModelSelectionTest, ArrowsAreIgnoredWhileCroppingOrEditingAMarkOrWithNothingShown)
{
    model->setCroppingItemID(1);
    EXPECT_FALSE(model->selecting().handleArrowPress(TileMove::down, false));
    model->setCroppingItemID(std::nullopt);
    model->setEditingWatermark(WatermarkEditing{});
    EXPECT_FALSE(model->selecting().handleArrowPress(TileMove::down, false));
    model->setEditingWatermark(std::nullopt);
    model->queue().setSearchText("nothing like it");
    EXPECT_FALSE(model->selecting().handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->selecting().arrowSerial(), 0);
}

// Setting the grid again empties the selection although the layout stays the same, but select mode
// survives. Moving to the list ends that mode too, and either call closes an open preview or crop.
TEST_F(AppModelSelectionTest, ALayoutChangeEmptiesTheSelectionAndDrawsWithoutChromeAnimation)
{
    model->selecting().setSelecting(true);
    model->selecting().toggleSelection(1);
    model->setPreviewItemID(1);
    model->selecting().setLayout(MainWindowLayout::grid);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(model->isSelecting());
    EXPECT_FALSE(model->selecting().selectionBarAnimates());
    EXPECT_FALSE(model->selecting().chromeAnimates());
    EXPECT_EQ(model->previewItemID(), std::nullopt);
    // The animation is off only for the change itself and comes back later through the event loop.
    EXPECT_TRUE(waitFor([&] { return model->selecting().chromeAnimates(); }));

    model->selecting().toggleSelection(1);
    model->setCroppingItemID(1);
    model->selecting().setLayout(MainWindowLayout::list);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_FALSE(model->isSelecting());
    EXPECT_FALSE(model->selecting().layoutIsGrid());
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
}

// A new snapshot drops each id that is no longer in the batch from the selection, anchor, preview
// and looked-at set. Picture 2 was in all four, while picture 1 stays ticked.
TEST_F(AppModelSelectionTest, PicturesThatLeaveTheBatchLeaveTheSelection)
{
    model->selecting().toggleSelection(1);
    model->selecting().toggleSelection(2); // the anchor
    model->setPreviewItemID(2);
    model->measuring().setLookedAtOnly({1, 2});
    model->setSnapshot(snapshotOf({item(1, "cat-1.jpg"), item(3, "cat-3.jpg")}));
    EXPECT_EQ(selection(), (QSet<int>{1}));
    EXPECT_EQ(model->selecting().selectionAnchor(), std::nullopt);
    EXPECT_EQ(model->previewItemID(), std::nullopt);
    EXPECT_EQ(model->measuring().lookedAtOnly(), (QSet<int>{1}));

    model->selecting().setSelecting(true);
    model->queue().setSearchFilter(AppModel::SearchFilter::needsAttention);
    model->queue().setSearchText("cat");
    // An empty batch also ends select mode and sets the filter back to all, since neither has
    // anything left to work on.
    model->setSnapshot(snapshotOf({}));
    EXPECT_FALSE(model->isSelecting());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(model->queue().searchFilter(), AppModel::SearchFilter::all);
    EXPECT_EQ(model->queue().searchText(), "cat"); // the text is kept
}

} // namespace
