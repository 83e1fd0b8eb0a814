#include "QueueItems.h"

#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/AppModel/MainWindowTallies.h"

#include <QSemaphore>

using namespace QueueItems;

namespace {

// A live model with compress-on-drop off, so that pictures wait in the queue uncompressed, and a
// short settle time.
class AppModelMeasuringTest : public AppModelFixture
{
protected:
    std::unique_ptr<AppModel> model;
    int stems = 0;

    void SetUp() override { open(makeEngine()); }

    void open(std::shared_ptr<CompressionEngine> engine)
    {
        model = liveModel({QStringLiteral("tessary")}, CompressionSettings(), std::move(engine));
        ASSERT_TRUE(finishes(model->launchPreferences().pushCompressOnDrop(false)));
        model->measuring().setLiveSettle(std::chrono::milliseconds(20));
    }

    // Adds pictures and waits until the model sees them queued; their ids in batch order.
    QList<int> addQueued(int count, const QString& stem = {})
    {
        const QString name = stem.isEmpty() ? QStringLiteral("pic%1").arg(stems++) : stem;
        const qsizetype before = model->snapshot().items.size();
        resultOf(model->engine()->add(pictures(count, name)));
        EXPECT_TRUE(waitFor([&] { return model->snapshot().items.size() == before + count; }));
        return ids(model->snapshot().items).mid(before);
    }
    ItemStatus::Kind status(int id) const { return model->item(id)->status.kind; }
    bool settled(const AppModel::TaskHandle& task) const
    {
        return waitFor([&] { return !task || task->isFinished(); });
    }
    bool isReady(int id) const
    {
        return waitFor([&] { return status(id) == ItemStatus::Kind::ready; });
    }
};

TEST_F(AppModelMeasuringTest, APictureOpenLongEnoughIsMeasuredAsLookedAtOnly)
{
    const QList<int> batch = addQueued(2);
    const int a = batch[0];

    // Open and closed before the settle time: nothing is asked.
    model->setPreviewItemID(a);
    const AppModel::TaskHandle passedOver = model->measuring().liveMeasureTask();
    model->setPreviewItemID(std::nullopt);
    ASSERT_TRUE(settled(passedOver));
    EXPECT_TRUE(model->measuring().lookedAtOnly().isEmpty());
    EXPECT_TRUE(model->measuring().measuringNow().isEmpty());

    // Left open: measured, but shown as never compressed and counted as nobody's work.
    model->setPreviewItemID(a);
    ASSERT_TRUE(settled(model->measuring().liveMeasureTask()));
    EXPECT_EQ(model->measuring().lookedAtOnly(), QSet<int>{a});
    EXPECT_EQ(model->measuring().liveAsks(), QSet<int>{a});
    ASSERT_TRUE(isReady(a));
    const BatchItem masked = model->measuring().maskedSnapshot(model->snapshot()).items[0];
    EXPECT_EQ(masked.status, ItemStatus::queued());
    EXPECT_FALSE(masked.compressedBytes);
    EXPECT_EQ(model->measuring().unsavedCount(), 0);
    EXPECT_EQ(model->measuring().askedWorkProgress(), (AppModel::AskedWorkProgress{0, 1, false}));
    EXPECT_TRUE(notifier->calls.empty());

    // Cropped afterwards (the crop task re-measures it): now it is the user's work.
    resultOf(model->engine()->setCrop(CropChoice::clamped(0.3, 0.5, CropChoice::Fit::fill, 0.8), std::nullopt, a));
    model->ownSettings().remeasure(a);
    EXPECT_TRUE(model->measuring().changedSinceLooked().contains(a));
    ASSERT_TRUE(waitFor([&] { return status(a) == ItemStatus::Kind::ready && model->measuring().measuringNow().isEmpty(); }));
    EXPECT_EQ(model->measuring().unsavedCount(), 1);
}

TEST_F(AppModelMeasuringTest, APictureClosedBeforeItsTurnIsTakenBack)
{
    // One job at a time, and the first picture holds it until the test lets go.
    auto gate = std::make_shared<QSemaphore>();
    CompressionEngine::Options options = engineOptions();
    options.poolSize = 1;
    options.encoder = [gate, fast = fastEncoder()](const QString& source, const CompressionSettings& settings,
                                                   const CropChoice& crop, const Orientation& orientation,
                                                   const std::optional<Watermark::BatchPlace>& place, double angle) {
        if (QFileInfo(source).fileName().startsWith(QStringLiteral("slow")))
            gate->acquire();
        return fast(source, settings, crop, orientation, place, angle);
    };
    // However the test ends, the held job is let go before the engine is taken down.
    const std::shared_ptr<void> letGo(nullptr, [gate](void*) { gate->release(100); });
    open(std::make_shared<CompressionEngine>(CompressionSettings(), options));
    const int slow = addQueued(1, QStringLiteral("slow"))[0];
    const int looked = addQueued(1)[0];
    // The user's work: it takes the one job at once.
    ASSERT_EQ(resultOf(model->engine()->queue(QSet<int>{slow})), 1);

    model->setPreviewItemID(looked);
    ASSERT_TRUE(settled(model->measuring().liveMeasureTask()));
    ASSERT_TRUE(model->measuring().measuringNow().contains(looked));
    ASSERT_TRUE(settled(model->measuring().askChain())); // the engine has it, behind the slow one

    model->setPreviewItemID(std::nullopt);
    EXPECT_FALSE(model->measuring().liveAsks().contains(looked));
    EXPECT_FALSE(model->measuring().measuringNow().contains(looked));
    EXPECT_TRUE(model->measuring().lookedAtOnly().contains(looked));
    ASSERT_TRUE(settled(model->measuring().askChain()));

    gate->release(100);
    ASSERT_TRUE(finishes(model->engine()->waitUntilIdle()));
    // Asked of the engine itself: the model's copy may not have caught up yet.
    const BatchSnapshot after = resultOf(model->engine()->snapshot());
    EXPECT_EQ(after.items[0].status, ItemStatus::ready());
    EXPECT_EQ(after.items[1].status, ItemStatus::queued()); // never compressed
}

TEST_F(AppModelMeasuringTest, GridSizesAskForEveryQueuedPictureInOneGo)
{
    const QList<int> batch = addQueued(3);
    model->measuring().setGridSizes(GridSizes::everyTile);
    const QSet<int> all(batch.cbegin(), batch.cend());
    EXPECT_EQ(model->measuring().lookedAtOnly(), all);
    EXPECT_EQ(model->measuring().measuringNow(), all);

    // Opening and closing one withdraws nothing: the grid wants it anyway.
    model->setPreviewItemID(batch[1]);
    model->setPreviewItemID(std::nullopt);
    EXPECT_EQ(model->measuring().measuringNow(), all);

    for (const int id : batch)
        ASSERT_TRUE(isReady(id));
    EXPECT_EQ(model->measuring().unsavedCount(), 0);
    EXPECT_FALSE(model->measuring().askedWorkSeen());
    EXPECT_TRUE(notifier->calls.empty());
}

TEST_F(AppModelMeasuringTest, NothingIsAskedOrMarkedWhileCompressOnDropIsInForce)
{
    // The engine holds the pictures back here only so that they can be looked at while queued.
    model->launchPreferences().setPushedOnDrop(true);
    const QList<int> batch = addQueued(2);
    model->setPreviewItemID(batch[0]);
    ASSERT_TRUE(settled(model->measuring().liveMeasureTask()));
    model->measuring().setGridSizes(GridSizes::everyTile);
    // An edited or looked-at picture is the user's work, compressed by the engine as such.
    model->ownSettings().remeasure(batch[0]);
    model->measuring().markMeasured(batch[1]);
    EXPECT_TRUE(model->measuring().lookedAtOnly().isEmpty());
    EXPECT_TRUE(model->measuring().changedSinceLooked().isEmpty());
    EXPECT_TRUE(model->measuring().measuringNow().isEmpty());
    EXPECT_FALSE(model->measuring().askChain());
}

class AppModelTotals : public QueueFixture
{
protected:
    std::unique_ptr<AppModel> model = modelOf({});
};

TEST_F(AppModelTotals, TotalsAreKeptFromAFinishedBatchUntilItsPicturesChange)
{
    const BatchItem a = item(1, "a.jpg", 1000, ItemStatus::ready(), 400);
    const BatchItem b = item(2, "b.jpg", 500, ItemStatus::saved(), 100);
    const BatchItem deadFailure = item(3, "c.jpg", 700, ItemStatus::failed("x"));

    model->setSnapshot(snapshotOf({deadFailure}));
    EXPECT_FALSE(model->measuring().lastBatchTotals()); // nothing counted: not finished

    model->setSnapshot(snapshotOf({a, b, deadFailure}));
    EXPECT_EQ(model->measuring().lastBatchTotals(), (AppModel::BatchTotals{{1, 2, 3}, 1500, 500}));

    // Run again: the totals stay while the same pictures work.
    BatchItem again = a;
    again.status = ItemStatus::processing();
    again.compressedBytes.reset();
    model->setSnapshot(snapshotOf({again, b, deadFailure}, true));
    EXPECT_EQ(model->measuring().lastBatchTotals(), (AppModel::BatchTotals{{1, 2, 3}, 1500, 500}));

    model->setSnapshot(snapshotOf({a, b, deadFailure, item(4, "d.jpg")}));
    EXPECT_FALSE(model->measuring().lastBatchTotals());
}

TEST(MainWindowTallies, CountMatchingNeedsEveryCountedPictureMeasured)
{
    const BatchItem measured = item(1, "a.jpg", 1000, ItemStatus::ready(), 400);
    const BatchItem deadFailure = item(2, "b.jpg", 1000, ItemStatus::failed("x"));
    const BatchItem failedWithSize = item(3, "c.jpg", 1000, ItemStatus::failed("x"), 300);
    const BatchItem readyUnknown = item(4, "d.jpg", 1000, ItemStatus::ready());
    EXPECT_FALSE(MainWindowTallies::countMatching({}));
    EXPECT_FALSE(MainWindowTallies::countMatching({deadFailure}));
    EXPECT_TRUE(MainWindowTallies::countMatching({measured, deadFailure}));
    EXPECT_FALSE(MainWindowTallies::countMatching({measured, failedWithSize})); // counted, not finished
    EXPECT_FALSE(MainWindowTallies::countMatching({measured, readyUnknown}));
}

} // namespace
