#include "QueueItems.h"

#include "BrevixUI/AppModel/SortKey.h"
#include "BrevixUI/AppModel/StatusWord.h"

using namespace QueueItems;

namespace {

// 1 saved 67 %, 2 not compressed yet, 3 the same original size as 1 and saved 3 %, 4 unreadable.
QList<BatchItem> fourPictures()
{
    return {item(1, "IMG_10.jpg", 300, ItemStatus::ready(), 100), item(2, "img_2.jpg", 100),
            item(3, "b.png", 300, ItemStatus::ready(), 290), item(4, "A.png", 200, ItemStatus::failed("x"))};
}

TEST(SortKey, OrdersEachKeyBothWaysWithTiesAndMissingValuesInBatchOrder)
{
    struct Case
    {
        SortKey key;
        QList<int> normal;
        QList<int> reversed;
    };
    const Case cases[] = {
        {SortKey::added, {1, 2, 3, 4}, {4, 3, 2, 1}},
        // Digit runs by value and letters without case: IMG_2 before IMG_10.
        {SortKey::name, {4, 3, 2, 1}, {1, 2, 3, 4}},
        // 1 and 3 tie and keep their order in both directions.
        {SortKey::original, {1, 3, 4, 2}, {2, 4, 1, 3}},
        // 2 and 4 have no result: last both ways.
        {SortKey::compressed, {3, 1, 2, 4}, {1, 3, 2, 4}},
        {SortKey::saved, {1, 3, 2, 4}, {3, 1, 2, 4}},
        // Unreadable, Queued, Ready, Ready.
        {SortKey::status, {4, 2, 1, 3}, {1, 3, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SortKeys::rawValue(c.key).toStdString());
        EXPECT_EQ(ids(SortKeys::sorted(c.key, fourPictures(), false)), c.normal);
        EXPECT_EQ(ids(SortKeys::sorted(c.key, fourPictures(), true)), c.reversed);
        EXPECT_TRUE(SortKeys::sorted(c.key, {}, true).isEmpty());
    }
}

TEST(SortKey, APictureWithTwoOutputsHasNoSavingAndSortsLast)
{
    BatchItem two = item(1, "two.jpg", 1000, ItemStatus::ready());
    ItemOutput output;
    output.bytes = 100;
    two.setOutputs({output, output});
    const QList<BatchItem> items{two, item(2, "grew.jpg", 100, ItemStatus::ready(), 150),
                                 item(3, "half.jpg", 100, ItemStatus::ready(), 50)};
    EXPECT_EQ(ids(SortKeys::sorted(SortKey::saved, items, false)), (QList<int>{3, 2, 1}));
    EXPECT_EQ(ids(SortKeys::sorted(SortKey::saved, items, true)), (QList<int>{2, 3, 1}));
}

TEST(SortKey, StatusWordsAndTheirRanks)
{
    BatchItem changed = item(1, "a.jpg", 1, ItemStatus::ready());
    changed.hasEarlierSave = true;
    BatchItem skipped = item(2, "b.jpg", 1, ItemStatus::saved());
    skipped.alreadyOptimal = true;
    const std::pair<BatchItem, QString> cases[] = {
        {changed, "Changed"},
        {skipped, "Skipped"},
        {item(3, "c.jpg", 1, ItemStatus::processing()), "Compressing"},
        {item(4, "d.jpg", 1, ItemStatus::failed("x"), 10), "Failed"},
        {item(5, "e.jpg", 1, ItemStatus::failed("x")), "Unreadable"},
        {item(6, "f.jpg", 1, ItemStatus::cancelled()), "Cancelled"},
    };
    for (const auto& [picture, word] : cases)
        EXPECT_EQ(statusWord(picture), word);
    EXPECT_EQ(SortKeys::statusRank("Unreadable"), 0);
    EXPECT_EQ(SortKeys::statusRank("Saved"), 8);
    EXPECT_EQ(SortKeys::statusRank("saved"), 9);
}

TEST(SortKey, RawValuesAndDirectionWords)
{
    for (SortKey key : SortKeys::allCases())
        EXPECT_EQ(SortKeys::fromRawValue(SortKeys::rawValue(key)), key);
    EXPECT_EQ(SortKeys::allCases().size(), 6);
    EXPECT_FALSE(SortKeys::fromRawValue("Name"));
    EXPECT_FALSE(SortKeys::fromRawValue(""));
    EXPECT_EQ(SortKeys::directionLabel(SortKey::name, true), "Z to A");
    EXPECT_EQ(SortKeys::directionLabel(SortKey::status, false), "problems first");
    for (SortKey key : {SortKey::original, SortKey::compressed, SortKey::saved}) {
        EXPECT_EQ(SortKeys::directionLabel(key, false), "biggest first");
        EXPECT_EQ(SortKeys::directionLabel(key, true), "smallest first");
    }
}

} // namespace
