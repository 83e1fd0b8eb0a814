// The grid over a model shows the pictures the search and the filter leave, as they change.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/QueueList/NoMatchLine.h"

namespace {

using ContactSheetSearch = QueueFixture;

TEST_F(ContactSheetSearch, TypedTextAndTheFilterNarrowTheTiles)
{
    using namespace QueueItems;
    const auto model = modelOf({item(1, "cat.jpg"), item(2, "dog.jpg", 100, ItemStatus::failed("x"))});
    // Declared after the model, so it is destroyed first and never outlives the model it shows.
    std::unique_ptr<QWidget> sheet(makeContactSheetView(*model, *defaults, nullptr));
    auto* view = static_cast<ContactSheetView*>(sheet.get());
    EXPECT_EQ(view->tileCount(), 2);
    model->queue().setSearchText("cat");
    EXPECT_EQ(view->tileCount(), 1);
    // The text is cleared first so that the filter acts alone: "cat" together with needsAttention
    // would leave no tile, as only the dog picture failed.
    model->queue().setSearchText("");
    model->queue().setSearchFilter(AppModel::SearchFilter::needsAttention);
    EXPECT_EQ(ids(view->plan().items), QList<int>{2});
}

TEST_F(ContactSheetSearch, HidingEveryPictureSaysSoAtTheTopInsteadOfLeavingTheGridBlank)
{
    using namespace QueueItems;
    const auto model = modelOf({item(1, "cat.jpg"), item(2, "dog.jpg")});
    std::unique_ptr<QWidget> sheet(makeContactSheetView(*model, *defaults, nullptr));
    sheet->resize(800, 500);
    const auto line = [&] { return sheet->findChild<NoMatchLine*>(); };
    ASSERT_NE(line(), nullptr);
    // The sheet is never shown, so isVisible() would be false throughout; isVisibleTo() tells
    // whether the line would appear if the sheet did.
    EXPECT_FALSE(line()->isVisibleTo(sheet.get()));

    // A status filter that leaves nothing: the line with the search's two fixed parts only.
    model->queue().setSearchFilter(AppModel::SearchFilter::needsAttention);
    EXPECT_TRUE(line()->isVisibleTo(sheet.get()));
    EXPECT_EQ(line()->text(), u"No file matches \u201C\u201D."_qs);
    EXPECT_EQ(line()->geometry().topLeft(), QPoint(24, 0));
    // A margin of 24 on both sides: 800 - 48 leaves 752.
    EXPECT_EQ(line()->width(), 800 - 2 * 24);

    model->queue().setSearchFilter(AppModel::SearchFilter::all);
    // The spaces around the word must not appear between the quotes.
    model->queue().setSearchText(" zebra ");
    EXPECT_EQ(line()->text(), u"No file matches \u201Czebra\u201D."_qs);
    // Clearing the search brings the pictures back, so the line must hide again.
    model->queue().setSearchText("");
    EXPECT_FALSE(line()->isVisibleTo(sheet.get()));
}

}
