/*
 * Checks what the queue shows for a batch: which pictures the search text and the status filter
 * let through, and in what order the sort puts them. The tests build a model from fixed items,
 * change the queue object that the model owns and read its visible items back as ids or names.
 * Search, filter and sort are state held on that queue, so a later step in a test starts from what
 * the earlier ones left.
 */
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "QueueItems.h"

#include <QSignalSpy>

using namespace QueueItems;

namespace {

class AppModelQueueTest : public QueueFixture
{
};

TEST_F(AppModelQueueTest, SearchFoldsCaseAndAccentsAndMatchesTheDisplayName)
{
    // The source is IMG_1.heic but the list shows Hero.heic, so "hero" must find this item and
    // "img" must not.
    BatchItem hero = item(3, "IMG_1.heic");
    hero.customName = QStringLiteral("Hero");
    const auto model = modelOf({item(1, "Cat.jpg"), item(2, "e.png"), hero, item(4, "Café.jpg")});
    struct Case
    {
        QString text;
        QStringList found;
    };
    // Spaces and tabs around the text are dropped before matching. É, as one character or as e
    // plus an accent, folds to a plain e, which every name but Cat.jpg contains.
    const Case cases[] = {
        {"  ", {"Cat.jpg", "e.png", "Hero.heic", "Café.jpg"}},
        {"\tcat ", {"Cat.jpg"}},
        {QString::fromUtf8("É"), {"e.png", "Hero.heic", "Café.jpg"}},
        {QString::fromUtf8("e\u0301"), {"e.png", "Hero.heic", "Café.jpg"}}, // a combining accent
        {"CAFE", {"Café.jpg"}},
        {"hero", {"Hero.heic"}},
        {"img", {}}, // the source's name no longer counts
        {QString::fromUtf8("🐱"), {}},
        {QString::fromUtf8("שלום"), {}},
        {"a\nb", {}},
    };
    // One model serves all the cases, so a new text has to replace the last search, not narrow it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        model->queue().setSearchText(c.text);
        EXPECT_EQ(names(model->queue().visibleItems()), c.found);
    }
}

TEST_F(AppModelQueueTest, OnlySpacesAndTabsAreNoSearch)
{
    const auto model = modelOf({});
    for (const char* blank : {"", " ", "\t \t"}) {
        model->queue().setSearchText(blank);
        EXPECT_FALSE(model->queue().isSearching()) << blank;
    }
    for (const char* text : {" a ", "\n"}) {
        model->queue().setSearchText(text);
        EXPECT_TRUE(model->queue().isSearching()) << text;
    }
}

TEST_F(AppModelQueueTest, FiltersAdmitByStatusAndTheItemsOwnFlags)
{
    BatchItem optimal = item(3, "optimal.jpg", 100, ItemStatus::ready(), 100);
    optimal.alreadyOptimal = true;
    BatchItem mustKeep = item(4, "anim.gif", 100, ItemStatus::ready(), 100);
    mustKeep.mustKeepOriginal = true;
    BatchItem stillQueued = item(6, "later.jpg");
    stillQueued.alreadyOptimal = true; // not compressed yet: not kept either
    const auto model = modelOf({item(1, "queued.jpg"), item(2, "broken.jpg", 100, ItemStatus::failed("x")), optimal,
                                mustKeep, item(5, "small.jpg", 100, ItemStatus::ready(), 40), stillQueued});
    // Items 1 and 6 are still queued and appear under all alone. Among the ready ones either flag
    // means kept (3 and 4), and the one with neither flag is compressed (5).
    const std::pair<AppModel::SearchFilter, QList<int>> cases[] = {
        {AppModel::SearchFilter::all, {1, 2, 3, 4, 5, 6}},
        {AppModel::SearchFilter::needsAttention, {2}},
        {AppModel::SearchFilter::kept, {3, 4}},
        {AppModel::SearchFilter::compressed, {5}},
    };
    model->queue().setSearchText("anim"); // the filter menu's rows ignore the search
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(ids(model->queue().items(filter)), expected) << AppModelQueue::rawValue(filter).toStdString();
        EXPECT_EQ(AppModelQueue::searchFilterFromRawValue(AppModelQueue::rawValue(filter)), filter);
    }
    model->queue().setSearchFilter(AppModel::SearchFilter::kept);
    // Search and filter apply together here: kept alone gives 3 and 4, and the text "anim" set
    // above leaves only 4.
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{4}));
    EXPECT_EQ(AppModelQueue::allSearchFilters().size(), 4);
    // A string that is no filter's raw value gives an empty result instead of a default filter.
    EXPECT_FALSE(AppModelQueue::searchFilterFromRawValue("All"));
}

TEST_F(AppModelQueueTest, HeaderClicksCycleAndAnotherHeaderStartsAscending)
{
    const auto model = modelOf({item(1, "b.jpg", 200), item(2, "c.jpg", 300), item(3, "a.jpg", 100)});
    model->queue().setSort(SortKey::original);
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{2, 1, 3})); // biggest first
    model->queue().setSort(SortKey::original);
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{3, 1, 2})); // smallest first
    // A change of header starts unreversed, whatever the clicks on the last one did.
    model->queue().setSort(SortKey::name);
    EXPECT_EQ(model->queue().sortKey(), SortKey::name);
    EXPECT_FALSE(model->queue().sortReversed());
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{3, 1, 2})); // A to Z

    model->queue().setSort(SortKey::name);
    // Second and third clicks on name: the third ends the cycle and goes back to the added key,
    // which needs no rank.
    model->queue().setSort(SortKey::name);
    EXPECT_EQ(model->queue().sortKey(), SortKey::added);
    EXPECT_TRUE(model->queue().sortRank().isEmpty());
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{1, 2, 3})); // batch order
}

TEST_F(AppModelQueueTest, AddedReversedShowsTheBatchBackwards)
{
    const auto model = modelOf({item(1, "a.jpg"), item(2, "b.jpg"), item(3, "c.jpg")});
    QSignalSpy ranked(&model->queue(), &AppModelQueue::sortRankChanged);
    // Batch order has an empty rank, but the reversed batch needs a real one, so this fills it and
    // signals once.
    model->queue().setSortReversed(true);
    EXPECT_FALSE(model->queue().sortRank().isEmpty());
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{3, 2, 1}));
    model->queue().setSortReversed(true); // the same value: nothing ranked again
    EXPECT_EQ(ranked.count(), 1);
}

TEST_F(AppModelQueueTest, TheOrderHoldsStillDuringARun)
{
    QList<BatchItem> batch{item(1, "c.png"), item(2, "b.png")};
    const auto model = modelOf(batch);
    model->queue().setSort(SortKey::name);
    ASSERT_EQ(ids(model->queue().visibleItems()), (QList<int>{2, 1}));

    // By name aaa.png belongs first, but while the batch runs it joins at the end and the rows
    // already shown keep their places. The snapshot after the run ranks everything again: 3, 2, 1.
    batch.append(item(3, "aaa.png", 1000, ItemStatus::processing()));
    model->setSnapshot(snapshotOf(batch, true));
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{2, 1, 3}));

    batch.last().status = ItemStatus::ready();
    model->setSnapshot(snapshotOf(batch, false));
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{3, 2, 1}));
}

TEST_F(AppModelQueueTest, FindAPictureAsksTheFieldForFocusEachTime)
{
    const auto model = modelOf({});
    QSignalSpy requests(&model->queue(), &AppModelQueue::searchFocusRequestsChanged);
    // Requests are counted, not flagged, so a second one still changes the value and signals
    // again.
    model->queue().requestSearchFocus();
    model->queue().requestSearchFocus();
    EXPECT_EQ(model->queue().searchFocusRequests(), 2);
    EXPECT_EQ(requests.count(), 2);
}

} // namespace
