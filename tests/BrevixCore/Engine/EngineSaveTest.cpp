/*
 * Saves staged results through the engine's core and checks where the files land, what the outcome
 * counts and what each picture remembers afterwards. Tests mostly bring pictures to ready with
 * readyPictures, call save with an optional set of ids and an optional destination, and then read
 * the outcome and the item's output path. Where a move has to fail, FailingFiles is put into files
 * before readyPictures calls make. Digests taken before the run show that the originals stay as
 * they were.
 */
#include "BrevixCore/Engine/EngineCore.h"
#include "BrevixCore/Settings/OutputSpec.h"
#include "Platform/Files/FileErrors.h"

#include "EngineCoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Lets the first `movesAllowed` moves and copies through, then fails every later one with
// `error`; optionally pretends no file exists, as when another program takes a name between
// the choice of a location and the move.
class FailingFiles : public FileManager {
public:
    // So high that it means no limit; tests lower it to choose the call that fails.
    int movesAllowed = 1 << 30;
    // A full disk unless a test sets another errno value; the rename test uses EACCES to get a
    // refusal.
    int error = ENOSPC;
    bool blindToExisting = false;
    // Counts moves and copies together, refused ones included. It is mutable because the overrides
    // are const.
    mutable int moves = 0;

    // Only the question is falsified. The move itself still runs the real code and meets the file
    // that is there.
    bool fileExists(const QString& path) const override
    {
        return !blindToExisting && FileManager::fileExists(path);
    }
    std::optional<PlatformError> moveItem(const QString& from, const QString& to) const override
    {
        // The old value is compared, so movesAllowed = 3 lets the calls numbered 0, 1 and 2
        // through and fails the fourth and those after it.
        if (moves++ >= movesAllowed)
            return FileErrors::make(error, QStringLiteral("Couldn’t move"), from);
        return FileManager::moveItem(from, to);
    }
    // Shares the counter with moveItem, so a limit holds whichever of the two ways the engine
    // takes to place a file.
    std::optional<PlatformError> copyItem(const QString& from, const QString& to) const override
    {
        if (moves++ >= movesAllowed)
            return FileErrors::make(error, QStringLiteral("Couldn’t copy"), from);
        return FileManager::copyItem(from, to);
    }
};

class EngineSaveTest : public EngineCoreFixture {
protected:
    QMap<QString, QByteArray> originals; // path → digest before the run

    // Pictures named `names`, compressed to staged outputs of `bytes` bytes each and ready.
    void readyPictures(const QStringList& names, CompressionSettings settings = CompressionSettings(),
                       qint64 bytes = 3, const std::function<void(ItemOutput&)>& adjust = {})
    {
        make(4, 8 * GiB, settings);
        QStringList paths;
        for (const QString& name : names) {
            // The name is part of the contents, so originals with different names have different
            // digests.
            paths.append(file(name, "original bytes of " + name.toUtf8()));
            originals.insert(paths.last(), sha256(paths.last()));
        }
        core->add(paths);
        completeAll(bytes, adjust);
    }

    void expectOriginalsIntact() const
    {
        for (auto it = originals.cbegin(); it != originals.cend(); ++it)
            EXPECT_EQ(sha256(it.key()), it.value()) << it.key().toStdString();
    }

    // A picture without an output path then fails the comparison with a readable text, where
    // dereferencing the empty optional would be undefined.
    QString relative(const std::optional<QString>& path) const
    {
        return path ? QDir(dir.path()).relativeFilePath(*path) : QStringLiteral("<none>");
    }
};

TEST_F(EngineSaveTest, OutputsLandBesideTheirOriginalsOrInCompressedWhenTheyWouldTakeTheirName)
{
    struct Case
    {
        NamingRule::Style style;
        QString affix;
        QString source;
        QString expected;
    };
    // Outputs are .jpg by default here. With an empty suffix photo.png can therefore become
    // photo.jpg beside its original, while photo.jpg would take its own original's name and goes
    // to Compressed. The original style ignores the affix: -web is set in the second row and does
    // not appear in the name.
    const Case cases[] = {
        {NamingRule::Style::suffix, QStringLiteral("-web"), QStringLiteral("photo.jpg"), QStringLiteral("photo-web.jpg")},
        {NamingRule::Style::original, QStringLiteral("-web"), QStringLiteral("photo.jpg"), QStringLiteral("Compressed/photo.jpg")},
        {NamingRule::Style::suffix, QString(), QStringLiteral("photo.jpg"), QStringLiteral("Compressed/photo.jpg")},
        {NamingRule::Style::suffix, QString(), QStringLiteral("photo.png"), QStringLiteral("photo.jpg")},
        {NamingRule::Style::prefix, QStringLiteral("web-"), QStringLiteral("photo.jpg"), QStringLiteral("web-photo.jpg")},
    };
    for (const Case& c : cases) {
        CompressionSettings settings;
        settings.naming.style = c.style;
        settings.naming.affix = c.affix;
        // Each round makes a new core, so the picture has id 1 every time.
        readyPictures({c.source}, settings, 3);
        const SaveOutcome outcome = core->save(std::nullopt, std::nullopt, false);
        EXPECT_EQ(outcome.written, 1) << c.expected.toStdString();
        EXPECT_EQ(outcome.resultBytes, 3);
        EXPECT_EQ(relative(core->item(1)->outputURL), c.expected);
        EXPECT_EQ(status(1), ItemStatus::Kind::saved);
        EXPECT_FALSE(QFile::exists(started.back().stagedURLs.at(0))) << "moved, not copied";
        expectOriginalsIntact();
        // The next round needs an empty folder, or names left by this one would count as taken.
        // The recorded jobs and digests go too, since they refer to files that are now deleted.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        started.clear();
        originals.clear();
    }
}

TEST_F(EngineSaveTest, SavingTwiceNeverOverwritesTheFirstFile)
{
    readyPictures({QStringLiteral("photo.jpg")}, CompressionSettings(), 5);
    core->save(std::nullopt, std::nullopt, false);
    // A copy of the path, because the item's output path moves on to the newer file with the next
    // save.
    const QString first = *core->item(1)->outputURL;
    const QByteArray firstBytes = sha256(first);

    // Compressed again at another quality and saved again: the new file takes " (2)".
    CompressionSettings settings = core->currentSettings();
    settings.quality = 0.3;
    core->apply(settings);
    // Seven bytes where the first result had five, so writing over the first file would change its
    // digest.
    completeAll(7);
    const SaveOutcome second = core->save(std::nullopt, std::nullopt, false);
    EXPECT_EQ(second.written, 1);
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("photo-web (2).jpg"));
    // Names the earlier file that still holds the plain name which the new one could not have.
    EXPECT_EQ(second.earlierUnderPlainName, QStringList{QStringLiteral("photo-web.jpg")});
    EXPECT_EQ(sha256(first), firstBytes);

    settings.quality = 0.5;
    core->apply(settings);
    completeAll(9);
    core->save(std::nullopt, std::nullopt, false);
    // The plain name and (2) are both taken by now, so the count goes on to 3.
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("photo-web (3).jpg"));

    const SaveOutcome nothing = core->save(std::nullopt, std::nullopt, false);
    EXPECT_TRUE(nothing.isEmpty()) << "everything saved and nothing to rename";
    expectOriginalsIntact();
}

TEST_F(EngineSaveTest, AnOriginalThatCouldNotBeBeatenIsTheResultInPlaceOrCopiedToTheDestination)
{
    CompressionSettings settings;
    settings.naming.style = NamingRule::Style::original;
    // Marking the output as already optimal makes the original itself the result, although a
    // staged file of three bytes exists.
    readyPictures({QStringLiteral("photo.jpg")}, settings, 3, [](ItemOutput& o) { o.alreadyOptimal = true; });
    const SaveOutcome inPlace = core->save(std::nullopt, std::nullopt, false);
    EXPECT_EQ(inPlace.keptOriginal, 1);
    EXPECT_EQ(inPlace.written, 0);
    // Without a destination nothing is copied: the output path is simply the path of the source.
    EXPECT_EQ(core->item(1)->outputURL, core->item(1)->sourceURL);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Compressed")))) << "no empty folder for a kept original";

    // Later renames never touch it.
    settings.naming.style = NamingRule::Style::suffix;
    // The suffix style would call for photo-web.jpg, but this output is the user's own file, and a
    // rename would take the original away from its place.
    core->apply(settings);
    EXPECT_TRUE(core->save(std::nullopt, std::nullopt, false).failures.isEmpty());
    EXPECT_EQ(core->item(1)->outputURL, core->item(1)->sourceURL);

    // With a destination the original is copied there.
    const QString out = dir.filePath(QStringLiteral("out"));
    core->add({file("second.jpg", "second original")});
    originals.insert(dir.filePath(QStringLiteral("second.jpg")), sha256(dir.filePath(QStringLiteral("second.jpg"))));
    completeAll(100, [](ItemOutput& o) { o.alreadyOptimal = true; });
    const SaveOutcome copied = core->save(std::nullopt, out, false);
    EXPECT_EQ(copied.keptOriginal, 1);
    // The size of the copied original counts, not the 100 bytes of the staged result: the text
    // "second original" has 15 characters. The first picture was saved earlier and adds nothing.
    EXPECT_EQ(copied.resultBytes, 15);
    EXPECT_EQ(relative(core->item(2)->outputURL), QStringLiteral("out/second-web.jpg"));
    EXPECT_EQ(sha256(*core->item(2)->outputURL), sha256(core->item(2)->sourceURL));
    expectOriginalsIntact();
}

TEST_F(EngineSaveTest, AnAnimatedPictureWithSeveralOutputsIsKeptOnce)
{
    CompressionSettings settings;
    for (const char* id : {"a", "b", "c"}) {
        OutputSpec row;
        row.id = QString::fromLatin1(id);
        row.suffix = QStringLiteral("-") + row.id;
        settings.outputs.append(row);
    }
    // No row has anything staged and each one asks for the original, so saving all three would put
    // three identical copies into the destination.
    readyPictures({QStringLiteral("anim.gif")}, settings, 3, [](ItemOutput& o) {
        o.stagedURL.reset();
        o.alreadyOptimal = true;
        o.mustKeepOriginal = true;
    });
    ASSERT_EQ(core->item(1)->outputs.size(), 3);
    const SaveOutcome outcome = core->save(std::nullopt, dir.filePath(QStringLiteral("out")), false);
    EXPECT_EQ(outcome.keptOriginal, 1);
    EXPECT_EQ(outcome.keptAnimated, 1);
    // keptAnimated is a part of keptOriginal and is not added again, so the total stays at one.
    EXPECT_EQ(outcome.totalHandled(), 1);
    // The three outputs collapse into the first one, whose suffix -a names the file.
    EXPECT_EQ(core->item(1)->outputs.size(), 1);
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("out/anim-a.gif")) << "its own extension";
}

TEST_F(EngineSaveTest, WhatHasNothingStagedIsSkipped)
{
    CompressionSettings settings;
    OutputSpec off;
    off.id = QStringLiteral("off");
    off.isOn = false;
    settings.outputs = {off};
    readyPictures({QStringLiteral("a.jpg")}, settings); // no ticked row: no outputs
    SaveOutcome outcome = core->save(std::nullopt, std::nullopt, false);
    EXPECT_EQ(outcome.skipped, 1);
    // A picture without outputs never becomes saved, which is why the next save counts it as
    // skipped once more.
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
    EXPECT_EQ(core->save(std::nullopt, std::nullopt, false).skipped, 1) << "counted by every save";

    // Here an output exists but has no staged file. It is skipped as well, but this time the
    // picture ends as saved.
    readyPictures({QStringLiteral("b.jpg")}, CompressionSettings(), 3, [](ItemOutput& o) { o.stagedURL.reset(); });
    outcome = core->save(std::nullopt, std::nullopt, false);
    EXPECT_EQ(outcome.skipped, 1);
    EXPECT_EQ(status(1), ItemStatus::Kind::saved);
}

TEST_F(EngineSaveTest, DroppedFoldersAreMirroredUnderADestinationOnly)
{
    make();
    const QString a = file("drop/trips/2024/a.jpg");
    const QString b = file("drop/b.jpg");
    const QString sneaky = file("drop/c.jpg");
    // Maps a path to its folder below the dropped one; b has no entry. The steps upwards in the
    // third entry are dropped when the target is built, so c lands in out/escape and not outside
    // the destination.
    core->add({a, b, sneaky}, {{a, QStringLiteral("trips/2024")}, {sneaky, QStringLiteral("../../escape")}});
    completeAll();
    const QString out = dir.filePath(QStringLiteral("out"));
    core->save(QSet<int>{1, 3}, out, true);
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("out/trips/2024/a-web.jpg"));
    EXPECT_EQ(relative(core->item(3)->outputURL), QStringLiteral("out/escape/c-web.jpg"));
    EXPECT_EQ(status(2), ItemStatus::Kind::ready) << "outside the chosen set";

    core->save(std::nullopt, std::nullopt, true);
    // With no destination given, the file lands beside its original, even though mirroring is
    // asked for.
    EXPECT_EQ(relative(core->item(2)->outputURL), QStringLiteral("drop/b-web.jpg"));
}

TEST_F(EngineSaveTest, ANameChangeAfterASaveRenamesTheFilesInPlace)
{
    readyPictures({QStringLiteral("photo.jpg"), QStringLiteral("other.jpg")});
    core->save(std::nullopt, std::nullopt, false);
    CompressionSettings settings = core->currentSettings();
    settings.naming.affix = QStringLiteral("-small");
    // No job has to be completed after this: a change of name alone leaves the compressed results
    // valid and only marks the saved files for renaming.
    core->apply(settings);
    EXPECT_EQ(core->renamePending(), (QSet<int>{1, 2}));

    SaveOutcome outcome = core->save(QSet<int>{1}, std::nullopt, false);
    EXPECT_EQ(outcome.renamed, 1);
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("photo-small.jpg"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("photo-web.jpg"))));
    EXPECT_EQ(core->renamePending(), QSet<int>{2});

    // A name equal to the original's moves into "Compressed".
    settings.naming.affix.clear();
    core->apply(settings);
    outcome = core->save(std::nullopt, std::nullopt, false);
    // Both files move: photo-small.jpg from the save just before, and other-web.jpg, which was
    // still waiting from the first change.
    EXPECT_EQ(outcome.renamed, 2);
    EXPECT_EQ(outcome.renamedInto, QStringLiteral("Compressed"));
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("Compressed/photo.jpg"));
    EXPECT_TRUE(core->renamePending().isEmpty());
    expectOriginalsIntact();
}

TEST_F(EngineSaveTest, RenamingSavedFilesLeavesWhatIsOnlyStagedWhereItIs)
{
    readyPictures({QStringLiteral("photo.jpg"), QStringLiteral("other.jpg")});
    core->save(QSet<int>{1}, std::nullopt, false);
    CompressionSettings settings = core->currentSettings();
    settings.naming.affix = QStringLiteral("-small");
    core->apply(settings);

    // Unlike save, this touches only files that are saved already; the second picture is ready and
    // must not be written out by it.
    const SaveOutcome outcome = core->renameSaved(std::nullopt);
    EXPECT_EQ(outcome.renamed, 1);
    EXPECT_EQ(outcome.written + outcome.keptOriginal + outcome.skipped, 0);
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("photo-small.jpg"));
    EXPECT_TRUE(core->item(2)->status.is(ItemStatus::Kind::ready));
    ASSERT_TRUE(core->item(2)->outputs.first().stagedURL);
    EXPECT_TRUE(QFile::exists(*core->item(2)->outputs.first().stagedURL));
    // Only the original matches the pattern, so neither other-web.jpg nor other-small.jpg was
    // written.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("other*")}, QDir::Files), QStringList{"other.jpg"});
    expectOriginalsIntact();
}

TEST_F(EngineSaveTest, ANameTakenBetweenChoosingAndMovingFailsThatOutputAndReplacesNothing)
{
    FailingFiles blind;
    blind.blindToExisting = true;
    files = &blind;
    readyPictures({QStringLiteral("photo.jpg")});
    // Created only now, under exactly the name the output will want. Since the engine is told that
    // no file exists, it chooses photo-web.jpg and not photo-web (2).jpg, and the collision shows
    // up in the move itself.
    const QString taken = file("photo-web.jpg", "someone else's file");
    const SaveOutcome outcome = core->save(std::nullopt, std::nullopt, false);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures.at(0).problem, WriteProblem::refused);
    EXPECT_EQ(outcome.failures.at(0).fileName, QStringLiteral("photo.jpg"));
    EXPECT_EQ(outcome.failures.at(0).folder, dir.path());
    // Still ready to save, with the failure kept until then.
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
    EXPECT_EQ(core->item(1)->writeProblem, WriteProblem::refused);
    ASSERT_TRUE(core->item(1)->saveFailure);
    EXPECT_EQ(core->item(1)->saveFailure->folder, dir.path());
    EXPECT_EQ(core->item(1)->saveFailure->problem, WriteProblem::refused);
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "someone else's file");
    EXPECT_TRUE(QFile::exists(*core->item(1)->stagedURL)) << "the staged result is still there";
    expectOriginalsIntact();
}

TEST_F(EngineSaveTest, ADiskFullAfterThreeOfTenCountsOnlyWhatStillFailed)
{
    FailingFiles full;
    full.movesAllowed = 3;
    files = &full;
    QStringList names;
    for (int i = 0; i < 9; ++i)
        names.append(QStringLiteral("p%1.jpg").arg(i));
    readyPictures(names, CompressionSettings(), 1000);
    // Same name as p3.jpg, in another folder; saved before the disk fills.
    const QString twin = file("elsewhere/p3.jpg", "the other p3");
    core->add({twin});
    originals.insert(twin, sha256(twin));
    completeAll(500);
    // Batch order: p0…p8, then the twin; move the twin to the front by removing and re-adding the rest.
    const QList<BatchItem> rest = core->removeItems({1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The batch order is now the twin, then p0 to p8. With three moves allowed the twin, p0 and p1
    // are saved, and p2 to p8 fail.
    core->readdItems(rest);
    completeAll(1000);

    const SaveOutcome outcome = core->save(std::nullopt, std::nullopt, false);
    EXPECT_EQ(outcome.written, 3);
    ASSERT_EQ(outcome.failures.size(), 7);
    for (const SaveOutcome::Failure& failure : outcome.failures)
        EXPECT_EQ(failure.problem, WriteProblem::outOfSpace);
    EXPECT_EQ(outcome.mainProblem(), WriteProblem::outOfSpace);
    // Seven failures of 1000 bytes each. The twin has the same file name as the failed p3, so a
    // sum that matched pictures by name would wrongly add its 500 bytes.
    EXPECT_EQ(outcome.bytesStillNeeded, 7000) << "the saved twin of p3 adds nothing";

    const std::optional<Trouble> trouble = outcome.trouble();
    ASSERT_TRUE(trouble);
    EXPECT_EQ(trouble->title(), QStringLiteral("Ran out of disk space after 3 of 10"));
    EXPECT_EQ(trouble->detail(), QStringLiteral("The rest are still here. Free up about 7 KB to finish."));

    // Every picture that was not saved is still ready with its staged result, and saving them
    // again ("Try the rest") finishes the job without compressing anything again.
    QSet<int> unsaved;
    for (const BatchItem& item : core->snapshot().items) {
        if (item.saveFailure) {
            unsaved.insert(item.id);
            EXPECT_EQ(item.status, ItemStatus::ready()) << item.fileName.toStdString();
            EXPECT_TRUE(QFile::exists(*item.stagedURL)) << item.fileName.toStdString();
        }
    }
    ASSERT_EQ(unsaved.size(), 7);
    // Taken before the second attempt, to show that it starts no new job.
    const size_t jobs = started.size();
    full.movesAllowed = 1 << 30;
    const SaveOutcome rest2 = core->save(unsaved, std::nullopt, false);
    EXPECT_EQ(rest2.written, 7);
    EXPECT_EQ(rest2.totalHandled(), 7) << "the three saved first are left alone";
    EXPECT_TRUE(rest2.failures.isEmpty());
    EXPECT_EQ(started.size(), jobs);
    for (const BatchItem& item : core->snapshot().items) {
        EXPECT_EQ(item.status, ItemStatus::saved()) << item.fileName.toStdString();
        EXPECT_FALSE(item.saveFailure) << item.fileName.toStdString();
        EXPECT_FALSE(item.outputURL->contains(QStringLiteral(" ("))) << item.outputURL->toStdString();
    }
    EXPECT_EQ(QDir(staging).entryList(QDir::Files).size(), 0) << "every staged file moved";
    expectOriginalsIntact();
}

TEST_F(EngineSaveTest, APartlySavedPictureIsFinishedByTheNextSaveWithoutDoubles)
{
    FailingFiles full;
    // One of the two outputs gets through, so the picture ends up half saved.
    full.movesAllowed = 1;
    files = &full;
    CompressionSettings settings;
    for (const char* id : {"a", "b"}) {
        OutputSpec row;
        row.id = QString::fromLatin1(id);
        row.suffix = QStringLiteral("-") + row.id;
        settings.outputs.append(row);
    }
    readyPictures({QStringLiteral("photo.jpg")}, settings, 40);
    const qint64 originalBytes = core->item(1)->originalBytes;
    const QString out = dir.filePath(QStringLiteral("out"));

    const SaveOutcome first = core->save(std::nullopt, out, false);
    EXPECT_EQ(first.written, 1);
    ASSERT_EQ(first.failures.size(), 1);
    EXPECT_EQ(first.originalBytes, originalBytes);
    // One output is still missing, so the picture stays ready and the next save takes it up again.
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
    ASSERT_TRUE(core->item(1)->saveFailure);
    EXPECT_EQ(core->item(1)->saveFailure->problem, WriteProblem::outOfSpace);

    // Room again: only the output that failed is written; the first is not written twice and
    // its original is not counted twice.
    full.movesAllowed = 1 << 30;
    const SaveOutcome second = core->save(std::nullopt, out, false);
    EXPECT_EQ(second.written, 1);
    EXPECT_EQ(second.totalHandled(), 1);
    // The size of the original was counted in full by the first save, so this one adds only the 40
    // bytes of the second output.
    EXPECT_EQ(second.originalBytes, 0);
    EXPECT_EQ(second.resultBytes, 40);
    // The file photo-a.jpg from the first attempt belongs to the same result and is not reported
    // as an earlier version.
    EXPECT_TRUE(second.earlierUnderPlainName.isEmpty());
    EXPECT_EQ(QDir(out).entryList(QDir::Files), (QStringList{QStringLiteral("photo-a.jpg"), QStringLiteral("photo-b.jpg")}));
    EXPECT_EQ(status(1), ItemStatus::Kind::saved);
    EXPECT_FALSE(core->item(1)->saveFailure);
    EXPECT_FALSE(core->item(1)->writeProblem);
    expectOriginalsIntact();
}

TEST_F(EngineSaveTest, AFailedRenameLeavesThePictureSavedAndTriesAgainNextTime)
{
    FailingFiles refusing;
    files = &refusing;
    readyPictures({QStringLiteral("photo.jpg")});
    core->save(std::nullopt, std::nullopt, false);
    CompressionSettings settings = core->currentSettings();
    settings.naming.affix = QStringLiteral("-small");
    core->apply(settings);

    // The limit is set to the number of calls made so far, so the very next one fails, however
    // many the first save needed.
    refusing.movesAllowed = refusing.moves;
    refusing.error = EACCES;
    const SaveOutcome refused = core->save(std::nullopt, std::nullopt, false);
    ASSERT_EQ(refused.failures.size(), 1);
    // The file is still there under its old name, so the picture remains saved. The rename stays
    // pending and the output path keeps pointing to photo-web.jpg.
    EXPECT_EQ(status(1), ItemStatus::Kind::saved);
    EXPECT_EQ(core->item(1)->saveFailure->problem, WriteProblem::refused);
    EXPECT_EQ(core->renamePending(), QSet<int>{1});
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("photo-web.jpg"));

    refusing.movesAllowed = 1 << 30;
    const SaveOutcome renamed = core->save(std::nullopt, std::nullopt, false);
    EXPECT_EQ(renamed.renamed, 1);
    EXPECT_EQ(relative(core->item(1)->outputURL), QStringLiteral("photo-small.jpg"));
    EXPECT_FALSE(core->item(1)->saveFailure);
    EXPECT_TRUE(core->renamePending().isEmpty());
}

TEST_F(EngineSaveTest, TroubleTextsFollowTheMainProblem)
{
    // Builds an outcome with one failure per given problem, all in the same folder, whose last
    // part, Out, is the name the texts use.
    auto outcomeWith = [](std::initializer_list<WriteProblem> problems, int written) {
        SaveOutcome outcome;
        outcome.written = written;
        for (const WriteProblem problem : problems)
            outcome.failures.append({QStringLiteral("a.jpg"), QStringLiteral("/media/card/Out"), QStringLiteral("x"), problem});
        return outcome;
    };
    EXPECT_FALSE(SaveOutcome().trouble());
    EXPECT_EQ(outcomeWith({WriteProblem::readOnlyVolume}, 0).trouble(), Trouble::destinationUnwritable(QStringLiteral("Out")));
    // One written and one failed make the 1 of 2. With something saved, the text is no longer that
    // of an unwritable destination.
    EXPECT_EQ(outcomeWith({WriteProblem::readOnlyVolume}, 1).trouble(), Trouble::saveRefused(QStringLiteral("Out"), 1, 2));
    // The read-only volume outranks the refusal although it comes second in the list.
    EXPECT_EQ(outcomeWith({WriteProblem::refused, WriteProblem::readOnlyVolume}, 0).mainProblem(), WriteProblem::readOnlyVolume);
    // Lack of space outranks a refusal too. Two written and two failed make four, and the amount
    // is empty because bytesStillNeeded was not set.
    EXPECT_EQ(outcomeWith({WriteProblem::refused, WriteProblem::outOfSpace}, 2).trouble(), Trouble::diskFull(2, 4, std::nullopt));

    SaveOutcome animated;
    animated.keptOriginal = 1;
    animated.keptAnimated = 1;
    EXPECT_EQ(animated.totalHandled(), 1);
}

} // namespace
