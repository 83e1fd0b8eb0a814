/*
 * Pins down how a batch snapshot becomes the text block above the pictures: which variant of the
 * mode is chosen, and which sizes, percents and counts it carries. Snapshots are built by hand
 * with chosen statuses and byte counts, passed to the tally, range, single-picture or batch-total
 * functions, and the returned value is compared, often as a whole. The batch-total function is the
 * outermost: it tells progress or totals itself and falls back to the tally for batches it does
 * not cover. The last test covers the list of outputs under one picture.
 */
#include "StageItems.h"

#include "BrevixUI/AppModel/AppModelTypes.h"
#include "BrevixUI/Stage/BatchTally.h"

#include "BrevixCore/Settings/OutputRows.h"
#include "BrevixCore/Text/Bytes.h"

#include <gtest/gtest.h>

#include <limits>

using namespace StageItems;
using namespace HeroBlock;

namespace {

// The percent texts use U+2212, the true minus sign. An expectation typed with an ASCII hyphen
// would look the same but not compare equal.
const QString minus = QString(QChar(0x2212));

QString pct(const char* text)
{
    return QString::fromUtf8(text);
}

// Unwraps the expected alternative. A wrong one is recorded as a failure along with its index, and
// a default T is returned, because std::get would throw and end the test before its remaining
// checks.
template<typename T>
T as(const Mode& mode)
{
    EXPECT_TRUE(std::holds_alternative<T>(mode)) << "mode index " << mode.index();
    return std::holds_alternative<T>(mode) ? std::get<T>(mode) : T();
}

PictureLine lineOf(const Mode& mode)
{
    return as<Picture>(mode).line;
}

} // namespace

TEST(BatchTally, EmptyAndJustStartedBatchesAreQueued)
{
    // Comparing with a whole Mode checks the chosen alternative and its fields at once, so a field
    // added to Queued with a wrong default shows up here too.
    EXPECT_EQ(Stage::batchTally(BatchSnapshot()), Mode(Queued{QStringLiteral("0 bytes"), 0, 0}));

    // The batch is running, but no picture is done yet, so it still reads as Queued rather than
    // Working. The two originals give 2 × 1000 bytes = 2 KB, and the one winning verdict gives the
    // last 1.
    BatchItem worth = item(2, QStringLiteral("b.png"), 1000, ItemStatus::processing());
    worth.diagnosis = Diagnosis();
    worth.diagnosis->verdict = Diagnosis::Verdict::win;
    const BatchSnapshot started = snapshotOf({item(1, QStringLiteral("a.png"), 1000), worth}, true);
    EXPECT_EQ(Stage::batchTally(started), Mode(Queued{QStringLiteral("2 KB"), 2, 1}));
}

// Advice given before a picture failed says nothing of a saving left to have: a picture that
// could not be compressed, or not read, is no longer worth fixing; queued again, it is.
TEST(BatchTally, AFailedPictureIsNotWorthFixingWhateverItsAdviceSaid)
{
    // All pictures made here carry the same winning advice and size, which leaves the status as
    // the one thing that can change the counts.
    const auto winning = [](int id, ItemStatus status) {
        BatchItem made = item(id, QStringLiteral("p%1.png").arg(id), 1000, status);
        made.diagnosis = Diagnosis();
        made.diagnosis->verdict = Diagnosis::Verdict::win;
        return made;
    };
    const BatchSnapshot failed = snapshotOf({winning(1, ItemStatus::queued()),
                                             winning(2, ItemStatus::failedInEncoding(QStringLiteral("encoder refused"))),
                                             winning(3, ItemStatus::failed(QStringLiteral("unreadable")))});
    // Failed pictures stay in the count of 3 but drop out of the size and the advice: 1000 bytes
    // from the queued picture, 1 worth fixing, 2 failed.
    EXPECT_EQ(Stage::batchTally(failed), Mode(Queued{QStringLiteral("1 KB"), 3, 1, 2}));

    // Every picture failed: none is worth fixing, so the block reads them as failed.
    EXPECT_EQ(Stage::batchTally(snapshotOf({failed.items[1], failed.items[2]})),
              Mode(Queued{QStringLiteral("0 bytes"), 2, 0, 2}));

    BatchSnapshot retried = failed;
    // Just the status changes and the old diagnosis stays in place. The count goes from 1 to 2
    // because advice is weighed against the current status; the third picture is still failed and
    // stays out.
    retried.items[1].status = ItemStatus::queued();
    EXPECT_EQ(as<Queued>(Stage::batchTally(retried)).worthFixing, 2);
}

TEST(BatchTally, WorkingCountsCancelledAndFailedAsDoneAndShowsDashUntilSomethingIsSaved)
{
    const BatchSnapshot nothingSaved = snapshotOf({item(1, QStringLiteral("a.jpg"), 1000, ItemStatus::cancelled()),
                                                   item(2, QStringLiteral("b.jpg"), 1000, ItemStatus::failed("x")),
                                                   item(3, QStringLiteral("c.jpg"), 1000, ItemStatus::processing()),
                                                   item(4, QStringLiteral("d.jpg"), 1000, ItemStatus::processing())},
                                                  true);
    // One cancelled and one failed picture make 2 done of 4. With nothing saved the percent is an
    // em dash (U+2014) instead of a zero. Two pictures are processing, and the first in batch
    // order is named.
    EXPECT_EQ(Stage::batchTally(nothingSaved),
              Mode(Working{QString(QChar(0x2014)), QStringLiteral("0 bytes"), QStringLiteral("c.jpg"), 2, 4}));

    // The percent covers finished pictures alone: 400 of 1000 bytes is 40 %, with the waiting
    // picture left out of the division. No picture is processing at this moment, so there is no
    // current file although the batch runs.
    const BatchSnapshot saving = snapshotOf({finished(1, 1000, 600), item(2, QStringLiteral("b.jpg"))}, true);
    const Working working = as<Working>(Stage::batchTally(saving));
    EXPECT_EQ(working.percent, minus + "40%");
    EXPECT_EQ(working.saved, QStringLiteral("400 bytes"));
    EXPECT_EQ(working.currentFile, std::nullopt);
    EXPECT_EQ(working.done, 1);
}

TEST(BatchTally, SavedGivesTotalsAndZeroForATinySaving)
{
    // A picture that was saved before and came out at its full size again. It adds 100000 bytes to
    // both totals, which halves the percent: 40000 of 200000 is 20 %. Its flag gives the final 1
    // in the expected value.
    BatchItem redo = finished(2, 100000, 100000);
    redo.hasEarlierSave = true;
    const BatchSnapshot batch = snapshotOf({finished(1, 100000, 60000), redo});
    EXPECT_EQ(Stage::batchTally(batch), Mode(Saved{minus + "20%", QStringLiteral("40 KB"), QStringLiteral("200 KB"),
                                                   QStringLiteral("160 KB"), 2, 1}));

    // 4 of 1000 bytes is 0.4 %, which is shown as 0 with the minus sign kept. Any real saving is
    // enough for Saved, however small the printed figure.
    EXPECT_EQ(as<Saved>(Stage::batchTally(snapshotOf({finished(1, 1000, 996)}))).percent, minus + "0%");
}

TEST(BatchTally, AlreadyOptimalPicturesGiveKeepOrNowinUnlessOneFailed)
{
    // A single picture is named together with its size, while two or more are merely counted.
    EXPECT_EQ(Stage::batchTally(snapshotOf({optimal(1, 1000)})), Mode(Keep{QStringLiteral("p1.jpg"), QStringLiteral("1 KB")}));
    EXPECT_EQ(Stage::batchTally(snapshotOf({optimal(1, 1000), optimal(2, 5000)})), Mode(NoWin{2}));

    // One failure is enough to rule out NoWin, since that would claim an outcome for the whole
    // batch. The size covers the two readable pictures, 2 KB, though all 3 are counted.
    const BatchSnapshot withFailure =
        snapshotOf({optimal(1, 1000), optimal(2, 1000), item(3, QStringLiteral("c.jpg"), 1000, ItemStatus::failed("x"))});
    EXPECT_EQ(Stage::batchTally(withFailure), Mode(Queued{QStringLiteral("2 KB"), 3, 0, 1}));
    // Nothing but failures: counted as such, so the block does not call them queued.
    const BatchSnapshot allFailed = snapshotOf({item(1, QStringLiteral("a.jpg"), 1000, ItemStatus::failed("x")),
                                                item(2, QStringLiteral("b.jpg"), 0, ItemStatus::failed("y"))});
    EXPECT_EQ(Stage::batchTally(allFailed), Mode(Queued{QStringLiteral("0 bytes"), 2, 0, 2}));
    // Still being worked on: not yet known to be as small as it gets.
    BatchItem waiting = optimal(2, 1000);
    // The picture keeps its optimal flag and its result from the earlier run. The status has to
    // outrank both, or a batch still at work would be declared finished.
    waiting.status = ItemStatus::queued();
    EXPECT_TRUE(std::holds_alternative<Queued>(Stage::batchTally(snapshotOf({optimal(1, 1000), waiting}))));
}

TEST(BatchTally, AFinishedBatchThatGrewShowsItsGrowthInsteadOfQueued)
{
    EXPECT_EQ(Stage::batchTally(snapshotOf({finished(1, 100000, 112000)})),
              Mode(Saved{pct("+12%"), QStringLiteral("12 KB"), QStringLiteral("100 KB"), QStringLiteral("112 KB"), 1, 0,
                         true}));

    // One picture shrank, the other grew more: the batch grew by the difference, and nothing is
    // told as saved beside the plus sign.
    const Saved mixed = as<Saved>(Stage::batchTally(snapshotOf({finished(1, 100000, 50000), finished(2, 100000, 170000)})));
    // The totals are compared, not the single pictures: 200000 bytes became 50000 + 170000 =
    // 220000, so the growth is 20000, or 10 %. Averaging the two percents, −50 and +70, would
    // happen to agree here because the originals are equally large.
    EXPECT_EQ(mixed.percent, pct("+10%"));
    EXPECT_EQ(mixed.saved, QStringLiteral("20 KB"));
    EXPECT_TRUE(mixed.grew);
    EXPECT_EQ(mixed.count, 2);
    // A batch that shrank is told as saved.
    EXPECT_FALSE(as<Saved>(Stage::batchTally(snapshotOf({finished(1, 100000, 60000)}))).grew);

    // Still running with nothing done, or results exactly as large: queued as before.
    EXPECT_TRUE(std::holds_alternative<Queued>(
        Stage::batchTally(snapshotOf({finished(1, 100000, 112000), item(2, QStringLiteral("b.jpg"))}))));
    // Equal sizes are neither a saving nor a growth, and without the alreadyOptimal flag the
    // picture does not count as optimal either. That flag is all that separates this case from the
    // Keep result tested above.
    EXPECT_TRUE(std::holds_alternative<Queued>(Stage::batchTally(snapshotOf({finished(1, 1000, 1000)}))));
}

// The second zero-byte original even has a 500-byte result. Growth from nothing has no percent, so
// that batch must not reach the branch that reports growth.
TEST(BatchTally, BadSizesGiveTextsWithoutDividingByZero)
{
    // Originals of 0 bytes: nothing to divide by, so queued.
    EXPECT_EQ(Stage::batchTally(snapshotOf({finished(1, 0, 0), finished(2, 0, 500)})),
              Mode(Queued{QStringLiteral("0 bytes"), 2, 0}));
    // A finished picture whose size is unknown counts nowhere.
    EXPECT_TRUE(std::holds_alternative<Queued>(
        Stage::batchTally(snapshotOf({item(1, QStringLiteral("a.jpg"), 1000, ItemStatus::ready())}))));

    // Sums beyond 64 bits stop at the largest count instead of wrapping negative.
    const qint64 huge = std::numeric_limits<qint64>::max();
    // The originals add up to twice the largest qint64 and are held at that largest value, while
    // the results add up to one less than it, hence 0 %. The saved text also stands at the largest
    // value, which fits savings added picture by picture (2^62 each, 2^63 together, then capped)
    // and not the one-byte difference of the two totals.
    const Saved saved = as<Saved>(Stage::batchTally(snapshotOf({finished(1, huge, huge / 2), finished(2, huge, huge / 2)})));
    EXPECT_EQ(saved.from, Bytes::shortText(huge));
    EXPECT_EQ(saved.saved, Bytes::shortText(huge));
    EXPECT_EQ(saved.percent, minus + "0%");
}

TEST(BatchTally, SeveralOutputsGiveTheSet)
{
    // Two pictures with two outputs each make the 4 files. Per row, web keeps 1200 of 2000 bytes
    // (40 % saved) and thumb 400 of 2000 (80 % saved). The third picture has no outputs and does
    // not keep the set from being shown.
    BatchSnapshot batch = snapshotOf({withOutputs(1, 1000, {{"web", 600}, {"thumb", 200}}),
                                      withOutputs(2, 1000, {{"web", 600}, {"thumb", 200}}),
                                      item(3, QStringLiteral("c.jpg"))});
    batch.outputsInTheSet = 3;
    EXPECT_EQ(Stage::batchTally(batch),
              Mode(Set{4, 2, 2, 3, minus + "80% to " + minus + "40%", QStringLiteral("2 KB"), QStringLiteral("2 KB")}));
}

TEST(EachLine, StatesTheRangeOfSavingsPerOutputRow)
{
    struct Case
    {
        BatchItem item;
        QString expected;
    };
    BatchItem unfinished = withOutputs(1, 1000, {{"a", 600}});
    // The output already has its 600 bytes, but the picture is being worked on again, so the
    // figure may change and the line must say it is measuring.
    unfinished.status = ItemStatus::processing();
    // An output without bytes normally means not measured. With alreadyOptimal set it stands for
    // the original itself, so it counts as 1000 of 1000 bytes, a known saving of 0 %.
    BatchItem keptOriginal = withOutputs(1, 1000, {{"a", std::nullopt}});
    keptOriginal.outputs[0].alreadyOptimal = true;
    // The larger saving comes first whatever the row order: 400 and 800 of 1000 give 60 % to 20 %.
    // Equal rows collapse into one figure with "each", growth takes a plus sign, and an original
    // of 0 bytes has no ratio, so it reads as measuring.
    const Case cases[] = {
        {withOutputs(1, 1000, {{"a", 600}, {"b", 600}}), minus + "40% each"},
        {withOutputs(1, 1000, {{"a", 400}, {"b", 800}}), minus + "60% to " + minus + "20%"},
        {withOutputs(1, 1000, {{"a", 800}, {"b", 1050}}), minus + "20% to +5%"},
        {withOutputs(1, 1000, {{"a", std::nullopt}, {"b", std::nullopt}}), QStringLiteral("measuring")},
        {withOutputs(1, 0, {{"a", 10}}), QStringLiteral("measuring")},
        {unfinished, QStringLiteral("measuring")},
        {keptOriginal, minus + "0% each"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stage::eachLine({c.item}), c.expected);

    // A row's savings are pooled over the pictures: (1 − 900 ÷ 2000) gives 55 %.
    EXPECT_EQ(Stage::eachLine({withOutputs(1, 1000, {{"a", 600}}), withOutputs(2, 1000, {{"a", 300}})}), minus + "55% each");
}

TEST(FilesLine, ShowsASavingOfAtLeastOnePercentElseOnlyTheOriginal)
{
    BatchItem photo = item(1, QStringLiteral("a.jpg"), 1000);
    photo.sourceFormat = QStringLiteral("JPEG");

    // 600 of 1000 bytes is a 40 % saving, enough to show the result and its percent. This is the
    // one line in the test that is stale, because it has a figure that can be out of date.
    const PictureLine saving = lineOf(Stage::filesLine(photo, QStringLiteral("WebP"), 600, true, false));
    EXPECT_EQ(saving, (PictureLine{QStringLiteral("WebP"), QStringLiteral("1 KB"), QStringLiteral("600 bytes"),
                                   minus + "40%", true, QStringLiteral("JPEG"), true, std::nullopt}));

    BatchItem optimalPhoto = photo;
    optimalPhoto.alreadyOptimal = true;
    BatchItem empty = photo;
    empty.originalBytes = 0;
    // Four ways to have no saving worth telling: 0.4 %, a growth, a picture flagged optimal
    // although 500 bytes would be half, and an original of 0 bytes that cannot be divided by.
    for (const auto& [picture, bytes] : {std::pair{photo, 996}, std::pair{photo, 1100}, std::pair{optimalPhoto, 500},
                                         std::pair{empty, 0}}) {
        const PictureLine line = lineOf(Stage::filesLine(picture, QStringLiteral("JPEG"), bytes, true, false));
        EXPECT_EQ(line.result, std::nullopt) << bytes;
        EXPECT_EQ(line.percent, std::nullopt) << bytes;
        // The flags are the same as for the stale line above. Without a result on show there is
        // nothing to mark as stale.
        EXPECT_FALSE(line.isStale) << bytes;
        EXPECT_TRUE(line.showsOutput) << bytes;
    }

    // With no bytes known, the last argument alone decides whether the output part is shown; once
    // bytes are known, it is shown even when that argument is false.
    EXPECT_FALSE(lineOf(Stage::filesLine(photo, QStringLiteral("JPEG"), std::nullopt, false, false)).showsOutput);
    EXPECT_TRUE(lineOf(Stage::filesLine(photo, QStringLiteral("JPEG"), std::nullopt, false, true)).showsOutput);
}

TEST(FilesLine, SeveralOutputsAreCountedWhateverTheBytes)
{
    const PictureLine line =
        lineOf(Stage::filesLine(withOutputs(1, 1000, {{"a", 1}, {"b", 2}, {"c", 3}}), QStringLiteral("JPEG"), 6, true, false));
    // 6 of 1000 bytes would be a saving of over 99 %, but the sum of several files is not one
    // picture's result. The count takes its place, with no percent and no stale mark.
    EXPECT_EQ(line.result, QStringLiteral("3 files"));
    EXPECT_EQ(line.percent, std::nullopt);
    EXPECT_FALSE(line.isStale);
}

class BatchTotal : public ::testing::Test
{
protected:
    // Five pictures of 100 KB, the first `measured` of them finished at 60 KB, the rest queued.
    static BatchSnapshot five(int measured, bool processing)
    {
        QList<BatchItem> items;
        for (int id = 1; id <= 5; ++id) {
            BatchItem picture = id <= measured ? finished(id, 100000, 60000) : item(id, QStringLiteral("q.jpg"), 100000);
            // One PNG among JPEGs makes the source formats differ, which is why the line reads "2
            // formats" instead of a single name.
            picture.sourceFormat = id == 1 ? QStringLiteral("PNG") : QStringLiteral("JPEG");
            items.append(picture);
        }
        return snapshotOf(items, processing);
    }
    // The ids come from the batch and the two sums are free. A test can thus pair totals with a
    // batch they do not belong to, or with sums that no run would give.
    static AppModelTypes::BatchTotals heldFor(const BatchSnapshot& batch, qint64 original, qint64 result)
    {
        AppModelTypes::BatchTotals totals;
        for (const BatchItem& picture : batch.items)
            totals.ids.insert(picture.id);
        totals.original = original;
        totals.result = result;
        return totals;
    }
};

TEST_F(BatchTotal, TellsProgressUntilEveryPictureIsMeasured)
{
    // The original covers all five pictures, 500 KB, from the start. A result for just two of them
    // would mislead beside it, so it is left out and the progress is told.
    const PictureLine measuring = lineOf(Stage::batchTotalMode(five(2, true), QStringLiteral("WebP"), false, std::nullopt));
    EXPECT_EQ(measuring, (PictureLine{QStringLiteral("WebP"), QStringLiteral("500 KB"), std::nullopt, std::nullopt, false,
                                      QStringLiteral("2 formats"), true, QStringLiteral("measuring 2 of 5")}));
    // The boolean argument picks the verb, "compressing" or "measuring", for a running batch. Once
    // the batch is not processing, as in the next check, the text ends in "measured".
    EXPECT_EQ(lineOf(Stage::batchTotalMode(five(2, true), QStringLiteral("WebP"), true, std::nullopt)).progress,
              QStringLiteral("compressing 2 of 5"));
    EXPECT_EQ(lineOf(Stage::batchTotalMode(five(2, false), QStringLiteral("WebP"), false, std::nullopt)).progress,
              QStringLiteral("2 of 5 measured"));

    // With the fifth result in, the progress gives way to the sums: 5 × 60000 = 300000 of 500000
    // bytes, a saving of 40 %.
    const PictureLine done = lineOf(Stage::batchTotalMode(five(5, false), QStringLiteral("WebP"), false, std::nullopt));
    EXPECT_EQ(done.original, QStringLiteral("500 KB"));
    EXPECT_EQ(done.result, QStringLiteral("300 KB"));
    EXPECT_EQ(done.percent, minus + "40%");
    EXPECT_EQ(done.progress, std::nullopt);
}

TEST_F(BatchTotal, HeldTotalsStayStaleWhileTheSamePicturesRunAgain)
{
    // Nothing is measured in this run, so each figure below can come from the held totals alone.
    const BatchSnapshot again = five(0, true);
    const PictureLine held = lineOf(Stage::batchTotalMode(again, QStringLiteral("JPEG"), true, heldFor(again, 500000, 300000)));
    EXPECT_EQ(held.original, QStringLiteral("500 KB"));
    EXPECT_EQ(held.result, QStringLiteral("300 KB"));
    EXPECT_EQ(held.percent, minus + "40%");
    EXPECT_TRUE(held.isStale);
    EXPECT_EQ(held.progress, std::nullopt);

    // A held saving under 1 %: the sizes without a percent.
    const PictureLine tiny = lineOf(Stage::batchTotalMode(again, QStringLiteral("JPEG"), true, heldFor(again, 1000, 996)));
    // A held saving of 0.4 % drops the percent but keeps the result, unlike the line for a single
    // picture, which drops both.
    EXPECT_EQ(tiny.result, QStringLiteral("996 bytes"));
    EXPECT_EQ(tiny.percent, std::nullopt);

    // Another set of pictures, a run that ended, or held totals that grew: the progress instead.
    BatchSnapshot added = again;
    added.items.append(item(6, QStringLiteral("new.jpg"), 100000));
    // The held ids 1 to 5 do not match a batch of 1 to 6; the second batch is not processing;
    // 600000 is more than 500000. The last pair has a result below its original, −5 against 0, so
    // a plain comparison would accept it and the zero original has to be caught on its own. Each
    // progress is dereferenced, so it must be present.
    const QString notHeld[] = {
        *lineOf(Stage::batchTotalMode(added, QStringLiteral("JPEG"), true, heldFor(again, 500000, 300000))).progress,
        *lineOf(Stage::batchTotalMode(five(0, false), QStringLiteral("JPEG"), true, heldFor(again, 500000, 300000))).progress,
        *lineOf(Stage::batchTotalMode(again, QStringLiteral("JPEG"), true, heldFor(again, 500000, 600000))).progress,
        *lineOf(Stage::batchTotalMode(again, QStringLiteral("JPEG"), true, heldFor(again, 0, -5))).progress,
    };
    EXPECT_EQ(notHeld[0], QStringLiteral("compressing 0 of 6"));
    EXPECT_EQ(notHeld[1], QStringLiteral("0 of 5 measured"));
    EXPECT_EQ(notHeld[2], QStringLiteral("compressing 0 of 5"));
    EXPECT_EQ(notHeld[3], QStringLiteral("compressing 0 of 5"));
}

TEST_F(BatchTotal, LeavesFailuresOutAndHandsOtherBatchesToTheTally)
{
    BatchSnapshot withDead = five(2, true);
    // The failed picture leaves the denominator at 5 instead of 6. Otherwise the progress could
    // never reach its end, as a failed picture gets no result.
    withDead.items.append(item(9, QStringLiteral("dead.jpg"), 7000, ItemStatus::failed("x")));
    EXPECT_EQ(lineOf(Stage::batchTotalMode(withDead, QStringLiteral("JPEG"), false, std::nullopt)).progress,
              QStringLiteral("measuring 2 of 5"));

    EXPECT_EQ(Stage::batchTotalMode(BatchSnapshot(), QStringLiteral("JPEG"), false, std::nullopt),
              Stage::batchTally(BatchSnapshot()));
    const BatchSnapshot optimalOnes = snapshotOf({optimal(1, 1000), optimal(2, 1000)});
    EXPECT_EQ(Stage::batchTotalMode(optimalOnes, QStringLiteral("JPEG"), false, std::nullopt), Mode(NoWin{2}));
    // One picture is enough for the Set: the number of outputs decides, not the number of
    // pictures.
    const BatchSnapshot set = snapshotOf({withOutputs(1, 1000, {{"a", 500}, {"b", 500}})});
    EXPECT_TRUE(std::holds_alternative<Set>(Stage::batchTotalMode(set, QStringLiteral("JPEG"), false, std::nullopt)));
}

TEST(OutputChildren, NamesEachOutputByItsDelivery)
{
    CompressionSettings settings;
    settings.outputs = OutputRows::starters(); // full and web ticked, thumb not

    // A single output is the picture's own result, so listing it below the picture would say the
    // same thing twice.
    EXPECT_TRUE(Stage::outputChildren(withOutputs(1, 1000, {{"full", 900}}), settings).isEmpty());

    BatchItem picture = withOutputs(1, 1000, {{"full", 900}, {"web", 400}, {"thumb", std::nullopt}});
    // An output without bytes that is flagged optimal. It is expected to report the original's
    // 1000 bytes and 0 %, while the unflagged thumb keeps both empty.
    picture.outputs.append(output(QStringLiteral("kept"), std::nullopt, true));
    const QList<OutputChild> children = Stage::outputChildren(picture, settings);
    ASSERT_EQ(children.size(), 4);
    // The file name is the picture's base name plus the row's part, and the percent is the saving
    // as a plain number: 900 of 1000 bytes gives 10.
    EXPECT_EQ(children[0], (OutputChild{QStringLiteral("full"), QStringLiteral("p1-full.jpg"), 900, 10, QStringLiteral("FULL")}));
    EXPECT_EQ(children[1], (OutputChild{QStringLiteral("web"), QStringLiteral("p1-web.jpg"), 400, 60, QStringLiteral("WEB")}));
    // No ticked row of that id: the picture's own file name.
    EXPECT_EQ(children[2], (OutputChild{QStringLiteral("thumb"), QStringLiteral("p1.jpg"), std::nullopt, std::nullopt,
                                        QStringLiteral("THUMB")}));
    EXPECT_EQ(children[3].bytes, 1000);
    EXPECT_EQ(children[3].percent, 0);

    // The spaces around the custom name are trimmed and the inner text replaces just the base
    // name; the row's "-web" and the extension stay.
    picture.customName = QStringLiteral("  Holiday ");
    EXPECT_EQ(Stage::outputChildren(picture, settings)[1].fileName, QStringLiteral("Holiday-web.jpg"));
}
