// A view's pace through a running batch's snapshots: at most once an interval, from the latest;
// a snapshot while nothing runs, and the one that ends the run, at once.
#include "AppModelFixture.h"
#include "HandMadeItems.h"

#include "BrevixUI/AppModel/SnapshotPace.h"

#include <QTest>

namespace {

BatchItem pacedItem(int id, const ItemStatus& status)
{
    BatchItem i;
    i.id = id;
    i.fileName = QStringLiteral("p%1.jpg").arg(id);
    i.originalBytes = 1000;
    i.status = status;
    return i;
}

using QueueItems::snapshotOf;

} // namespace

using SnapshotPaceTest = AppModelFixture;

TEST_F(SnapshotPaceTest, ARunningBatchIsFollowedAtItsPaceFromTheLatestAndItsEndAtOnce)
{
    AppModel model({pacedItem(1, ItemStatus::queued()), pacedItem(2, ItemStatus::queued())}, CompressionSettings(), {},
                   watchStore, {}, false, services());
    QObject owner;
    QList<QList<ItemStatus::Kind>> seen; // what each refresh found
    auto* pace = new SnapshotPace(model, &owner, [&] {
        QList<ItemStatus::Kind> kinds;
        for (const BatchItem& item : model.snapshot().items)
            kinds.append(item.status.kind);
        seen.append(kinds);
    });
    using K = ItemStatus::Kind;

    // Idle: at once, every time.
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::ready()), pacedItem(2, ItemStatus::queued())}));
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::ready()), pacedItem(2, ItemStatus::ready())}));
    ASSERT_EQ(seen.size(), 2);

    // Running: the snapshots within one interval are one refresh, showing the last of them.
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::processing()), pacedItem(2, ItemStatus::queued())}, true));
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::processing()), pacedItem(2, ItemStatus::processing())}, true));
    EXPECT_EQ(seen.size(), 2);
    ASSERT_TRUE(waitFor([&] { return seen.size() == 3; }, 5000));
    EXPECT_EQ(seen.last(), (QList<K>{K::processing, K::processing}));

    // The end does not wait behind a snapshot still to come, nor does that one come after it.
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::ready()), pacedItem(2, ItemStatus::processing())}, true));
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::ready()), pacedItem(2, ItemStatus::ready())}, false));
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen.last(), (QList<K>{K::ready, K::ready}));
    QTest::qWait(2 * SnapshotPace::intervalMs);
    EXPECT_EQ(seen.size(), 4);

    // What the user did (`now`) is shown at once too.
    pace->now();
    EXPECT_EQ(seen.size(), 5);
}

TEST_F(SnapshotPaceTest, ViewsDueTogetherTakeTurnsWithTheEventLoopBetweenAndTheEndWaitsForNoTurn)
{
    AppModel model({pacedItem(1, ItemStatus::queued())}, CompressionSettings(), {}, watchStore, {}, false, services());
    QObject owner;
    constexpr int views = 3;
    QList<int> turns;            // which view refreshed, in order
    QList<bool> loopRanBefore;   // whether the event loop turned since the refresh before it
    bool loopRan = true;
    for (int v = 0; v < views; ++v)
        new SnapshotPace(model, &owner, [&, v] {
            turns.append(v);
            loopRanBefore.append(loopRan);
            loopRan = false;
            QMetaObject::invokeMethod(&owner, [&] { loopRan = true; }, Qt::QueuedConnection);
        });

    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::processing())}, true));
    ASSERT_TRUE(waitFor([&] { return turns.size() == views; }, 5000));
    EXPECT_EQ(turns, (QList<int>{0, 1, 2}));
    EXPECT_EQ(loopRanBefore, QList<bool>(views, true));

    // Due again together: the end of the run shows in every view at once, and no turn comes after.
    QTest::qWait(SnapshotPace::intervalMs + 50);
    turns.clear();
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::processing()), pacedItem(2, ItemStatus::queued())}, true));
    model.setSnapshot(snapshotOf({pacedItem(1, ItemStatus::ready()), pacedItem(2, ItemStatus::ready())}, false));
    EXPECT_EQ(turns.size(), views);
    QTest::qWait(4 * SnapshotPace::turnMs * views + 50);
    EXPECT_EQ(turns.size(), views);
}
