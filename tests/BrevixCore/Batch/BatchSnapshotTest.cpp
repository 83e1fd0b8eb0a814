/*
 * Checks the counts and sums of a whole batch, first on hand-made snapshots, then as answers
 * carried from one snapshot to the next. In the second kind a change record names the places that
 * differ from the snapshot before, and the tests compare the answers with a full pass over the
 * pictures. The record is made after the pictures are edited and before the snapshot is read. A
 * change it leaves out is not seen, which one test shows on purpose.
 */
#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Batch/SaturatedAdd.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The result is set directly and no outputs are made; a test that wants outputs calls setOutputs,
// which derives the size from them instead.
BatchItem item(int id, ItemStatus status, qint64 original, std::optional<qint64> compressed = std::nullopt,
               std::optional<QString> format = std::nullopt)
{
    BatchItem i;
    i.id = id;
    i.sourceURL = QStringLiteral("/p/") + QString::number(id) + QStringLiteral(".jpg");
    i.fileName = QString::number(id) + QStringLiteral(".jpg");
    i.status = status;
    i.originalBytes = original;
    i.compressedBytes = compressed;
    i.sourceFormat = format;
    return i;
}

ItemOutput output(qint64 bytes, bool alreadyOptimal = false)
{
    ItemOutput o;
    o.bytes = bytes;
    o.alreadyOptimal = alreadyOptimal;
    return o;
}

TEST(BatchSnapshot, EmptyBatch)
{
    // An empty batch must not lead to a division by zero: progress is 0, while the percent has no
    // value at all.
    const BatchSnapshot empty;
    EXPECT_EQ(empty.progress(), 0.0);
    EXPECT_EQ(empty.outputCount(), 0);
    EXPECT_TRUE(empty.finishedPairs().isEmpty());
    EXPECT_EQ(empty.savedBytes(), 0);
    EXPECT_FALSE(empty.savedPercent());
    EXPECT_FALSE(empty.sourceFormats());
}

TEST(BatchSnapshot, CountsByStatus)
{
    BatchItem redo = item(5, ItemStatus::ready(), 100, 50);
    redo.hasEarlierSave = true;
    BatchItem twoOutputs = item(6, ItemStatus::saved(), 100);
    twoOutputs.setOutputs({output(10), output(20)});
    BatchItem unfinishedTwo = item(7, ItemStatus::processing(), 100);
    unfinishedTwo.setOutputs({output(10), output(20), output(30)});
    const BatchSnapshot s{{item(1, ItemStatus::queued(), 100), unfinishedTwo, item(3, ItemStatus::ready(), 100, 40),
                           item(4, ItemStatus::cancelled(), 100), redo, twoOutputs,
                           item(8, ItemStatus::failed(QStringLiteral("x")), 100)},
                          true,
                          0,
                          {}, {}};
    // Ready are pictures 3 and 5, saved is 6, and 5 is also the one redo. Active are 1 and 7; the
    // other five, including the cancelled 4 and the failed 8, are settled, so progress is 5 of 7.
    EXPECT_EQ(s.readyCount(), 2);
    EXPECT_EQ(s.savedCount(), 1);
    EXPECT_EQ(s.redoCount(), 1);
    EXPECT_EQ(s.activeCount(), 2);
    EXPECT_EQ(s.settledCount(), 5);
    EXPECT_DOUBLE_EQ(s.progress(), 5.0 / 7.0);
    EXPECT_EQ(s.outputCount(), 1 + 1 + 2); // the processing item's three outputs do not count
    EXPECT_TRUE(s.hasSeveralOutputs());

    const BatchSnapshot four{{item(1, ItemStatus::queued(), 1), item(2, ItemStatus::processing(), 1),
                              item(3, ItemStatus::ready(), 1), item(4, ItemStatus::saved(), 1)},
                             false,
                             0,
                             {}, {}};
    EXPECT_EQ(four.progress(), 0.5);
}

TEST(BatchSnapshot, TotalsOverFinishedPictures)
{
    BatchItem optimal = item(3, ItemStatus::saved(), 500);
    optimal.setOutputs({output(700, true)}); // counts as its original
    // A picture enters the sums only when it is finished and its result is known: 4 drops out for
    // lack of a size, and 5 because it is still queued despite having one.
    const BatchSnapshot s{{item(1, ItemStatus::ready(), 1000, 400), item(2, ItemStatus::saved(), 200, 300), optimal,
                           item(4, ItemStatus::ready(), 800), // result unknown
                           item(5, ItemStatus::queued(), 900, 100)},
                          false,
                          0,
                          {}, {}};
    const QList<std::pair<qint64, qint64>> pairs{{1000, 400}, {200, 300}, {500, 500}};
    EXPECT_EQ(s.finishedPairs(), pairs);
    // The percent comes from these totals, where growth counts against the savings: 1700 - 1200 =
    // 500 bytes net. The 600 of savedBytes would give 35 % instead of 29.
    EXPECT_EQ(s.totalOriginalBytes(), 1700);
    EXPECT_EQ(s.totalResultBytes(), 1200);
    EXPECT_EQ(s.savedBytes(), 600); // the picture that grew adds nothing
    EXPECT_EQ(s.savedPercent(), 29); // 1 − 1200/1700 = 29.4 %
}

// The one-pass figures of a run: whatever pictures changed between two refreshes, moved or lost
// their versions, they are the figures counted afresh; a picture keeping its version is taken as
// it was, its values not read again.
TEST(BatchSnapshot, FiguresFollowEachSnapshotAndTakeAPictureTheRecordSaysUnchangedAsItWas)
{
    const auto stamped = [](BatchItem i, quint64 version) {
        i.version.value = version;
        return i;
    };
    // The separate counting methods serve as the reference. Calling this at each stage also reads
    // the figures before the next edit is made.
    const auto expectFresh = [](const BatchSnapshot& s, const char* what) {
        SCOPED_TRACE(what);
        const BatchSnapshot::Figures f = s.figures();
        EXPECT_EQ(f.originalBytes, s.totalOriginalBytes());
        EXPECT_EQ(f.resultBytes, s.totalResultBytes());
        EXPECT_EQ(f.savedBytes, s.savedBytes());
        EXPECT_EQ(f.settled, s.settledCount());
        EXPECT_EQ(f.savedPercent(), s.savedPercent());
    };
    BatchSnapshot s{{stamped(item(1, ItemStatus::processing(), 1000), 1), stamped(item(2, ItemStatus::queued(), 800), 2),
                     stamped(item(3, ItemStatus::ready(), 500, 200), 3)},
                    true,
                    0,
                    {}, {}};
    expectFresh(s, "first");
    s.items[0] = stamped(item(1, ItemStatus::ready(), 1000, 300), 4);
    expectFresh(s, "a picture done");
    s.items.removeAt(1);
    expectFresh(s, "one gone, the next in its place");
    s.items.prepend(stamped(item(9, ItemStatus::saved(), 700, 100), 5));
    expectFresh(s, "all moved");
    // After the prepend, place 1 holds picture 1, whose result goes from 300 to 900. Its version
    // is cleared with the edit, since a kept one would say that the values are those already
    // counted.
    s.items[1].compressedBytes = 900;
    s.items[1].version = {};
    expectFresh(s, "changed without a version");


    // With the engine's word on what changed, the figures move by those pictures alone: one the
    // record says kept its values is taken as it was.
    s.changes.record = BatchChanges::start(BatchChanges::nextSerial(), s.items.constData());
    expectFresh(s, "with a record");
    const BatchSnapshot::Figures before = s.figures();
    BatchSnapshot next = s;
    // Place 0 goes from 100 to 60 and place 2 from 200 to 50, but the record names place 0 alone.
    // The expected drop of 40 shows that place 2 is not read again.
    next.items[0].compressedBytes = 60; // 40 less
    next.items[2].compressedBytes = 50; // 150 less, not said
    next.changes.record =
        BatchChanges::after(s.changes.record, BatchChanges::nextSerial(), {0}, next.items.size(), next.items.constData());
    EXPECT_EQ(next.figures().resultBytes, before.resultBytes - 40);
    BatchSnapshot unsaid = next;
    unsaid.forgetChanges();
    expectFresh(unsaid, "the same without a record");
    EXPECT_EQ(unsaid.figures().resultBytes, before.resultBytes - 40 - 150);
}

// Sums kept by the pictures that changed are those of adding every picture one by one, stopping
// at the ends of 64 bits, however large or damaged the sizes.
TEST(BatchSnapshot, FiguresKeptByChangedPicturesStopAtTheEndsAsAPassWould)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    struct Case
    {
        const char* what;
        qint64 firstOriginal, firstResult, secondResult;
    };
    // The second picture ends up with the largest 64-bit original, so even the ordinary case
    // overflows: the originals add 1000 to it, and the savings add 600 to 300 less than it. The
    // last two cases push the results past the upper and the lower end.
    const std::vector<Case> cases{
        {"ordinary", 1000, 400, 300},
        {"originals past 64 bits", most, 400, 300},
        {"results past 64 bits", 1000, most, most},
        {"a damaged negative result", 1000, -most, -most},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchSnapshot s{{item(1, ItemStatus::ready(), c.firstOriginal, c.firstResult), item(2, ItemStatus::processing(), 1000)},
                        true, 0, {}, {}};
        s.changes.record = BatchChanges::start(BatchChanges::nextSerial(), s.items.constData());
        s.figures();
        BatchSnapshot next = s;
        // Status and size change at once: the place was processing with 1000 bytes and is now
        // ready with the largest original. The bytes in play must lose the old size as well as
        // gain the new one.
        next.items[1] = item(2, ItemStatus::ready(), most, c.secondResult);
        next.changes.record =
            BatchChanges::after(s.changes.record, BatchChanges::nextSerial(), {1}, 2, next.items.constData());
        const BatchSnapshot::Figures kept = next.figures();
        BatchSnapshot::Figures oneByOne;
        qint64 inPlay = 0;
        for (const BatchItem& i : std::as_const(next.items)) {
            const qint64 result = *i.compressedBytes;
            oneByOne.originalBytes = saturatedAdd(oneByOne.originalBytes, i.originalBytes);
            oneByOne.resultBytes = saturatedAdd(oneByOne.resultBytes, result);
            // Only a result that is not negative and is below its original saves anything. Testing
            // for negatives first also keeps the subtraction from overflowing, as the largest
            // original minus -most would.
            if (result >= 0 && result < i.originalBytes)
                oneByOne.savedBytes = saturatedAdd(oneByOne.savedBytes, i.originalBytes - result);
            inPlay = saturatedAdd(inPlay, i.originalBytes);
        }
        EXPECT_EQ(kept.originalBytes, oneByOne.originalBytes);
        EXPECT_EQ(kept.resultBytes, oneByOne.resultBytes);
        EXPECT_EQ(kept.savedBytes, oneByOne.savedBytes);
        EXPECT_EQ(kept.settled, 2);
        EXPECT_EQ(next.originalBytesInPlay(), inPlay);
    }
}

TEST(BatchSnapshot, SavedPercentEdges)
{
    struct Case
    {
        const char* what;
        qint64 original;
        qint64 result;
        std::optional<int> expected;
    };
    // A batch has a percent only when its result is above zero and below its originals, so growth
    // gives no value here, where a single picture reports it as negative. A saving of 0.1 % still
    // gives 0 rather than nothing, and 0.5 % gives 1.
    const Case cases[] = {
        {"unchanged", 1000, 1000, std::nullopt}, {"grew", 1000, 1001, std::nullopt},
        {"zero bytes", 1000, 0, std::nullopt},   {"empty originals", 0, 0, std::nullopt},
        {"half rounds up", 1000, 995, 1},        {"nearly nothing", 1000, 999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BatchSnapshot s{{item(1, ItemStatus::ready(), c.original, c.result)}, false, 0, {}, {}};
        EXPECT_EQ(s.savedPercent(), c.expected);
    }
    const BatchSnapshot same{{item(1, ItemStatus::ready(), 1000, 1000)}, false, 0, {}, {}};
    EXPECT_EQ(same.savedBytes(), 0);
    EXPECT_EQ(same.totalOriginalBytes(), same.totalResultBytes());
}

TEST(BatchSnapshot, SumsBeyondThirtyTwoBits)
{
    // Casting the first factor makes the whole product 64-bit; in a 32-bit int, 3 GiB would
    // already overflow. A third of each picture is left, so the 66.7 % saved becomes 67.
    const qint64 big = qint64(3) * 1024 * 1024 * 1024; // 3 GiB each
    const BatchSnapshot s{{item(1, ItemStatus::ready(), big, big / 3), item(2, ItemStatus::saved(), big, big / 3)},
                          false,
                          0,
                          {}, {}};
    EXPECT_EQ(s.totalOriginalBytes(), 2 * big);
    EXPECT_EQ(s.savedBytes(), 2 * (big - big / 3));
    EXPECT_EQ(s.originalBytesInPlay(), 2 * big);
    EXPECT_EQ(s.savedPercent(), 67);
}

TEST(BatchSnapshot, FailedPicturesInPlayAndFormats)
{
    BatchSnapshot s{{item(1, ItemStatus::ready(), 100, 50, QStringLiteral("JPEG")),
                     item(2, ItemStatus::queued(), 200, std::nullopt, QStringLiteral("JPEG")),
                     item(3, ItemStatus::failed(QStringLiteral("x")), 400, std::nullopt, QStringLiteral("PNG")),
                     item(4, ItemStatus::queued(), 800)},
                    false,
                    0,
                    {}, {}};
    // Picture 3 failed without a result, so neither its 400 bytes nor its PNG counts. Picture 4
    // counts for its bytes but has no format to add. A single format is given by name, several as
    // a number.
    EXPECT_EQ(s.originalBytesInPlay(), 100 + 200 + 800);
    EXPECT_EQ(s.sourceFormats(), QStringLiteral("JPEG"));

    s.items[2].compressedBytes = 10; // failed, but with a result: counts for both
    EXPECT_EQ(s.originalBytesInPlay(), 100 + 200 + 400 + 800);
    EXPECT_EQ(s.sourceFormats(), QStringLiteral("2 formats"));

    s.items.append(item(5, ItemStatus::ready(), 1, 1, QStringLiteral("HEIC")));
    s.items.append(item(6, ItemStatus::ready(), 1, 1, QStringLiteral("jpeg"))); // exact comparison
    EXPECT_EQ(s.sourceFormats(), QStringLiteral("4 formats"));
}

TEST(BatchSnapshot, Equality)
{
    const BatchSnapshot a{{item(1, ItemStatus::ready(), 100, 50)}, false, 2, {1, 2, 3}, {}};
    BatchSnapshot b = a;
    // The order of the pending renames does not matter: the same ids listed differently leave the
    // snapshots equal.
    b.renamePending = {3, 1, 2};
    EXPECT_EQ(a, b);
    b.items[0].wearsWatermark = true;
    EXPECT_NE(a, b);
    b = a;
    b.outputsInTheSet = 3;
    EXPECT_NE(a, b);
    b = a;
    b.isProcessing = true;
    EXPECT_NE(a, b);
    b = a;
    b.items.append(item(2, ItemStatus::queued(), 1));
    EXPECT_NE(a, b);
}

} // namespace

namespace {

// What the snapshot's kept tally answers against a pass over its pictures, for every question
// the window asks of a running batch.
void expectAsAPass(const BatchSnapshot& s)
{
    // The answers are compared as addresses, so the snapshot must return the very element of its
    // own list, not an equal picture held by another copy.
    const auto first = [&s](auto test) -> const BatchItem* {
        const auto found = std::find_if(s.items.cbegin(), s.items.cend(), test);
        return found == s.items.cend() ? nullptr : &*found;
    };
    const auto count = [&s](auto test) { return int(std::count_if(s.items.cbegin(), s.items.cend(), test)); };
    const auto is = [](ItemStatus::Kind kind) { return [kind](const BatchItem& i) { return i.status.is(kind); }; };
    EXPECT_EQ(s.firstProcessing(), first(is(ItemStatus::Kind::processing)));
    EXPECT_EQ(s.firstFailed(), first(is(ItemStatus::Kind::failed)));
    EXPECT_EQ(s.firstWithSaveFailure(), first([](const BatchItem& i) { return i.saveFailure.has_value(); }));
    EXPECT_EQ(s.queuedCount(), count(is(ItemStatus::Kind::queued)));
    EXPECT_EQ(s.cancelledCount(), count(is(ItemStatus::Kind::cancelled)));
    EXPECT_EQ(s.savedCount(), count(is(ItemStatus::Kind::saved)));
    EXPECT_EQ(s.readyCount(), count(is(ItemStatus::Kind::ready)));
    EXPECT_EQ(s.processingCount(), count(is(ItemStatus::Kind::processing)));
    EXPECT_EQ(s.failedWithoutResultCount(),
              count([](const BatchItem& i) { return i.status.is(ItemStatus::Kind::failed) && !i.compressedBytes; }));
    // A win stops counting once its picture fails: in the steps below picture 8 is diagnosed as
    // one and later fails in encoding, which takes the count back to 0.
    EXPECT_EQ(s.diagnosedWinCount(), count([](const BatchItem& i) {
                  return !i.status.is(ItemStatus::Kind::failed) && i.diagnosis && i.diagnosis->verdict == Diagnosis::Verdict::win;
              }));
    EXPECT_EQ(s.hasSeveralOutputs(), count([](const BatchItem& i) { return i.outputs.size() > 1; }) > 0);
}

} // namespace

// A run as the engine publishes it: each snapshot's record names the places it changed, some
// snapshots are never read (the reader gathers their places), pictures are added at the end,
// removed or moved (a new chain), and a copy is edited with its record kept. After every step
// the first processing, failed and save-failed pictures and the counts are those of a pass.
TEST(BatchSnapshot, TheFirstMarkedPicturesAndTheCountsFollowEachSnapshotAsAPassWould)
{
    QList<BatchItem> start;
    for (int id = 1; id <= 8; ++id)
        start.append(item(id, ItemStatus::queued(), 1000));
    BatchSnapshot engine{start, true, 0, {}, {}};
    engine.changes.record = BatchChanges::start(BatchChanges::nextSerial(), engine.items.constData());
    BatchItem::SaveFailure refused{QStringLiteral("Permission denied"), QStringLiteral("/out")};
    Diagnosis win;
    win.verdict = Diagnosis::Verdict::win;

    // Changes the engine's list and publishes it; `places` are those it says changed, none: the
    // pictures moved or left, a new chain.
    const auto publish = [&engine](std::optional<std::vector<int>> places) {
        BatchSnapshot next = engine;
        // The copy still shares its list with the engine's. Detaching gives it a buffer of its own
        // before the record is handed the address, and since the old buffer is alive at that
        // moment, the two addresses differ.
        next.items.detach();
        next.changes.record = places ? BatchChanges::after(engine.changes.record, BatchChanges::nextSerial(), *places,
                                                           next.items.size(), next.items.constData())
                                     : BatchChanges::start(BatchChanges::nextSerial(), next.items.constData());
        engine = next;
    };
    // Leaving out the size clears an earlier result, so putting picture 2 back in the queue also
    // drops its 10 bytes.
    const auto set = [&engine](int place, ItemStatus status, std::optional<qint64> compressed = std::nullopt) {
        engine.items[place].status = status;
        engine.items[place].compressedBytes = compressed;
    };
    struct Step
    {
        const char* what;
        // Run when its step is reached, not when the table is built, because it edits the engine
        // as the earlier steps left it.
        std::function<std::optional<std::vector<int>>()> change; // the places said
        bool read; // else published and missed
    };
    // The steps depend on their order, and a place is a position at that moment: the removal and
    // the move shift the pictures, so place 0 holds picture 1 at first and picture 10 at the end.
    const std::vector<Step> steps{
        {"all queued", [] { return std::vector<int>{}; }, true},
        {"the third processing", [&] { set(2, ItemStatus::processing()); return std::vector<int>{2}; }, true},
        {"the first processing before it", [&] { set(0, ItemStatus::processing()); return std::vector<int>{0}; }, true},
        {"the first done, missed", [&] { set(0, ItemStatus::ready(), 400); return std::vector<int>{0}; }, false},
        {"the sixth failed, missed", [&] { set(5, ItemStatus::failed(QStringLiteral("bad"))); return std::vector<int>{5}; }, false},
        {"the second failed with a result",
         [&] { set(1, ItemStatus::failed(QStringLiteral("bad")), 10); return std::vector<int>{1}; }, true},
        {"the third done, a save failed on the first",
         [&] {
             set(2, ItemStatus::ready(), 300);
             engine.items[0].saveFailure = refused;
             return std::vector<int>{0, 2};
         }, true},
        {"the second queued again, the last one diagnosed",
         [&] {
             set(1, ItemStatus::queued());
             engine.items[7].diagnosis = win;
             return std::vector<int>{1, 7};
         }, true},
        {"two added at the end, the first of them failing, missed",
         [&] {
             // Picture 9 is not yet the first failed one, because picture 6 stands before it. When
             // the next step puts 6 back to processing, 9 must turn up, though the snapshot that
             // added it was never read.
             engine.items.append(item(9, ItemStatus::failed(QStringLiteral("unreadable")), 50));
             engine.items.append(item(10, ItemStatus::queued(), 50));
             return std::vector<int>{8, 9};
         }, false},
        {"the sixth processing again", [&] { set(5, ItemStatus::processing()); return std::vector<int>{5}; }, true},
        {"the diagnosed one could not be compressed",
         [&] { set(7, ItemStatus::failedInEncoding(QStringLiteral("refused"))); return std::vector<int>{7}; }, true},
        {"said changed and back as it was", [] { return std::vector<int>{3, 4}; }, true},
        {"the fourth done, then snapshots that change nothing, missed",
         [&] {
             set(3, ItemStatus::ready(), 500);
             // Place 3 is named in this unread snapshot alone, so the next read must still find
             // picture 4 ready although a run of empty snapshots lies between.
             publish(std::vector<int>{3});
             // With this step's and the next, one more than a chain links: one cut before the next read.
             for (int i = 3; i < BatchChanges::linksLimit; ++i)
                 publish(std::vector<int>{});
             return std::vector<int>{};
         }, false},
        {"the fifth failed, read across the cut", [&] { set(4, ItemStatus::failed(QStringLiteral("bad"))); return std::vector<int>{4}; }, true},
        {"the sixth removed", [&] { engine.items.removeAt(5); return std::nullopt; }, true},
        {"the last moved first, missed", [&] { engine.items.move(engine.items.size() - 1, 0); return std::nullopt; }, false},
        {"the new first processing", [&] { set(0, ItemStatus::processing()); return std::vector<int>{0}; }, true},
        {"two outputs, saved, the save failure gone",
         [&] {
             set(1, ItemStatus::saved(), 300);
             // The size passed to set is already the sum, 200 + 100, as setOutputs is not used
             // here. Since the move, place 1 holds picture 1, whose refused save is cleared next,
             // leaving no save failure in the list.
             engine.items[1].outputs = {output(200), output(100)};
             engine.items[1].saveFailure.reset();
             return std::vector<int>{1};
         }, true},
        {"every picture cancelled",
         [&] {
             // Pictures that are ready, saved or failed are passed over. What remains to cancel is
             // places 0, 2 and 6, holding pictures 10, 2 and 7.
             std::vector<int> all;
             for (int i = 0; i < engine.items.size(); ++i)
                 if (engine.items[i].status.isQueuedOrProcessing()) {
                     set(i, ItemStatus::cancelled());
                     all.push_back(i);
                 }
             return all;
         }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        publish(step.change());
        if (step.read)
            expectAsAPass(engine);
    }

    // A copy edited with its record kept answers for its own pictures, and so does the engine's
    // next snapshot, read after it.
    BatchSnapshot edited = engine;
    // Writing to the copy gives it a list of its own, while its record is still the one made for
    // the engine's. Place 3 now comes before the engine's first failed picture at place 5, and
    // place 4 has the only save failure, so the engine's answers would be wrong for it.
    edited.items[3].status = ItemStatus::failed(QStringLiteral("gone"));
    edited.items[4].saveFailure = refused;
    {
        SCOPED_TRACE("an edited copy");
        expectAsAPass(edited);
    }
    set(2, ItemStatus::processing());
    publish(std::vector<int>{2});
    SCOPED_TRACE("the engine's next");
    expectAsAPass(engine);
}
