#include "BrevixCore/WatchFolders/FolderWatcher.h"
#include "BrevixCore/WatchFolders/WatchRunLedger.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/FileEvents/EventIdClock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

namespace {

class WatchWatermarksTest : public ::testing::Test {
protected:
    MemoryDefaultsStore defaults;
    WatchWatermarks marks{defaults};
    QUuid folder = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
    QUuid other = QUuid::fromString(QStringLiteral("66666666-7777-4888-9999-AAAAAAAAAAAA"));
    QString key = QStringLiteral("11111111-2222-4333-8444-555555555555");

    int writes = 0;
    void SetUp() override { QObject::connect(&defaults, &DefaultsStore::valueChanged, [this] { ++writes; }); }

    QVariantMap stored(const QString& name) const { return defaults.dictionaryValue(name).value_or(QVariantMap()); }
};

TEST_F(WatchWatermarksTest, AdvanceRaisesOnlyAndDropsCoveredRecords)
{
    marks.recordFinished("/w/a.jpg", 5, "10-100", folder);
    marks.recordFinished("/w/b.jpg", 9, "11-200", folder);
    marks.advance(5, folder);
    EXPECT_EQ(marks.mark(folder), 5u);
    EXPECT_EQ(marks.finished(folder).keys(), QList<QString>{"/w/b.jpg"});

    marks.recordFinished("/w/c.jpg", 7, "12-300", folder);
    writes = 0;
    for (quint64 id : {quint64(5), quint64(3)}) {
        marks.advance(id, folder);
        EXPECT_EQ(writes, 0) << id;
        EXPECT_EQ(marks.finished(folder).size(), 2) << id;
    }
    marks.advance(8, folder);
    EXPECT_EQ(marks.mark(folder), 8u);
    EXPECT_EQ(marks.finished(folder), (QHash<QString, WatchWatermarks::Finished>{{"/w/b.jpg", {9, "11-200"}}}));
}

TEST_F(WatchWatermarksTest, DroppingTheLastRecordRemovesTheFolderKey)
{
    marks.recordFinished("/w/a.jpg", 5, "1-1", folder);
    marks.recordFinished("/w/x.jpg", 5, "1-1", other);
    marks.dropFinished(5, folder);
    EXPECT_FALSE(stored(WatchWatermarks::finishedKey).contains(key));
    EXPECT_EQ(marks.finished(other).size(), 1);
}

TEST_F(WatchWatermarksTest, MarksHoldingAnythingButNumbersReadAsEmpty)
{
    defaults.setDictionary(WatchWatermarks::marksKey, {{key, qint64(40)}, {"other", "text"}});
    EXPECT_FALSE(marks.mark(folder));
    marks.advance(12, folder);
    EXPECT_EQ(stored(WatchWatermarks::marksKey), (QVariantMap{{key, qint64(12)}}));
}

TEST_F(WatchWatermarksTest, MarksAboveTheSignedRangeSurvive)
{
    const quint64 high = std::numeric_limits<quint64>::max() - 3;
    marks.advance(high, folder);
    EXPECT_EQ(marks.mark(folder), high);
    marks.advance(high - 10, folder);
    EXPECT_EQ(marks.mark(folder), high);
}

TEST_F(WatchWatermarksTest, RecordFinishedOnlyAboveTheMark)
{
    marks.recordFinished("/w/early.jpg", 1, "1-1", folder); // no mark yet: always kept
    marks.advance(10, folder);
    marks.recordFinished("/w/a.jpg", 10, "1-1", folder);
    marks.recordFinished("/w/b.jpg", 4, "1-1", folder);
    EXPECT_TRUE(marks.finished(folder).isEmpty());
    marks.recordFinished("/w/c.jpg", 11, "2-2", folder);
    marks.recordFinished("/w/c.jpg", 12, "3-3", folder);
    EXPECT_EQ(stored(WatchWatermarks::finishedKey).value(key).toMap().value("/w/c.jpg"), "12|3-3");
}

TEST_F(WatchWatermarksTest, RecordTextsReadOrAreSkipped)
{
    struct Case { const char* text; std::optional<WatchWatermarks::Finished> read; };
    const Case cases[] = {
        {"12|", WatchWatermarks::Finished{12, ""}},
        {"12|5-9|x", WatchWatermarks::Finished{12, "5-9|x"}},
        {"+7|1-1", WatchWatermarks::Finished{7, "1-1"}},
        {"-00|1-1", WatchWatermarks::Finished{0, "1-1"}},
        {"18446744073709551615|s", WatchWatermarks::Finished{std::numeric_limits<quint64>::max(), "s"}},
        {"12", std::nullopt},
        {"|1-1", std::nullopt},
        {"a|1-1", std::nullopt},
        {" 1|1-1", std::nullopt},
        {"+|1-1", std::nullopt},
        {"-|1-1", std::nullopt},
        {"-3|1-1", std::nullopt},
        {"++3|1-1", std::nullopt},
        {"18446744073709551616|s", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WatchWatermarks::parseFinished(c.text), c.read) << c.text;

    defaults.setDictionary(WatchWatermarks::finishedKey,
                           {{key, QVariantMap{{"/w/good", "30|1-1"}, {"/w/bad", "x|1-1"}, {"/w/nobar", "30"}}}});
    EXPECT_EQ(marks.finished(folder).keys(), QList<QString>{"/w/good"});
    marks.dropFinished(2, folder);
    EXPECT_EQ(stored(WatchWatermarks::finishedKey).value(key).toMap().keys(), QStringList{"/w/good"});
}

TEST_F(WatchWatermarksTest, OneRetryThenGivenUp)
{
    EXPECT_EQ(marks.recordFailure("/w/a.jpg", folder), 1);
    EXPECT_EQ(marks.pathsToRetry(folder), QSet<QString>{"/w/a.jpg"});
    EXPECT_EQ(marks.recordFailure("/w/a.jpg", folder), 2);
    EXPECT_TRUE(marks.pathsToRetry(folder).isEmpty());
    EXPECT_EQ(marks.failureCount("/w/a.jpg", folder), 2);

    writes = 0;
    marks.clearFailure("/w/other.jpg", folder);
    EXPECT_EQ(writes, 0);
    marks.clearFailure("/w/a.jpg", folder);
    EXPECT_FALSE(marks.failureCount("/w/a.jpg", folder));
    EXPECT_TRUE(stored(WatchWatermarks::failedKey).contains(key)); // the folder's table stays, empty
}

TEST_F(WatchWatermarksTest, PruneKeepsOnlyListedFoldersAndLeavesFailures)
{
    marks.advance(3, folder);
    marks.advance(3, other);
    marks.recordFinished("/w/a", 9, "1-1", other);
    marks.recordFailure("/w/a", other);
    QVariantMap withJunk = stored(WatchWatermarks::marksKey);
    withJunk.insert("not-a-uuid", qint64(1));
    defaults.setDictionary(WatchWatermarks::marksKey, withJunk);

    marks.prune({folder});
    EXPECT_EQ(stored(WatchWatermarks::marksKey).keys(), QStringList{key});
    EXPECT_TRUE(stored(WatchWatermarks::finishedKey).isEmpty());
    EXPECT_EQ(marks.failureCount("/w/a", other), 1);
}

TEST_F(WatchWatermarksTest, ForgetRemovesOneFolder)
{
    marks.advance(3, folder);
    marks.advance(4, other);
    marks.recordFinished("/w/a", 9, "1-1", folder);
    marks.recordFailure("/w/a", folder);
    marks.forget(folder);
    EXPECT_FALSE(marks.mark(folder));
    EXPECT_EQ(marks.mark(other), 4u);
    EXPECT_TRUE(marks.finished(folder).isEmpty());
    EXPECT_EQ(marks.failureCount("/w/a", folder), 1);
}

TEST_F(WatchWatermarksTest, CurrentEventIDStartsAboveStoredMarks)
{
    const quint64 high = EventIdClock::current() + 500;
    marks.advance(high, other);
    EXPECT_GE(marks.currentEventID(), high);
    EXPECT_GT(EventIdClock::next(), high);
}

TEST_F(WatchWatermarksTest, ConcurrentWritersLoseNoUpdate)
{
    // Three parties rewrite whole dictionaries at once; without one lock, counts would be lost.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this] {
            WatchWatermarks own(defaults);
            for (int i = 0; i < 100; ++i)
                own.recordFailure("/w/shared", folder);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(marks.failureCount("/w/shared", folder), 400);
}

TEST_F(WatchWatermarksTest, ProgressFollowsTheFileAndEndsWithIt)
{
    // Outputs of one version of a file; another version starts again.
    marks.recordWritten("/w/a.jpg", "10-100", "main", "/out/a-web.jpg", folder);
    marks.recordWritten("/w/a.jpg", "10-100", "kept:small", "/out/a-small.jpg", folder);
    EXPECT_EQ(marks.written("/w/a.jpg", "10-100", folder),
        (QHash<QString, QString>{{"main", "/out/a-web.jpg"}, {"kept:small", "/out/a-small.jpg"}}));
    EXPECT_TRUE(marks.written("/w/a.jpg", "11-100", folder).isEmpty());
    marks.recordWritten("/w/a.jpg", "11-100", "main", "/out/a-web (2).jpg", folder);
    EXPECT_EQ(marks.written("/w/a.jpg", "11-100", folder), (QHash<QString, QString>{{"main", "/out/a-web (2).jpg"}}));

    // Done: the outputs are no longer kept; renamed files are followed, vanished ones forgotten.
    marks.recordDone("/w/a.jpg", "11-100", folder);
    marks.recordDone("/w/b.jpg", "12-200", folder);
    marks.recordDone("/w/c.jpg", "13-300", folder);
    EXPECT_TRUE(stored(WatchWatermarks::writtenKey).isEmpty());
    marks.pruneDone(folder, {{"11-100", "/w/a.jpg"}, {"12-200", "/w/sub/b renamed.jpg"}});
    EXPECT_EQ(marks.done(folder), (QHash<QString, QString>{{"/w/a.jpg", "11-100"}, {"/w/sub/b renamed.jpg", "12-200"}}));
    EXPECT_EQ(marks.doneSignature("/w/c.jpg", folder), std::nullopt);

    // Progress of a folder no longer listed goes with its marks.
    marks.prune({other});
    EXPECT_TRUE(marks.done(folder).isEmpty());
    EXPECT_FALSE(defaults.dictionaryValue(WatchWatermarks::doneKey).value_or(QVariantMap()).contains(key));
}

// A process killed around an output's naming left a claim: the next start finds out from the disk
// whether the naming happened, and never removes anything but the temporary file it recorded,
// nor takes another file that holds the name for the output.
TEST_F(WatchWatermarksTest, ClaimsLeftByAKilledProcessAreSettledFromTheDisk)
{
    QTemporaryDir dir;
    const auto file = [&](const QString& name, bool present) {
        const QString path = dir.filePath(name);
        if (present) {
            QFile made(path);
            EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        }
        return path;
    };
    const auto identity = [&](const QString& name) { return FilePaths::identity(dir.filePath(name)).value_or(FileIdentity()); };
    const auto claim = [&](const char* source, const char* signature, const SafeFileOps::Claim& made) {
        marks.recordClaim(source, signature, "main", made, folder);
    };
    file("someone.jpg", true);
    // Killed after the rename: the temporary file became the output.
    claim("/w/a.jpg", "1-1", {file(".tessary-aa.part", false), file("a-web.jpg", true), identity("a-web.jpg")});
    // Killed before it: the output's name was never claimed and the temporary file is still there.
    claim("/w/b.jpg", "2-2", {file(".tessary-bb.part", true), file("b-web.jpg", false), identity(".tessary-bb.part")});
    // Neither left (the user cleared the folder): made again.
    claim("/w/c.jpg", "3-3", {file(".tessary-cc.part", false), file("c-web.jpg", false), {}});
    // A damaged record naming someone's own file as the temporary file: the file is left alone.
    claim("/w/d.jpg", "4-4", {file("keep me.jpg", true), file("d-web.jpg", false), {}});
    // An output written in full is not a claim.
    claim("/w/e.jpg", "5-5", {file(".tessary-ee.part", true), file("e-web.jpg", true), {}});
    marks.recordWritten("/w/e.jpg", "5-5", "main", dir.filePath("e-web.jpg"), folder);
    // A file without a name claimed a name that another file held (killed before the next try):
    // that file is not the output.
    claim("/w/f.jpg", "6-6", {QString(), dir.filePath("someone.jpg"), {identity("someone.jpg").device, 999999999}});
    // A file without a name that got its name.
    claim("/w/g.jpg", "7-7", {QString(), file("g-web.jpg", true), identity("g-web.jpg")});
    // A claim recorded before identities were: the name alone tells.
    claim("/w/h.jpg", "8-8", {file(".tessary-hh.part", false), file("h-web.jpg", true), {}});

    for (const char* path : {"/w/a.jpg", "/w/b.jpg", "/w/c.jpg", "/w/d.jpg", "/w/e.jpg", "/w/f.jpg", "/w/g.jpg", "/w/h.jpg"})
        marks.settleClaims(path, folder);
    const auto written = [&](const char* source, const char* signature) { return marks.written(source, signature, folder); };
    EXPECT_EQ(written("/w/a.jpg", "1-1"), (QHash<QString, QString>{{"main", dir.filePath("a-web.jpg")}}));
    EXPECT_TRUE(written("/w/b.jpg", "2-2").isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(".tessary-bb.part")));
    EXPECT_TRUE(written("/w/c.jpg", "3-3").isEmpty());
    EXPECT_TRUE(written("/w/d.jpg", "4-4").isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("keep me.jpg")));
    EXPECT_EQ(written("/w/e.jpg", "5-5"), (QHash<QString, QString>{{"main", dir.filePath("e-web.jpg")}}));
    EXPECT_TRUE(QFile::exists(dir.filePath(".tessary-ee.part"))) << "only claims are settled";
    EXPECT_TRUE(written("/w/f.jpg", "6-6").isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("someone.jpg")));
    EXPECT_EQ(written("/w/g.jpg", "7-7"), (QHash<QString, QString>{{"main", dir.filePath("g-web.jpg")}}));
    EXPECT_EQ(written("/w/h.jpg", "8-8"), (QHash<QString, QString>{{"main", dir.filePath("h-web.jpg")}}));
    // Settled records carry no claims any more.
    for (const QVariant& record : stored(WatchWatermarks::writtenKey).value(key).toMap()) {
        EXPECT_FALSE(record.toMap().contains("claims"));
        EXPECT_FALSE(record.toMap().contains("claimed"));
    }
}

// ---- The ledger of runs not yet in the history, kept beside the resume state ----

const QUuid ledgerFolder = QUuid::fromString(QStringLiteral("11111111-2222-4333-8444-555555555555"));
const QUuid ledgerOther = QUuid::fromString(QStringLiteral("66666666-7777-4888-9999-AAAAAAAAAAAA"));
const QDateTime ledgerStart = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
const QDateTime ledgerLater = ledgerStart.addSecs(30);

WatchRecords::Run ledgerRun(const QString& source, const QString& output, qint64 original, qint64 result,
                            const QUuid& in = ledgerFolder)
{
    return {in, source, output, original, result};
}

TEST(WatchRunLedgerTest, EachOutputOfAVersionCountsOnceUntilItsFileIsDone)
{
    MemoryDefaultsStore defaults;
    WatchRunLedger ledger(defaults);
    EXPECT_TRUE(ledger.count(ledgerRun("/w/a.jpg", "/o/a-web.jpg", 1000, 400), "7-1000", "Small", ledgerStart));
    // A second output of the file (another delivery), then the first again: an attempt after a
    // kill finishing the file it had begun.
    EXPECT_TRUE(ledger.count(ledgerRun("/w/a.jpg", "/o/a-web.webp", 1000, 300), "7-1000", "Small", ledgerStart));
    EXPECT_FALSE(ledger.count(ledgerRun("/w/a.jpg", "/o/a-web.jpg", 1000, 400), "7-1000", "Small", ledgerLater));
    // Another version of the file is another picture.
    EXPECT_TRUE(ledger.count(ledgerRun("/w/a.jpg", "/o/a-web.jpg", 2000, 500), "7-2000", "Small", ledgerLater));
    EXPECT_TRUE(ledger.count(ledgerRun("/w/b.jpg", "/o/b.jpg", 50, 60, ledgerOther), "8-50", "Other", ledgerLater));

    const WatchRunLedger::Totals expected{3, 4000, 1200, "Small", ledgerLater};
    EXPECT_EQ(ledger.uncounted().value(ledgerFolder), expected);
    EXPECT_EQ(ledger.uncounted().value(ledgerOther), (WatchRunLedger::Totals{1, 50, 60, "Other", ledgerLater}));

    // Done: its totals stay for the history.
    ledger.fileDone(ledgerFolder, "/w/a.jpg");
    EXPECT_EQ(ledger.uncounted().value(ledgerFolder), expected);
}

TEST(WatchRunLedgerTest, SettlingTakesTheRecordedFilesOffAndForgetsAFolderLeftWithNothing)
{
    MemoryDefaultsStore defaults;
    WatchRunLedger ledger(defaults);
    ledger.count(ledgerRun("/w/a.jpg", "/o/a.jpg", 1000, 400), "1-1", "Small", ledgerStart);
    ledger.count(ledgerRun("/w/b.jpg", "/o/b.jpg", 500, 100), "2-2", "Small", ledgerLater);
    // A run the history did not hear of yet (still on its way to the main thread) stays.
    int recorded = 0;
    ledger.settle(ledgerFolder, {1, 1000, 400, {}, {}}, [&] { ++recorded; });
    EXPECT_EQ(recorded, 1);
    EXPECT_EQ(ledger.uncounted().value(ledgerFolder), (WatchRunLedger::Totals{1, 500, 100, "Small", ledgerLater}));

    ledger.settle(ledgerFolder, {1, 500, 100, {}, {}}, {});
    EXPECT_TRUE(ledger.uncounted().isEmpty());
    // The files are in progress until done: their lists keep the ledgerFolder's entry.
    EXPECT_TRUE(defaults.hasStoredValue(WatchRunLedger::key));
    ledger.fileDone(ledgerFolder, "/w/a.jpg");
    ledger.fileDone(ledgerFolder, "/w/b.jpg");
    EXPECT_FALSE(defaults.hasStoredValue(WatchRunLedger::key));
    // Settling more than is there leaves nothing below zero.
    ledger.count(ledgerRun("/w/c.jpg", "/o/c.jpg", 10, 5), "3-3", "Small", ledgerLater);
    ledger.settle(ledgerFolder, {4, 100000, 100000, {}, {}}, {});
    EXPECT_TRUE(ledger.uncounted().isEmpty());
}

// The counts expected across moves into "Done" of a start after a kill, as they are settled: the
// output counted when its original has left its place (moved, or replaced by another file),
// nothing when the original still stands there (its next hand-over finishes it), when the move
// failed, when the output is gone or when it was counted already.
TEST(WatchRunLedgerTest, AStartCountsTheExpectedOutputsWhoseOriginalsLeftTheirPlace)
{
    QTemporaryDir temp;
    const auto file = [&](const QString& name, const QByteArray& bytes = "bytes") {
        const QString path = temp.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    MemoryDefaultsStore defaults;
    WatchRunLedger ledger(defaults);
    const auto expect = [&](const QString& name, const QString& signature, bool outputThere) {
        const QString source = temp.filePath(name + ".jpg");
        const QString output = outputThere ? file(name + "-out.jpg") : temp.filePath(name + "-out.jpg");
        ledger.expectMove(ledgerRun(source, output, 1000, 100), signature, "Small", ledgerStart);
        return ledgerRun(source, output, 1000, 100);
    };
    expect("moved", "1-1", true);                                    // moved away: counted
    const QString standing = file("standing.jpg");                   // still in its place
    expect("standing", FolderWatcher::signature(standing), true);
    file("replaced.jpg", "another picture");                         // moved, another came
    expect("replaced", "2-2", true);
    expect("vanished", "3-3", false);                                // its output is gone
    const WatchRecords::Run counted = expect("counted", "4-4", true); // counted before the kill
    ledger.count(counted, "4-4", "Small", ledgerStart);
    expect("failed", "5-5", true);                                   // the move failed
    ledger.dropMove(ledgerFolder, temp.filePath("failed.jpg"));

    EXPECT_EQ(ledger.settleMoves(), 2);
    EXPECT_EQ(ledger.uncounted().value(ledgerFolder), (WatchRunLedger::Totals{3, 3000, 300, "Small", ledgerStart}));
    // Settled once: a second start counts nothing more, and the one still standing waits.
    EXPECT_EQ(ledger.settleMoves(), 0);
    ASSERT_TRUE(QFile::remove(standing));
    EXPECT_EQ(ledger.settleMoves(), 1);
}

TEST(WatchRunLedgerTest, TotalsSurviveTheFileAndDamagedEntriesCountForNothing)
{
    QTemporaryDir temp;
    const QString path = temp.filePath("preferences.json");
    {
        FileDefaultsStore defaults(path);
        WatchRunLedger(defaults).count(ledgerRun("/w/a.jpg", "/o/a.jpg", 1000, 400), "1-1", "Small", ledgerStart);
        QVariantMap stored = *defaults.dictionaryValue(WatchRunLedger::key);
        stored.insert(QStringLiteral("not-a-ledgerFolder"), QVariantMap{{"files", 3}});
        stored.insert(ledgerOther.toString(QUuid::WithoutBraces), QStringLiteral("files"));
        defaults.setDictionary(WatchRunLedger::key, stored);
        ASSERT_FALSE(defaults.flush());
    }
    FileDefaultsStore defaults(path);
    const QHash<QUuid, WatchRunLedger::Totals> left = WatchRunLedger(defaults).uncounted();
    EXPECT_EQ(left.size(), 1);
    EXPECT_EQ(left.value(ledgerFolder), (WatchRunLedger::Totals{1, 1000, 400, "Small", ledgerStart}));
    // The same output after a restart (the attempt was killed before the file's end) counts no more.
    EXPECT_FALSE(WatchRunLedger(defaults).count(ledgerRun("/w/a.jpg", "/o/a.jpg", 1000, 400), "1-1", "Small", ledgerLater));
}

}
