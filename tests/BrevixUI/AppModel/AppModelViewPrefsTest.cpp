/*
 * Checks how the view choices, sort order and size display, pass between the model and a defaults
 * store. One loadViewPreferences() call on the measuring part reads the store and also sets the
 * queue's sort key and direction. Loading writes nothing; once a store is loaded, each later
 * change made here is written under its own key. Stored values of the wrong type or with an
 * unknown word give the defaults instead.
 */
#include "QueueItems.h"

#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/ViewPreferenceKeys.h"

using namespace QueueItems;

namespace {

class AppModelViewPrefs : public QueueFixture
{
protected:
    // The names are out of step with the ids, so sorting by name (2, 1, 3) cannot be mistaken for
    // the order of adding.
    std::unique_ptr<AppModel> model = modelOf({item(1, "b.jpg", 10), item(2, "a.jpg", 30), item(3, "c.jpg", 20)});
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
};

TEST(GridSizes, RawValuesAreExactAndTitled)
{
    EXPECT_EQ(allCases<GridSizes>(), (std::array{GridSizes::off, GridSizes::batchTotal, GridSizes::everyTile}));
    EXPECT_EQ(fromStoredName<GridSizes>(QStringLiteral("everyTile")), GridSizes::everyTile);
    // Stored names match by exact case, so a capital E is enough to make the lookup fail.
    EXPECT_FALSE(fromStoredName<GridSizes>(QStringLiteral("EveryTile")));
    EXPECT_EQ(storedNameText(GridSizes::batchTotal), "batchTotal");
    EXPECT_EQ(title(GridSizes::batchTotal), "Batch Total");
}

TEST_F(AppModelViewPrefs, LoadingAppliesTheStoredValuesWithoutWritingThemBack)
{
    store->setBool(ViewPreferenceKeys::liveSizesWhenOpened, false);
    store->setString(ViewPreferenceKeys::gridSizes, "batchTotal");
    store->setString(ViewPreferenceKeys::sortKey, "name");
    store->setBool(ViewPreferenceKeys::sortReversed, true);
    int writes = 0;
    // Connected after the store is filled, so the four writes above are not counted.
    QObject::connect(store.get(), &DefaultsStore::valueChanged, [&writes] { ++writes; });

    model->measuring().loadViewPreferences(store);
    EXPECT_EQ(writes, 0);
    EXPECT_FALSE(model->measuring().liveSizesWhenOpened());
    EXPECT_EQ(model->measuring().gridSizes(), GridSizes::batchTotal);
    EXPECT_EQ(model->queue().sortKey(), SortKey::name);
    EXPECT_TRUE(model->queue().sortReversed());
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{3, 1, 2})); // ranked as it loaded: Z to A
    EXPECT_EQ(model->measuring().viewPreferences(), store);

    // From now on a change is written, and followed up.
    model->queue().setSortKey(SortKey::original);
    EXPECT_EQ(store->stringValue(ViewPreferenceKeys::sortKey), "original");
    // The reversed flag is still on from loading. The order follows the third argument of item(),
    // smallest first: 10, 20, 30 gives ids 1, 3, 2.
    EXPECT_EQ(ids(model->queue().visibleItems()), (QList<int>{1, 3, 2}));
    model->measuring().setGridSizes(GridSizes::everyTile);
    EXPECT_EQ(store->stringValue(ViewPreferenceKeys::gridSizes), "everyTile");
    model->measuring().setLiveSizesWhenOpened(true);
    EXPECT_EQ(store->value(ViewPreferenceKeys::liveSizesWhenOpened), QVariant(true));
    // Three setter calls, three writes: no change rewrites the other keys.
    EXPECT_EQ(writes, 3);
}

TEST_F(AppModelViewPrefs, WrongTypesAndUnknownWordsTakeTheDefaults)
{
    // Values other than the defaults are set first, so the checks below prove that loading resets
    // them rather than leaving them alone.
    model->measuring().setGridSizes(GridSizes::everyTile);
    model->queue().setSortKey(SortKey::status);
    model->measuring().setLiveSizesWhenOpened(false);
    // The text "false" is not a bool. If it were parsed, the result would be false; as a wrong
    // type it gives the default, true.
    store->setString(ViewPreferenceKeys::liveSizesWhenOpened, "false");
    store->setString(ViewPreferenceKeys::gridSizes, "huge");
    store->setInteger(ViewPreferenceKeys::sortKey, 2);
    store->setString(ViewPreferenceKeys::sortReversed, "yes");
    // Copies the store before loading. The loop below finds changed or removed values, and the
    // size check finds added keys.
    const QVariantMap before = [this] {
        QVariantMap values;
        for (const QString& key : store->storedKeys())
            values.insert(key, store->value(key));
        return values;
    }();

    model->measuring().loadViewPreferences(store);
    EXPECT_TRUE(model->measuring().liveSizesWhenOpened());
    EXPECT_EQ(model->measuring().gridSizes(), GridSizes::off);
    EXPECT_EQ(model->queue().sortKey(), SortKey::added);
    EXPECT_FALSE(model->queue().sortReversed());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(store->value(it.key()), it.value()) << qPrintable(it.key()); // nothing written
    EXPECT_EQ(store->storedKeys().size(), before.size());
}

TEST_F(AppModelViewPrefs, WithoutAStoreNothingIsWritten)
{
    model->queue().setSortKey(SortKey::name);
    model->measuring().setGridSizes(GridSizes::batchTotal);
    // This is the fixture's own store. It stays empty because no test step handed a store to
    // loadViewPreferences().
    EXPECT_TRUE(defaults->storedKeys().isEmpty());
}

} // namespace
