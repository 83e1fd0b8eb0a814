// The grid over a model shows the pictures the search and the filter leave, as they change.
#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"

namespace {

using ContactSheetSearch = QueueFixture;

TEST_F(ContactSheetSearch, TypedTextAndTheFilterNarrowTheTiles)
{
    using namespace QueueItems;
    const auto model = modelOf({item(1, "cat.jpg"), item(2, "dog.jpg", 100, ItemStatus::failed("x"))});
    std::unique_ptr<QWidget> sheet(makeContactSheetView(*model, *defaults, nullptr));
    auto* view = static_cast<ContactSheetView*>(sheet.get());
    EXPECT_EQ(view->tileCount(), 2);
    model->setSearchText("cat");
    EXPECT_EQ(view->tileCount(), 1);
    model->setSearchText("");
    model->setSearchFilter(AppModel::SearchFilter::needsAttention);
    EXPECT_EQ(ids(view->plan().items), QList<int>{2});
}

}
