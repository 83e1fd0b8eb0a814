/*
 * Checks what the model does with each snapshot of the batch it is given: whether observers are
 * told, and what reaches the launcher, the batch notification, the measuring set, the
 * straightening marker, the queue and the lookup by id. Many tests feed hand-made snapshots
 * through setSnapshot() or change the held one with editSnapshot(), so each state is exact and
 * nothing runs in the background. Others take snapshots from an engine driven directly, which
 * carry the engine's record of what changed. The last ones run real batches through a live model.
 * The launcher's calls are recorded as finished, total and running.
 */
#include "AppModelFixture.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelOwnSettings.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixCore/Batch/BatchChanges.h"
#include "BrevixCore/Engine/EngineCore.h"
#include "HandMadeItems.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The defaults describe a picture of 1000 bytes without a result, so saved bytes and percentages
// can be worked out in the head: 400 compressed bytes save 600, or 60 percent.
BatchItem statusItem(int id, const ItemStatus& status, qint64 original = 1000, std::optional<qint64> compressed = {})
{
    BatchItem i;
    i.id = id;
    i.fileName = QStringLiteral("p%1.jpg").arg(id);
    i.originalBytes = original;
    i.status = status;
    i.compressedBytes = compressed;
    return i;
}

using QueueItems::snapshotOf;

// An engine of its own, driven directly, for snapshots as the engine makes them.
struct DirectEngine
{
    // Declared before the engine, so it is destroyed after it: members go in reverse order, and
    // the engine's staging folder lies inside this one.
    QTemporaryDir folder;
    std::unique_ptr<EngineCore> core;

    DirectEngine()
    {
        EngineCore::Services services;
        services.pixelProbe = [](const QString&) { return std::optional<qint64>(); };
        services.isPicture = [](const QString&) { return true; };
        services.sourceFormat = [](const QString&) { return std::optional<QString>(QStringLiteral("JPEG")); };
        services.diagnose = [](const QString&, const CompressionSettings&, qint64) { return std::optional<Diagnosis>(); };
        // The cast comes before the shift because 8 << 30 does not fit in a 32-bit int.
        core = std::make_unique<EngineCore>(CompressionSettings(), 1, qint64(8) << 30, services,
                                            folder.filePath(QStringLiteral("staging")));
        // Without this, added pictures would start compressing by themselves, and their states
        // would change between the steps of a test.
        core->setCompressesOnDrop(false);
    }
    // The file is closed, and its bytes written out, when f goes out of scope, so the path
    // returned names a finished file.
    QString file(const QString& name)
    {
        QFile f(folder.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("bytes");
        return f.fileName();
    }
};

} // namespace

using AppModelSnapshotTest = AppModelFixture;

TEST_F(AppModelSnapshotTest, AnEqualSnapshotTellsNoObserverButStillRunsTheHandler)
{
    AppModel model({statusItem(1, ItemStatus::queued())}, CompressionSettings(), {}, watchStore, {}, false, services());
    QSignalSpy changed(&model, &AppModel::snapshotChanged);
    // Counted after the model is built, so calls made while it was being set up do not matter.
    const std::size_t dockCalls = dock->calls.size();

    // The same snapshot again: no signal, yet the handler runs, which shows as exactly one more
    // launcher call with the unchanged progress.
    model.setSnapshot(model.snapshot());

    EXPECT_EQ(changed.count(), 0);
    ASSERT_EQ(dock->calls.size(), dockCalls + 1);
    EXPECT_EQ(dock->calls.back(), std::make_tuple(0, 1, false));

    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::processing())}, true));
    EXPECT_EQ(changed.count(), 1);

    model.editSnapshot([](BatchSnapshot& s) { s.outputsInTheSet = 2; });
    EXPECT_EQ(changed.count(), 2) << "an in-place change tells observers once";
    EXPECT_EQ(model.snapshot().outputsInTheSet, 2);
    // Picture 1 is still marked as processing here; the launcher stops showing a run because the
    // snapshot says the work is over.
    model.editSnapshot([](BatchSnapshot& s) { s.isProcessing = false; });
    EXPECT_EQ(dock->calls.back(), std::make_tuple(0, 1, false)) << "the end of the run, at once";
}

// While a run goes on, the launcher is handed the latest progress at most once per interval (a
// pass over the whole batch each time), never a stale one; the end of the run comes at once.
TEST_F(AppModelSnapshotTest, TheLauncherFollowsARunAtItsPaceAndItsEndAtOnce)
{
    QList<BatchItem> items;
    for (int id = 1; id <= 3; ++id)
        items.append(statusItem(id, ItemStatus::queued()));
    AppModel model(items, CompressionSettings(), {}, watchStore, {}, false, services());
    // Makes the batch as it stands with the first pictures finished and, during a run, the next
    // one at work: withDone(1, true) is ready, processing, queued. It changes a copy, so items
    // stays all queued for the next call.
    const auto withDone = [&items](int done, bool running) {
        QList<BatchItem> now = items;
        for (int i = 0; i < done; ++i)
            now[i] = statusItem(i + 1, ItemStatus::ready(), 1000, 10);
        if (running && done < now.size())
            now[done].status = ItemStatus::processing();
        return snapshotOf(now, running);
    };
    const std::size_t before = dock->calls.size();
    // The model was built with an idle batch just before, so this also checks that the pace does
    // not hold back the start of a run.
    model.setSnapshot(withDone(0, true));
    EXPECT_EQ(dock->calls.back(), std::make_tuple(0, 3, true))
        << "a run's first progress goes out at once, though the idle one went out a moment ago";
    model.setSnapshot(withDone(1, true));
    model.setSnapshot(withDone(2, true));
    EXPECT_LE(dock->calls.size(), before + 1) << "three snapshots in a moment: at most one shown now";
    // The newest progress, two of three, has to come out by itself once the interval is over, with
    // no further snapshot to push it.
    ASSERT_TRUE(waitFor([&] { return dock->calls.back() == std::make_tuple(2, 3, true); }, 2000));
    // Three snapshots in a row cost at most two calls, so the progress in between is passed over
    // instead of being sent late.
    EXPECT_LE(dock->calls.size(), before + 2);

    model.setSnapshot(withDone(3, false));
    EXPECT_EQ(dock->calls.back(), std::make_tuple(3, 3, false));
    const std::size_t atEnd = dock->calls.size();
    // Waits two full intervals, long enough for a delayed call left over from the run to show up
    // after the end.
    QTest::qWait(DockProgress::runIntervalMs * 2);
    EXPECT_EQ(dock->calls.size(), atEnd) << "nothing still waiting after the end";

    model.setSnapshot(withDone(0, true));
    model.setSnapshot(withDone(3, false));
    ASSERT_GE(dock->calls.size(), atEnd + 2);
    // atEnd was the number of calls before this run, so as an index it names the run's first call.
    EXPECT_EQ(dock->calls[atEnd], std::make_tuple(0, 3, true)) << "a run shorter than the pace is shown all the same";
    EXPECT_EQ(dock->calls.back(), std::make_tuple(3, 3, false));
}

// A snapshot of its own (nothing shared with the one held) is compared whole: equal, it tells
// nobody; a difference in any part of any picture, or of the batch, tells once.
TEST_F(AppModelSnapshotTest, ASnapshotIsComparedWholeWhereverItDiffers)
{
    const QList<BatchItem> items{statusItem(1, ItemStatus::ready(), 1000, 400), statusItem(2, ItemStatus::queued()),
                                 statusItem(3, ItemStatus::queued())};
    // Each case changes one thing, spread over the first, middle and last picture and the batch's
    // own fields, so a comparison that skipped a part would miss one of them.
    const std::vector<std::pair<const char*, std::function<void(BatchSnapshot&)>>> cases{
        {"equal", [](BatchSnapshot&) {}},
        {"the last picture's name", [](BatchSnapshot& s) { s.items[2].fileName = QStringLiteral("other.jpg"); }},
        {"a picture's state", [](BatchSnapshot& s) { s.items[1].status = ItemStatus::processing(); }},
        {"a picture's size", [](BatchSnapshot& s) { s.items[0].compressedBytes = 300; }},
        {"a picture's output", [](BatchSnapshot& s) { s.items[0].outputURL = QStringLiteral("/tmp/p1.jpg"); }},
        {"the renames pending", [](BatchSnapshot& s) { s.renamePending = {1}; }},
        {"the work", [](BatchSnapshot& s) { s.isProcessing = true; }},
    };
    for (const auto& [name, change] : cases) {
        // A new model for each case, so a difference is measured against the same starting batch
        // and not against the case before.
        AppModel model(items, CompressionSettings(), {}, watchStore, {}, false, services());
        QSignalSpy changed(&model, &AppModel::snapshotChanged);
        BatchSnapshot next = model.snapshot();
        // A copied QList shares its data until one side is written to, and lists that share their
        // data compare equal without a look at the pictures. Detaching makes the "equal" case a
        // real comparison.
        next.items.detach();
        change(next);
        model.setSnapshot(next);
        EXPECT_EQ(changed.count(), std::string(name) == "equal" ? 0 : 1) << name;
        EXPECT_EQ(model.snapshot(), next) << name;
    }
}

// One model through a run: each comparison starts where the last difference was, and a difference
// before that place, or a batch grown shorter than it, is found all the same.
TEST_F(AppModelSnapshotTest, EachSnapshotOfARunIsToldWhereverItsDifferenceLies)
{
    QList<BatchItem> items;
    for (int id = 1; id <= 5; ++id)
        items.append(statusItem(id, ItemStatus::queued()));
    AppModel model(items, CompressionSettings(), {}, watchStore, {}, false, services());
    // Set before the spy is made, so starting the run is not among the changes counted.
    model.setSnapshot(snapshotOf(items, true));
    QSignalSpy changed(&model, &AppModel::snapshotChanged);
    // The steps build on one another. The second changes place 0 after a difference at place 3,
    // and cutting the batch to three pictures leaves places 3 and 4, where the last differences
    // were, outside it.
    const std::vector<std::pair<const char*, std::function<void(QList<BatchItem>&)>>> steps{
        {"the fourth at work", [](QList<BatchItem>& i) { i[3].status = ItemStatus::processing(); }},
        {"the first at work, before it", [](QList<BatchItem>& i) { i[0].status = ItemStatus::processing(); }},
        {"nothing", [](QList<BatchItem>&) {}},
        {"the last's name, after a match", [](QList<BatchItem>& i) { i[4].fileName = QStringLiteral("x.jpg"); }},
        {"the fourth's size", [](QList<BatchItem>& i) { i[3].compressedBytes = 10; }},
        {"the last two gone", [](QList<BatchItem>& i) { i.resize(3); }},
        {"the second's name, in the shorter batch", [](QList<BatchItem>& i) { i[1].fileName = QStringLiteral("y.jpg"); }},
    };
    int told = 0;
    for (const auto& [name, change] : steps) {
        QList<BatchItem> next = model.snapshot().items;
        // Gives the list data of its own before the change, so even the step that changes nothing
        // is compared picture by picture.
        next.detach();
        change(next);
        // The expected answer comes from comparing the full lists, whatever place the model starts
        // from. Of the seven steps, all but "nothing" differ, so told ends at 6.
        const bool differs = next != model.snapshot().items;
        model.setSnapshot(snapshotOf(next, true));
        told += differs ? 1 : 0;
        EXPECT_EQ(changed.count(), told) << name;
        EXPECT_EQ(model.snapshot().items, next) << name;
    }
}

// The engine's snapshots, some of them missed (as a reader at its own pace misses them): each one
// taken is told exactly when it differs from the one held, and the rail's count of pictures with
// their own settings, kept by the places each snapshot says changed, matches a count of the
// pictures themselves: after pictures were added, removed, put back or changed and changed back,
// and after the model changed its own copy.
TEST_F(AppModelSnapshotTest, SnapshotsTakenAfterMissedOnesAreToldAndCountedAsAWholeComparisonWould)
{
    // The engine numbers its pictures from 1 as they are added, so a.jpg to d.jpg are 1 to 4, and
    // e.jpg and f.jpg become 5 and 6.
    DirectEngine engine;
    EngineCore& core = *engine.core;
    const auto file = [&engine](const QString& name) { return engine.file(name); };
    AppModel model(QList<BatchItem>{}, CompressionSettings(), {}, watchStore, {}, false, this->services());
    QSignalSpy changed(&model, &AppModel::snapshotChanged);
    // Starts from the picture's present own settings and changes the quality alone; no value takes
    // the own quality away.
    const auto ownQuality = [&core](int id, std::optional<double> quality) {
        PictureSettings own = core.item(id)->ownSettings;
        own.quality = quality;
        core.setOwnSettings(own, id);
    };
    // Keeps the picture between the step that removes it and the one that puts it back, where it
    // has its old id 1 again.
    std::optional<BatchItem> removed;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool taken; // else made and missed
    };
    // The steps share one engine and one model, so their order matters. A missed step leaves its
    // change to be found in the next snapshot taken, together with that step's own. Where the
    // model's copy is edited, the engine's snapshot is skipped too, so the next one meets a copy
    // the engine never made.
    const std::vector<Step> steps{
        {"four added", [&] { core.add({file("a.jpg"), file("b.jpg"), file("c.jpg"), file("d.jpg")}); }, true},
        {"an own quality", [&] { ownQuality(2, 0.5); }, false},
        {"another's own quality", [&] { ownQuality(3, 0.4); }, true},
        {"nothing", [] {}, true},
        {"an own quality gone", [&] { ownQuality(2, std::nullopt); }, false},
        {"and back as it was", [&] { ownQuality(2, 0.5); }, true},
        {"the first removed", [&] { removed = core.remove(1); }, true},
        {"two added", [&] { core.add({file("e.jpg"), file("f.jpg")}); }, false},
        {"the last's own quality", [&] { ownQuality(6, 0.3); }, true},
        {"the model's copy changed", [&] { model.editSnapshot([](BatchSnapshot& s) { s.outputsInTheSet = 1; }); }, false},
        {"an own quality after it", [&] { ownQuality(4, 0.2); }, true},
        {"the first put back", [&] { core.readd(*removed); }, true},
        {"its own quality", [&] { ownQuality(1, 0.9); }, true},
        {"another's own quality gone", [&] { ownQuality(3, std::nullopt); }, true},
        {"own qualities set before and after a cut of the chain, the snapshots between missed",
         [&] {
             // With the step's own, one snapshot more than a chain links: exactly one cut between.
             ownQuality(4, 0.7);
             // The first of these snapshots carries picture 4's change and the step's own, made
             // after the loop, carries picture 5's, so the two lie at opposite ends of the stretch
             // the model missed.
             for (int i = 0; i < BatchChanges::linksLimit; ++i)
                 core.snapshot();
             ownQuality(5, 0.1);
         }, true},
        {"one gone before a cut of the chain and one after, the snapshots between missed",
         [&] {
             ownQuality(4, std::nullopt);
             core.snapshot();
             ownQuality(6, std::nullopt);
             // Starts at 1 because the snapshot above is already one: 1 + (linksLimit - 1) + the
             // step's own is again linksLimit + 1. Here the second change comes right after the
             // first snapshot instead of at the end.
             for (int i = 1; i < BatchChanges::linksLimit; ++i)
                 core.snapshot();
         }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Made for missed steps as well: the engine moves on from this snapshot although the model
        // never gets it, and that is what missing one means.
        BatchSnapshot next = core.snapshot();
        if (!step.taken)
            continue;
        // A copy of what the model holds before the change, for a whole comparison that does not
        // lean on the engine's record of changes.
        const BatchSnapshot held = model.snapshot();
        const int told = int(changed.count());
        model.setSnapshot(next);
        EXPECT_EQ(changed.count(), told + (next == held ? 0 : 1));
        EXPECT_EQ(model.snapshot(), next);
        // Counts the pictures afresh at each step. After the last one, pictures 1, 2 and 5 have an
        // own quality, so the summary has to speak of 3.
        const auto own = std::count_if(next.items.cbegin(), next.items.cend(),
                                       [](const BatchItem& item) { return item.ownSettings.quality.has_value(); });
        const std::optional<QString> summary =
            model.ownSettings().ownSettingsSummary(QStringLiteral("quality"), {PictureSettings::Field::quality}, false);
        // The space before the number keeps 1 from matching inside 11, and "picture" fits the
        // plural as well. With no such picture there is no summary at all.
        EXPECT_EQ(summary.value_or(QString()).contains(QStringLiteral(" %1 picture").arg(own)), own > 0)
            << summary.value_or(QStringLiteral("none")).toStdString();
        EXPECT_EQ(summary.has_value(), own > 0);
    }
}

// A picture asked for by id is the one a search of the batch finds, after every way the batch
// changes under the places where ids were found before: changed in place, moved, removed, added,
// emptied, edited by the model itself.
TEST_F(AppModelSnapshotTest, APictureAskedForByIdIsTheOneASearchFinds)
{
    // Each picture's size is 1000 plus its id, so one picture handed out in place of another also
    // differs in its content.
    const auto batch = [](std::initializer_list<int> ids, ItemStatus status = ItemStatus::queued()) {
        QList<BatchItem> items;
        for (const int id : ids)
            items.append(statusItem(id, status, 1000 + id));
        return items;
    };
    AppModel model(batch({1, 2, 3, 4}), CompressionSettings(), {}, watchStore, {}, false, services());
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // Each step moves the pictures away from places used before: after the reordering, id 4 is at
    // place 0 instead of 3, and later id 7 stands where 4 was. The lookups after one step are what
    // could mislead the next.
    const std::vector<Step> steps{
        {"as made", [] {}},
        {"changed in place", [&] { model.setSnapshot(snapshotOf(batch({1, 2, 3, 4}, ItemStatus::processing()), true)); }},
        {"reordered", [&] { model.setSnapshot(snapshotOf(batch({4, 2, 1, 3}))); }},
        {"one in the middle removed", [&] { model.setSnapshot(snapshotOf(batch({4, 1, 3}))); }},
        {"added at the end and the front", [&] { model.setSnapshot(snapshotOf(batch({5, 4, 1, 3, 6}))); }},
        {"an id gone and its place taken by another", [&] { model.setSnapshot(snapshotOf(batch({5, 7, 1, 3, 6}))); }},
        {"edited by the model", [&] { model.editSnapshot([](BatchSnapshot& s) { s.items.swapItemsAt(0, 4); }); }},
        {"emptied", [&] { model.setSnapshot(snapshotOf({})); }},
        {"filled again", [&] { model.setSnapshot(snapshotOf(batch({3, 2, 1}))); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const QList<BatchItem>& items = model.snapshot().items;
        // Asks past both ends as well: 0 and 8 are in no batch, and others come and go, so a
        // picture that has left must not be found at its old place.
        for (int id = 0; id <= 8; ++id) {
            const auto found = std::find_if(items.cbegin(), items.cend(), [id](const BatchItem& i) { return i.id == id; });
            const std::optional<BatchItem> asked = model.item(id);
            ASSERT_EQ(asked.has_value(), found != items.cend()) << id;
            if (asked) {
                EXPECT_EQ(asked->id, id);
                // Compares the whole picture, since a right id with an old status would also be
                // wrong, as after the change in place.
                EXPECT_TRUE(*asked == *found) << id;
            }
        }
    }
}

// Views of the queue read only the pictures the engine said changed while they show the
// snapshot's pictures as they are; filtered, searched or sorted, they are told nothing to trust.
TEST_F(AppModelSnapshotTest, TheQueueHandsOnTheEnginesWordOnlyForThePicturesAsTheyAre)
{
    DirectEngine engine;
    engine.core->add({engine.file(QStringLiteral("a.jpg")), engine.file(QStringLiteral("b.jpg"))});
    // Each case narrows or orders the queue in one way. A search text of spaces alone counts as no
    // search, so the pictures are still shown as they are.
    const std::vector<std::pair<const char*, std::function<void(AppModelQueue&)>>> cases{
        {"as they are", [](AppModelQueue&) {}},
        {"searched", [](AppModelQueue& q) { q.setSearchText(QStringLiteral("a")); }},
        {"searched for spaces only", [](AppModelQueue& q) { q.setSearchText(QStringLiteral("  ")); }},
        {"filtered", [](AppModelQueue& q) { q.setSearchFilter(AppModel::SearchFilter::kept); }},
        {"sorted", [](AppModelQueue& q) { q.setSort(SortKey::name); }},
    };
    for (const auto& [what, narrow] : cases) {
        SCOPED_TRACE(what);
        AppModel model(QList<BatchItem>{}, CompressionSettings(), {}, watchStore, {}, false, services());
        // Taken from the engine, because the test needs a snapshot that carries a record of
        // changes to hand on.
        model.setSnapshot(engine.core->snapshot());
        narrow(model.queue());
        // An empty record tells a view that it cannot rely on the engine's word and has to look at
        // all its pictures.
        const bool handsOn = bool(model.queue().visibleChanges().record);
        EXPECT_EQ(handsOn, std::string(what) == "as they are" || std::string(what) == "searched for spaces only");
        // The record speaks of the snapshot's pictures, so handing it on is right only while the
        // queue shows the same list in the same order.
        if (handsOn) {
            EXPECT_EQ(model.queue().visibleItems(), model.snapshot().items);
        }
    }
}

TEST_F(AppModelSnapshotTest, ABatchOfTwentyFinishedPicturesIsAnnouncedWithTwenty)
{
    const auto model = liveModel();
    ASSERT_TRUE(runBatch(*model, pictures(20)));

    // One announcement for the whole batch, not one for each picture.
    ASSERT_EQ(notifier->calls.size(), 1u);
    EXPECT_EQ(notifier->calls[0].compressed, 20);
    EXPECT_GT(notifier->calls[0].savedBytes, 0);
    // About 997 of 1000 bytes are saved, or 99.7 percent, which is given rounded.
    EXPECT_EQ(notifier->calls[0].savedPercent, 100) << "3 bytes of about a thousand";
    EXPECT_FALSE(model->measuring().askedWorkSeen());
    EXPECT_EQ(dock->calls.back(), std::make_tuple(20, 20, false));
}

TEST_F(AppModelSnapshotTest, FailedPicturesAreNotCountedAsCompressed)
{
    const auto model = liveModel();
    // The ten failing pictures still belong to the run, which ends and is announced once, with the
    // fifteen that got a result.
    ASSERT_TRUE(runBatch(*model, pictures(15) + pictures(10, QStringLiteral("bad"))));

    ASSERT_EQ(notifier->calls.size(), 1u);
    EXPECT_EQ(notifier->calls[0].compressed, 15);
}

TEST_F(AppModelSnapshotTest, AStoppedBatchCountsOnlyThePicturesThatGotAResult)
{
    // The same hundred pictures before and after the stop: two at work that finish at 400 bytes
    // each, and 98 that are cancelled without a result.
    QList<BatchItem> running, stopped;
    for (int id = 1; id <= 100; ++id) {
        running.append(statusItem(id, id <= 2 ? ItemStatus::processing() : ItemStatus::queued()));
        stopped.append(id <= 2 ? statusItem(id, ItemStatus::ready(), 1000, 400) : statusItem(id, ItemStatus::cancelled()));
    }
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());

    model.setSnapshot(snapshotOf(running, true));
    model.setSnapshot(snapshotOf(stopped, false));

    ASSERT_EQ(notifier->calls.size(), 1u);
    EXPECT_EQ(notifier->calls[0].compressed, 2);
    // Twice 1000 - 400 is 1200 bytes, out of the 2000 of the two finished pictures. Were the
    // cancelled ones in the total, 1200 of 100000 would give about 1 percent instead of 60.
    EXPECT_EQ(notifier->calls[0].savedBytes, 1200);
    EXPECT_EQ(notifier->calls[0].savedPercent, 60);
}

TEST_F(AppModelSnapshotTest, PicturesCompressedOnlyToBeLookedAtAnnounceNothing)
{
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    // Set before the first snapshot, because the model judges whose work it sees as each snapshot
    // comes in.
    model.measuring().setLookedAtOnly({1, 2});

    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::processing()), statusItem(2, ItemStatus::queued())}, true));
    EXPECT_FALSE(model.measuring().askedWorkSeen());
    EXPECT_EQ(dock->calls.back(), std::make_tuple(0, 0, false)) << "looked-at pictures are not the user's work";
    model.setSnapshot(
        snapshotOf({statusItem(1, ItemStatus::ready(), 1000, 10), statusItem(2, ItemStatus::ready(), 1000, 10)}, false));

    // Both pictures finished with large savings, so the silence comes from the looked-at mark and
    // not from a lack of results.
    EXPECT_TRUE(notifier->calls.empty());
    EXPECT_FALSE(model.measuring().askedWorkSeen());
}

TEST_F(AppModelSnapshotTest, AskedWorkBesideLookedAtPicturesCountsOnlyTheAskedOnes)
{
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    // Picture 1 is only looked at and picture 2 was asked for, and both finish in the same run, so
    // the announcement has to tell them apart.
    model.measuring().setLookedAtOnly({1});

    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::processing()), statusItem(2, ItemStatus::processing())}, true));
    EXPECT_TRUE(model.measuring().askedWorkSeen());
    model.setSnapshot(
        snapshotOf({statusItem(1, ItemStatus::ready(), 1000, 10), statusItem(2, ItemStatus::ready(), 1000, 500)}, false));

    ASSERT_EQ(notifier->calls.size(), 1u);
    EXPECT_EQ(notifier->calls[0].compressed, 1) << "the looked-at picture shows as still queued";
    // Picture 2 alone: 1000 - 500 is 500 bytes, or 50 percent. The 990 bytes saved on picture 1
    // stay out of both numbers.
    EXPECT_EQ(notifier->calls[0].savedBytes, 500);
    EXPECT_EQ(notifier->calls[0].savedPercent, 50);
}

// The launcher shows the run as the engine reports it, also between two pictures while none is
// in work; with pictures only looked at, only the user's own pictures in work make a run.
TEST_F(AppModelSnapshotTest, TheLauncherShowsTheRunAsTheUserSeesIt)
{
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    // Waits instead of checking at once, since progress during a run may be held back until the
    // launcher's interval is over.
    const auto shows = [this](std::tuple<int, int, bool> wanted) {
        return waitFor([&] { return dock->calls.back() == wanted; }, 2000);
    };
    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::ready(), 1000, 10), statusItem(2, ItemStatus::queued())}, true));
    EXPECT_TRUE(shows({1, 2, true})) << "between two pictures";

    // From here on picture 3 is in the batch but not in the launcher's total, which stays at 2.
    model.measuring().setLookedAtOnly({3});
    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::ready(), 1000, 10), statusItem(2, ItemStatus::queued()),
                                  statusItem(3, ItemStatus::processing())},
                                 true));
    // The snapshot itself says the engine is working. The run is not shown because the user's own
    // picture 2 is merely queued.
    EXPECT_TRUE(shows({1, 2, false})) << "only a looked-at picture is in work";
    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::ready(), 1000, 10), statusItem(2, ItemStatus::processing()),
                                  statusItem(3, ItemStatus::processing())},
                                 true));
    EXPECT_TRUE(shows({1, 2, true}));
}

TEST_F(AppModelSnapshotTest, ANoticePostedTwiceTellsObserversOnce)
{
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    QSignalSpy changed(&model, &AppModel::noticeChanged);

    model.post(QStringLiteral("Added 2 pictures."));
    // The same text again changes nothing for observers, while clearing the notice below is a
    // change and is told.
    model.post(QStringLiteral("Added 2 pictures."));
    EXPECT_EQ(changed.count(), 1);
    model.post(std::nullopt);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(model.notice().has_value());
}

TEST_F(AppModelSnapshotTest, TheLiveStraighteningMarkerGoesWithTheFirstSnapshotCarryingItsAngle)
{
    AppModel model({statusItem(1, ItemStatus::ready())}, CompressionSettings(), {}, watchStore, {}, false, services());
    // Marks picture 1 as being straightened to 4.5 degrees before the batch has heard of it.
    model.framing().setLiveStraighten(AppModelFraming::LiveStraighten{1, 4.5});

    BatchItem straightened = statusItem(1, ItemStatus::queued());
    straightened.straighten = 4.4;
    model.setSnapshot(snapshotOf({straightened}, true));
    // 4.4 is an earlier angle still on its way through the engine. Dropping the marker here would
    // make the picture jump back from 4.5.
    EXPECT_TRUE(model.framing().liveStraighten().has_value());

    straightened.straighten = 4.5;
    model.setSnapshot(snapshotOf({straightened}, true));
    EXPECT_FALSE(model.framing().liveStraighten().has_value());
}

TEST_F(AppModelSnapshotTest, MeasuringNowKeepsPicturesInWorkAndEmptiesWhenTheEngineIsIdle)
{
    AppModel model({}, CompressionSettings(), {}, watchStore, {}, false, services());
    // All three are being measured at the start, so each one that leaves the set was taken out by
    // a snapshot.
    model.measuring().setMeasuringNow({1, 2, 3});
    QSignalSpy changed(&model.measuring(), &AppModelMeasuring::measuringNowChanged);

    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::processing()), statusItem(2, ItemStatus::ready()),
                                  statusItem(3, ItemStatus::queued())},
                                 true));
    // Picture 2 is ready and leaves; picture 3 is still queued, but the engine is running and may
    // yet come to it.
    EXPECT_EQ(model.measuring().measuringNow(), (QSet<int>{1, 3}));
    EXPECT_EQ(changed.count(), 1);

    model.setSnapshot(snapshotOf({statusItem(1, ItemStatus::processing()), statusItem(3, ItemStatus::queued())}, false));
    // With the engine no longer running, queued picture 3 leaves as well, while picture 1, still
    // marked as processing, stays. This one snapshot reduces the set twice, so the count goes from
    // 1 to 3.
    EXPECT_EQ(model.measuring().measuringNow(), QSet<int>{1});
    EXPECT_EQ(changed.count(), 3) << "each reduction tells observers once, even when it removes nothing";
}

TEST_F(AppModelSnapshotTest, RetryingAFailedPictureCompressesItAgain)
{
    const auto model = liveModel();
    const QString path = pictures(1, QStringLiteral("bad")).first();
    ASSERT_TRUE(runBatch(*model, {path}));
    // The failure has to be there first, or the ready state waited for below would not show that
    // the retry did anything.
    ASSERT_TRUE(model->snapshot().items.first().status.is(ItemStatus::Kind::failed));

    QFile file(path); // mended: the encoder now takes it
    // Opening for writing alone empties the file, so nothing of the failing content is left. It is
    // closed before the retry so that the engine reads the new bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1000, 'j'));
    file.close();
    model->retry(model->snapshot().items.first().id);

    EXPECT_TRUE(waitFor([&] { return model->snapshot().items.first().status.is(ItemStatus::Kind::ready); }));
}

TEST_F(AppModelSnapshotTest, AnEngineAnswerAfterTheModelHasGoneIsDropped)
{
    // The test keeps its own hold on the engine, so the engine outlives the model that is given it
    // below.
    const auto engine = makeEngine();
    const QString path = pictures(1, QStringLiteral("bad")).first();
    {
        const auto model = liveModel({QStringLiteral("tessary")}, CompressionSettings(), engine);
        ASSERT_TRUE(runBatch(*model, {path}));
        // Neither this request nor the drop after it is waited for, so the model is destroyed at
        // the end of the block with answers possibly still to come.
        model->retry(model->snapshot().items.first().id);
        model->pictures().add({QUrl::fromLocalFile(pictures(1).first())});
    }
    // The drop is walked off the main thread, so it reaches the engine a moment later.
    EXPECT_TRUE(waitFor([&] { return resultOf(engine->snapshot()).items.size() == 2; }))
        << "the engine carried on without the model";
    // Lets the work still going on finish before the test ends and its pictures go away.
    ASSERT_TRUE(finishes(engine->waitUntilIdle()));
}
