#include "BrevixCore/Batch/BatchSnapshot.h"
#include "BrevixCore/Batch/SaturatedAdd.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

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
    const BatchSnapshot s{{item(1, ItemStatus::ready(), 1000, 400), item(2, ItemStatus::saved(), 200, 300), optimal,
                           item(4, ItemStatus::ready(), 800), // result unknown
                           item(5, ItemStatus::queued(), 900, 100)},
                          false,
                          0,
                          {}, {}};
    const QList<std::pair<qint64, qint64>> pairs{{1000, 400}, {200, 300}, {500, 500}};
    EXPECT_EQ(s.finishedPairs(), pairs);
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
    s.items[1].compressedBytes = 900;
    s.items[1].version = {};
    expectFresh(s, "changed without a version");


    // With the engine's word on what changed, the figures move by those pictures alone: one the
    // record says kept its values is taken as it was.
    s.changes.record = BatchChanges::start(BatchChanges::nextSerial(), s.items.constData());
    expectFresh(s, "with a record");
    const BatchSnapshot::Figures before = s.figures();
    BatchSnapshot next = s;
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
