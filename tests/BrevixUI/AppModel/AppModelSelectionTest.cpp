#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "QueueItems.h"

using namespace QueueItems;

namespace {

class AppModelSelection : public QueueFixture
{
protected:
    // Five pictures; "dog" ones are 2 and 4, so a search for "dog" hides 1, 3 and 5.
    std::unique_ptr<AppModel> model = modelOf({item(1, "cat-1.jpg"), item(2, "dog-2.jpg"), item(3, "cat-3.jpg"),
                                               item(4, "dog-4.jpg"), item(5, "cat-5.jpg")});
    QSet<int> selection() const { return model->selection(); }
};

TEST_F(AppModelSelection, ShiftClicksTickTheShownRunAndNeverUntick)
{
    model->extendSelection(2); // no anchor: just this one, anchored
    EXPECT_EQ(selection(), (QSet<int>{2}));
    EXPECT_EQ(model->selectionAnchor(), 2);
    model->extendSelection(4);
    EXPECT_EQ(selection(), (QSet<int>{2, 3, 4}));
    EXPECT_EQ(model->selectionAnchor(), 4);
    model->extendSelection(3); // back inside the run: nothing unticked
    EXPECT_EQ(selection(), (QSet<int>{2, 3, 4}));

    model->queue().setSearchText("cat");
    model->extendSelection(4); // hidden: nothing changes
    EXPECT_EQ(model->selectionAnchor(), 3);
    model->extendSelection(5);
    EXPECT_EQ(selection(), (QSet<int>{2, 3, 4, 5}));
    // Ticked pictures the search hides are out of scope.
    EXPECT_EQ(ids(model->selectedItems()), (QList<int>{3, 5}));
    EXPECT_EQ(model->scopeIDs(), (QSet<int>{3, 5}));
}

TEST_F(AppModelSelection, AHiddenAnchorCountsAsNone)
{
    model->toggleSelection(2);
    model->queue().setSearchText("cat");
    model->extendSelection(5);
    EXPECT_EQ(selection(), (QSet<int>{2, 5}));
    EXPECT_EQ(model->selectionAnchor(), 5);
}

TEST_F(AppModelSelection, SelectAllUnticksTheShownAndKeepsTheHidden)
{
    model->toggleSelection(1);
    model->queue().setSearchText("dog");
    model->toggleSelection(2);
    model->toggleSelection(4);
    model->selectAllVisible();
    EXPECT_EQ(selection(), (QSet<int>{1}));
    EXPECT_FALSE(model->isSelecting());
    model->selectAllVisible();
    EXPECT_EQ(selection(), (QSet<int>{1, 2, 4}));
    EXPECT_TRUE(model->isSelecting());

    model->setLayout(MainWindowLayout::list);
    model->selectAllVisible(); // the list has no select mode
    EXPECT_FALSE(model->isSelecting());
}

TEST_F(AppModelSelection, EscapeEndsOnlyASelectionItCanSee)
{
    model->toggleSelection(1);
    model->queue().setSearchText("dog");
    EXPECT_FALSE(model->cancelSelection());
    EXPECT_EQ(selection(), (QSet<int>{1}));

    model->setSelecting(true);
    model->setPreviewItemID(2); // Escape belongs to the preview
    EXPECT_FALSE(model->cancelSelection());
    EXPECT_TRUE(model->isSelecting());
    model->setPreviewItemID(std::nullopt);
    EXPECT_TRUE(model->cancelSelection());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_FALSE(model->isSelecting());
}

TEST_F(AppModelSelection, ListArrowsSelectWhereTheyLandWithoutWrapping)
{
    model->setLayout(MainWindowLayout::list);
    EXPECT_FALSE(model->handleArrowPress(TileMove::left, false));
    EXPECT_FALSE(model->handleArrowPress(TileMove::right, false));

    EXPECT_TRUE(model->handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->keyboardPictureID(), 1);
    EXPECT_EQ(selection(), (QSet<int>{1}));

    model->setKeyboardPictureID(std::nullopt);
    model->clearSelection();
    EXPECT_TRUE(model->handleArrowPress(TileMove::up, false));
    EXPECT_EQ(model->keyboardPictureID(), 5);
    EXPECT_TRUE(model->handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->keyboardPictureID(), 5);
    EXPECT_EQ(selection(), (QSet<int>{5}));
    EXPECT_EQ(model->arrowSerial(), 0); // the list never hands presses on
}

TEST_F(AppModelSelection, ShiftArrowsInTheListGrowTheRun)
{
    model->setLayout(MainWindowLayout::list);
    model->setKeyboardPicture(3);
    model->handleArrowPress(TileMove::down, true);
    EXPECT_EQ(selection(), (QSet<int>{3, 4}));
    model->handleArrowPress(TileMove::down, true);
    EXPECT_EQ(selection(), (QSet<int>{3, 4, 5}));
    model->handleArrowPress(TileMove::up, true); // back up: nothing unticked
    EXPECT_EQ(selection(), (QSet<int>{3, 4, 5}));
    EXPECT_EQ(model->keyboardPictureID(), 4);
}

TEST_F(AppModelSelection, GridArrowsGoToTheGridAndReturnOpensOnlyAfterOne)
{
    EXPECT_TRUE(model->handleArrowPress(TileMove::right, false));
    EXPECT_TRUE(model->handleArrowPress(TileMove::right, false));
    EXPECT_EQ(model->arrowPress(), (AppModel::ArrowPress{TileMove::right, false, 2}));
    model->arrowLanded(1, std::nullopt, false);
    EXPECT_TRUE(model->showsKeyboardCursor());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(model->openPictureAtCursor());
    EXPECT_EQ(model->croppingItemID(), 1);
    EXPECT_EQ(model->previewItemID(), std::nullopt);

    // With a picture open, arrows are the stage's.
    EXPECT_FALSE(model->handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->arrowSerial(), 2);
    EXPECT_FALSE(model->openPictureAtCursor());

    model->setCroppingItemID(std::nullopt);
    model->setKeyboardPicture(2); // a click hides the ring
    EXPECT_FALSE(model->openPictureAtCursor());
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
}

TEST_F(AppModelSelection, ShiftArrowsInTheGridStartSelectModeFromTheTileLeft)
{
    model->arrowLanded(3, 2, true);
    EXPECT_TRUE(model->isSelecting());
    EXPECT_EQ(selection(), (QSet<int>{2, 3}));
    EXPECT_EQ(model->selectionAnchor(), 3);
}

TEST_F(AppModelSelection, ArrowsAreIgnoredWhileCroppingOrEditingAMarkOrWithNothingShown)
{
    model->setCroppingItemID(1);
    EXPECT_FALSE(model->handleArrowPress(TileMove::down, false));
    model->setCroppingItemID(std::nullopt);
    model->watermarkEditing().setEditingWatermark(WatermarkEditing{});
    EXPECT_FALSE(model->handleArrowPress(TileMove::down, false));
    model->watermarkEditing().setEditingWatermark(std::nullopt);
    model->queue().setSearchText("nothing like it");
    EXPECT_FALSE(model->handleArrowPress(TileMove::down, false));
    EXPECT_EQ(model->arrowSerial(), 0);
}

TEST_F(AppModelSelection, ALayoutChangeEmptiesTheSelectionAndDrawsWithoutChromeAnimation)
{
    model->setSelecting(true);
    model->toggleSelection(1);
    model->setPreviewItemID(1);
    model->setLayout(MainWindowLayout::grid);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_TRUE(model->isSelecting());
    EXPECT_FALSE(model->selectionBarAnimates());
    EXPECT_FALSE(model->chromeAnimates());
    EXPECT_EQ(model->previewItemID(), std::nullopt);
    EXPECT_TRUE(waitFor([&] { return model->chromeAnimates(); }));

    model->toggleSelection(1);
    model->setCroppingItemID(1);
    model->setLayout(MainWindowLayout::list);
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_FALSE(model->isSelecting());
    EXPECT_FALSE(model->layoutIsGrid());
    EXPECT_EQ(model->croppingItemID(), std::nullopt);
}

TEST_F(AppModelSelection, PicturesThatLeaveTheBatchLeaveTheSelection)
{
    model->toggleSelection(1);
    model->toggleSelection(2); // the anchor
    model->setPreviewItemID(2);
    model->setLookedAtOnly({1, 2});
    model->setSnapshot(snapshotOf({item(1, "cat-1.jpg"), item(3, "cat-3.jpg")}));
    EXPECT_EQ(selection(), (QSet<int>{1}));
    EXPECT_EQ(model->selectionAnchor(), std::nullopt);
    EXPECT_EQ(model->previewItemID(), std::nullopt);
    EXPECT_EQ(model->lookedAtOnly(), (QSet<int>{1}));

    model->setSelecting(true);
    model->queue().setSearchFilter(AppModel::SearchFilter::needsAttention);
    model->queue().setSearchText("cat");
    model->setSnapshot(snapshotOf({}));
    EXPECT_FALSE(model->isSelecting());
    EXPECT_TRUE(selection().isEmpty());
    EXPECT_EQ(model->queue().searchFilter(), AppModel::SearchFilter::all);
    EXPECT_EQ(model->queue().searchText(), "cat"); // the text is kept
}

} // namespace
