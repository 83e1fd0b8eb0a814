/*
 * Checks the queue's sorting and the words and labels shown with it. Hand-made items go through
 * `SortKeys::sorted`, and the resulting ids are compared with a written-out order, once normal and
 * once reversed. Reversing is not a plain flip of the list: ties stay in batch order and items
 * without a value stay last, so both directions are spelled out. The status sort rests on
 * `statusWord` and `statusRank`, which get their own test. The name tests at the end pin the
 * default locale first.
 */
#include "HandMadeItems.h"

#include "BrevixUI/AppModel/SortKey.h"
#include "BrevixUI/AppModel/StatusWord.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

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
        // `reversed` is written by hand since it mirrors `normal` only when nothing ties or lacks
        // a value: for `original`, 1 and 3 stay in that order while 4 and 2 swap around them.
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
        // Names the key in a failure message, as the cases share the same expectation lines.
        SCOPED_TRACE(SortKeys::rawValue(c.key).toStdString());
        EXPECT_EQ(ids(SortKeys::sorted(c.key, fourPictures(), false)), c.normal);
        EXPECT_EQ(ids(SortKeys::sorted(c.key, fourPictures(), true)), c.reversed);
        EXPECT_TRUE(SortKeys::sorted(c.key, {}, true).isEmpty());
    }
}

TEST(SortKey, APictureWithTwoOutputsHasNoSavingAndSortsLast)
{
    // Ready, yet without a single saving to compare, so it must sort behind even a picture that
    // grew.
    BatchItem two = item(1, "two.jpg", 1000, ItemStatus::ready());
    ItemOutput output;
    output.bytes = 100;
    two.setOutputs({output, output});
    const QList<BatchItem> items{two, item(2, "grew.jpg", 100, ItemStatus::ready(), 150),
                                 item(3, "half.jpg", 100, ItemStatus::ready(), 50)};
    // 3 saves 50 % and 2 grew from 100 to 150 bytes, a saving of -50 %. A negative saving is still
    // a value: reversed it leads, while 1 stays last.
    EXPECT_EQ(ids(SortKeys::sorted(SortKey::saved, items, false)), (QList<int>{3, 2, 1}));
    EXPECT_EQ(ids(SortKeys::sorted(SortKey::saved, items, true)), (QList<int>{2, 3, 1}));
}

TEST(SortKey, StatusWordsAndTheirRanks)
{
    // An earlier save turns a ready picture into "Changed", and `alreadyOptimal` turns a saved one
    // into "Skipped".
    BatchItem changed = item(1, "a.jpg", 1, ItemStatus::ready());
    changed.hasEarlierSave = true;
    BatchItem skipped = item(2, "b.jpg", 1, ItemStatus::saved());
    skipped.alreadyOptimal = true;
    // 4 and 5 carry the same failed status; the 10 compressed bytes of 4 make the difference
    // between "Failed" and "Unreadable".
    const std::pair<BatchItem, QString> cases[] = {
        {changed, "Changed"},
        {skipped, "Skipped"},
        {item(3, "c.jpg", 1, ItemStatus::processing()), "Compressing"},
        {item(4, "d.jpg", 1, ItemStatus::failed("x"), 10), "Failed"},
        {item(5, "e.jpg", 1, ItemStatus::failed("x")), "Unreadable"},
        {item(7, "g.jpg", 1, ItemStatus::failedInEncoding("x")), "Failed"}, // read, but not compressed
        {item(6, "f.jpg", 1, ItemStatus::cancelled()), "Cancelled"},
    };
    for (const auto& [picture, word] : cases)
        EXPECT_EQ(statusWord(picture), word);
    // Lower ranks sort first, which puts unreadable pictures on top. The word must match in case:
    // "saved" ranks 9, behind "Saved" at 8.
    EXPECT_EQ(SortKeys::statusRank("Unreadable"), 0);
    EXPECT_EQ(SortKeys::statusRank("Saved"), 8);
    EXPECT_EQ(SortKeys::statusRank("saved"), 9);
}

TEST(SortKey, RawValuesAndDirectionWords)
{
    // Each key must survive the trip to its raw value and back; "Name" and the empty string give
    // no key.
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

namespace {

// Names compare in the user's locale: the tests pin one.
class PinnedLocale
{
public:
    explicit PinnedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~PinnedLocale() { QLocale::setDefault(m_was); }

private:
    // Initialised before the constructor body runs, so it holds the default locale from before
    // `setDefault`, ready for the destructor to put back.
    QLocale m_was;
};

// Ids count from 1 in list order, so an expected id is the name's position in the list.
QList<BatchItem> named(const QStringList& names)
{
    QList<BatchItem> items;
    for (qsizetype i = 0; i < names.size(); ++i)
        items.append(item(int(i) + 1, names[i], 100));
    return items;
}

TEST(SortKey, NamesByNumberAndWithoutCaseWhateverTheirScriptOrLength)
{
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
        // Lives for one pass of the loop: the earlier default is back before the next locale is
        // pinned.
        const PinnedLocale pinned(locale);
        SCOPED_TRACE(locale.name().toStdString());
        const QList<BatchItem> digits = named({"IMG_10.jpg", "IMG_2.jpg", QString(40, '9') + ".jpg",
                                               "1" + QString(40, '0') + ".jpg"});
        // Digit runs longer than any integer still compare by value.
        EXPECT_EQ(ids(SortKeys::sorted(SortKey::name, digits, false)), (QList<int>{3, 4, 2, 1}));
        // Forty nines are one less than 1 followed by forty zeros, so 3 comes before 4 in normal
        // order and after it here.
        EXPECT_EQ(ids(SortKeys::sorted(SortKey::name, digits, true)), (QList<int>{1, 2, 4, 3}));

        // Names equal but for case tie, and a tie keeps batch order in both directions.
        const QList<BatchItem> ties = named({"b.jpg", "a.jpg", "A.jpg"});
        EXPECT_EQ(ids(SortKeys::sorted(SortKey::name, ties, false)), (QList<int>{2, 3, 1}));
        // A plain flip of 2, 3, 1 would give 1, 3, 2; the tie keeps 2 ahead of 3.
        EXPECT_EQ(ids(SortKeys::sorted(SortKey::name, ties, true)), (QList<int>{1, 2, 3}));

        // Any script, empty and very long names: each once, and reversed the exact mirror.
        const QList<BatchItem> mixed = named({QString::fromUtf8("日本.jpg"), QString::fromUtf8("Ωmega.png"),
                                              QString(20000, 'x'), QString(), QString::fromUtf8("émile.tif"),
                                              QString::fromUtf8("مرحبا.jpg"), "zeta.jpg"});
        const QList<int> forward = ids(SortKeys::sorted(SortKey::name, mixed, false));
        QList<int> backward = ids(SortKeys::sorted(SortKey::name, mixed, true));
        std::reverse(backward.begin(), backward.end());
        // The mirror is exact because no two of these names tie.
        EXPECT_EQ(forward, backward);
        // Seven distinct ids must come back; one lost or replaced by a repeat would shrink the
        // set.
        EXPECT_EQ(QSet<int>(forward.cbegin(), forward.cend()).size(), mixed.size());
    }
}

TEST(SortKey, OneItemComesBackAloneUnderEveryKey)
{
    // The item is queued and has no compressed size, so this also shows that a missing value does
    // not drop it.
    for (SortKey key : SortKeys::allCases())
        for (bool reversed : {false, true})
            EXPECT_EQ(ids(SortKeys::sorted(key, {item(7, "a.jpg", 1)}, reversed)), QList<int>{7});
}

}
