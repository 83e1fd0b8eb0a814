/*
 * Exercises edits to pictures already in an EngineCore batch and checks when they are compressed
 * again. A test builds an engine through the fixture, adds files, lets the started jobs finish,
 * then edits, saves, stops or removes pictures and reads back their status. The fixture's
 * `started` and `published` lists keep growing, so a test clears them or notes their size just
 * before the step it measures. Ids follow the order of adding, starting at 1, and the tests
 * address pictures by these numbers. Turning compress-on-drop off holds pictures in the queue,
 * which makes the queued state observable.
 */
#include "BrevixCore/Engine/EngineCore.h"
#include "BrevixCore/Settings/OutputSpec.h"

#include "EngineCoreFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class EngineEditingTest : public EngineCoreFixture {
protected:
    // A batch of `count` pictures, each compressed once and ready.
    void readyBatch(int count, CompressionSettings settings = CompressionSettings())
    {
        // Ids are expected to start at 1 after this call, so a test that loops over readyBatch()
        // can address picture 1 in each round.
        make(4, 8 * GiB, settings);
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths.append(file(QStringLiteral("p%1.jpg").arg(i)));
        core->add(paths);
        completeAll();
    }

    // Valid only while the picture has an output with a staged file, since nothing is checked
    // before dereferencing. Take the path before an edit or removal, because the staged file and
    // the output are dropped by it.
    QString stagedOf(int id) const { return *core->item(id)->outputs.at(0).stagedURL; }
};

TEST_F(EngineEditingTest, EachPictureEditSendsAReadyPictureBackOnceAndAnUnchangedOneNever)
{
    PictureSettings own;
    own.quality = 0.9;
    // Each entry passes the setter's result through. That result tells whether a saved picture was
    // sent back, not whether anything changed, so it is false for both the first and the repeated
    // edit of a ready picture.
    const std::pair<const char*, std::function<bool(EngineCore&)>> edits[] = {
        {"crop", [](EngineCore& c) { return c.setCrop(CropChoice::clamped(0.1, 0.2, CropChoice::Fit::fill, 0.5), std::nullopt, 1); }},
        {"crop of one output", [](EngineCore& c) { return c.setCrop(CropChoice::clamped(0.3, 0.3, CropChoice::Fit::fit, 1), QStringLiteral("row"), 1); }},
        {"shape", [](EngineCore& c) { return c.setShape(SizeShape::square, 1); }},
        {"shape and box", [](EngineCore& c) { return c.setShape(SizeShape::custom, PixelBox{300, 200}, true, 1); }},
        {"custom size", [](EngineCore& c) { return c.setCustomSize(640, 480, 1); }},
        {"orientation", [](EngineCore& c) { return c.setOrientation(Orientation(1, true), 1); }},
        {"straighten", [](EngineCore& c) { return c.setStraighten(3.04, 1); }},
        {"own settings", [own](EngineCore& c) { return c.setOwnSettings(own, 1); }},
    };
    for (const auto& [name, edit] : edits) {
        readyBatch(1);
        const QString staged = stagedOf(1);
        // Only the difference counts: compressing the picture the first time has already added a
        // job.
        const size_t jobs = started.size();
        published.clear();

        EXPECT_FALSE(edit(*core)) << name << ": the picture was ready, not saved";
        EXPECT_EQ(status(1), ItemStatus::Kind::processing) << name << ": queued again and started";
        EXPECT_EQ(started.size(), jobs + 1) << name;
        EXPECT_FALSE(QFile::exists(staged)) << name << ": the old result is dropped";
        EXPECT_EQ(published.size(), 1u) << name;

        // The rerun must finish first, otherwise the picture would still be processing and the
        // check for ready below could not show that the repeated edit left it alone.
        completeAll();
        published.clear();
        EXPECT_FALSE(edit(*core)) << name;
        EXPECT_EQ(status(1), ItemStatus::Kind::ready) << name << ": the same value again changes nothing";
        EXPECT_TRUE(published.empty()) << name;
    }
}

TEST_F(EngineEditingTest, ValuesThatCountAsUnchanged)
{
    readyBatch(1);
    EXPECT_FALSE(core->setStraighten(0.2, 1)) << "0.2 degrees is level";
    EXPECT_FALSE(core->setShape(std::nullopt, std::nullopt, std::nullopt, 1));
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);

    // Only the own-shape mark differs: that is a change, and the picture runs again.
    core->setShape(std::nullopt, std::nullopt, true, 1);
    EXPECT_TRUE(core->item(1)->ownsShape);
    EXPECT_EQ(status(1), ItemStatus::Kind::processing);
    completeAll();

    // A custom size keeps the own-shape mark as it is.
    core->setCustomSize(10, 20, 1);
    EXPECT_EQ(core->item(1)->shapeOverride, SizeShape::custom);
    EXPECT_EQ(core->item(1)->customBox, (PixelBox{10, 20}));
    EXPECT_TRUE(core->item(1)->ownsShape);
}

TEST_F(EngineEditingTest, AnEditOfASavedPictureReportsItAndKeepsTheSavedFile)
{
    readyBatch(1);
    // No id set means all ready pictures are saved; other tests pass a set such as {1} to save
    // just that one.
    core->save(std::nullopt, std::nullopt, false);
    ASSERT_EQ(status(1), ItemStatus::Kind::saved);
    // Copied before the edit, so the file check does not depend on what the item holds afterwards.
    const QString saved = *core->item(1)->outputURL;

    EXPECT_TRUE(core->setOrientation(Orientation(2, false), 1));
    EXPECT_TRUE(core->item(1)->hasEarlierSave);
    EXPECT_TRUE(core->item(1)->isRedo());
    EXPECT_TRUE(QFile::exists(saved));
}

TEST_F(EngineEditingTest, EditsOfCancelledOrUnsupportedPicturesAreKeptButQueueNothing)
{
    make();
    // The text file still becomes an item and takes id 2, with an unsupported status that stop()
    // leaves as it is.
    core->add({file("a.jpg"), file("notes.txt")});
    core->stop();
    published.clear();
    EXPECT_FALSE(core->setStraighten(5, 1));
    EXPECT_EQ(core->item(1)->straighten, 5);
    EXPECT_EQ(status(1), ItemStatus::Kind::cancelled);
    EXPECT_FALSE(core->setStraighten(5, 2));
    EXPECT_TRUE(core->item(2)->status.isUnsupported());
    EXPECT_EQ(published.size(), 2u) << "a kept change is still published";
    EXPECT_FALSE(core->setStraighten(5, 99)) << "no such picture";
}

TEST_F(EngineEditingTest, OwnSettingsAreDiagnosedWithThePictureSettingsInForce)
{
    QList<double> qualities;
    // Records the quality of each diagnosis request and returns an empty optional, meaning no
    // diagnosis.
    diagnose = [&](const QString&, const CompressionSettings& s, qint64) {
        qualities.append(s.quality);
        return std::optional<Diagnosis>();
    };
    readyBatch(1);
    // Adding the picture may have been diagnosed with the batch quality; clearing leaves just the
    // requests caused by the edit.
    qualities.clear();
    PictureSettings own;
    own.quality = 0.85;
    core->setOwnSettings(own, 1);
    EXPECT_EQ(qualities, QList<double>{0.85});
}

TEST_F(EngineEditingTest, ACropForEveryPictureCountsWhatWentBackAndWhatHadBeenSaved)
{
    readyBatch(3);
    core->save(QSet<int>{1}, std::nullopt, false);
    // This crop belongs to the output "row" and is stored in `crops`, apart from the picture's
    // general `crop`, so the crop for all pictures below must not overwrite it.
    core->setCrop(CropChoice::clamped(0.9, 0.9, CropChoice::Fit::fill, 1), QStringLiteral("row"), 2);
    completeAll();
    core->setCompressesOnDrop(false);
    core->setStraighten(4, 3); // queued, waiting…
    core->stop();              // …and cancelled: its crop is stored below, but it is not counted

    const EngineCore::CropCounts counts = core->setCrop(CropChoice::Fit::fit, 0, 1, 1);
    // Pictures 1 (saved) and 2 (ready) go back, giving 2, and only picture 1 had been saved,
    // giving 1. Picture 3 is cancelled and adds to neither.
    EXPECT_EQ(counts, (EngineCore::CropCounts{2, 1}));
    for (const int id : {1, 2, 3})
        EXPECT_EQ(core->item(id)->crop.anchorY, 1) << id;
    EXPECT_EQ(core->item(2)->crops.value(QStringLiteral("row")).anchorX, 0.9) << "per-output crops stay";
    // All three pictures now hold this crop, the cancelled one included, so both counts are zero.
    EXPECT_EQ(core->setCrop(CropChoice::Fit::fit, 0, 1, 1), (EngineCore::CropCounts{}));
}

TEST_F(EngineEditingTest, OneFramingForAllCountsCropAndShapeApartAndClearsOwnShapes)
{
    readyBatch(2);
    // Gives picture 1 the same shape that is later applied to all, but marked as its own, so that
    // only the mark differs there.
    core->setShape(SizeShape::square, std::nullopt, true, 1);
    completeAll();
    const CropChoice crop = CropChoice::clamped(0.2, 0.8, CropChoice::Fit::fill, 1);
    EXPECT_EQ(core->applyFramingToAll(crop, SizeShape::square, std::nullopt), 4)
        << "both crops and both shapes: picture 1 had the shape but as its own";
    EXPECT_FALSE(core->item(1)->ownsShape);
    EXPECT_EQ(core->item(2)->shapeOverride, SizeShape::square);
    completeAll();
    published.clear();
    EXPECT_EQ(core->applyFramingToAll(crop, SizeShape::square, std::nullopt), 0);
    EXPECT_EQ(published.size(), 1u) << "published even when nothing changed";
}

TEST_F(EngineEditingTest, NewBatchSettingsOfNamesOnlyQueueNothingButMakeSavedPicturesRenamePending)
{
    readyBatch(2);
    core->save(QSet<int>{1}, std::nullopt, false);
    // The version is expected to move only for settings that affect the compressed result; a new
    // affix changes just the file name.
    const int version = core->settingsVersion();
    CompressionSettings settings = core->currentSettings();
    settings.naming.affix = QStringLiteral("-small");
    core->apply(settings);
    EXPECT_EQ(core->settingsVersion(), version);
    EXPECT_EQ(status(1), ItemStatus::Kind::saved);
    EXPECT_EQ(status(2), ItemStatus::Kind::ready);
    // Picture 2 has no saved file yet, so there is nothing to rename for it.
    EXPECT_EQ(core->renamePending(), QSet<int>{1});

    published.clear();
    core->apply(settings);
    EXPECT_TRUE(published.empty()) << "equal settings publish nothing";
}

TEST_F(EngineEditingTest, NewBatchSettingsThatChangeTheOutputQueueFinishedPicturesAgain)
{
    int diagnoses = 0;
    diagnose = [&](const QString&, const CompressionSettings&, qint64) {
        ++diagnoses;
        return std::optional<Diagnosis>();
    };
    readyBatch(3);
    core->save(QSet<int>{1}, std::nullopt, false);
    // Keeps late.jpg waiting so that stop() can cancel it, and also keeps the pictures sent back
    // by apply() at queued instead of processing.
    core->setCompressesOnDrop(false);
    core->add({file("late.jpg")});
    core->stop(); // late.jpg is cancelled
    // Drops the diagnoses made while adding, so the 4 below are pictures 1 to 4 once each, with
    // the cancelled one among them.
    diagnoses = 0;

    CompressionSettings settings = core->currentSettings();
    settings.quality = 0.4;
    core->apply(settings);
    EXPECT_EQ(core->settingsVersion(), 1);
    EXPECT_EQ(status(1), ItemStatus::Kind::queued);
    EXPECT_TRUE(core->item(1)->hasEarlierSave);
    EXPECT_EQ(status(2), ItemStatus::Kind::queued);
    EXPECT_EQ(status(4), ItemStatus::Kind::cancelled);
    EXPECT_EQ(diagnoses, 4) << "every picture is diagnosed again";
}

TEST_F(EngineEditingTest, ARemovedPictureComesBackLastAndIsCompressedAgain)
{
    readyBatch(3);
    const QString staged = stagedOf(1);
    const std::optional<BatchItem> removed = core->remove(1);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->status, ItemStatus::ready());
    EXPECT_FALSE(QFile::exists(staged));
    EXPECT_FALSE(core->item(1));
    EXPECT_FALSE(core->remove(1));

    // The picture keeps id 1 but goes to the end of the list. Its staged file was deleted on
    // removal, so it returns without outputs and has to run again.
    core->readd(*removed);
    const BatchSnapshot snap = core->snapshot();
    ASSERT_EQ(snap.items.size(), 3);
    EXPECT_EQ(snap.items.last().id, 1);
    EXPECT_EQ(status(1), ItemStatus::Kind::processing);
    EXPECT_TRUE(core->item(1)->outputs.isEmpty());
}

TEST_F(EngineEditingTest, APictureAddedAgainMeanwhileIsNotPutBackTwice)
{
    make();
    const QString a = file("a.jpg");
    core->add({a});
    const BatchItem removed = *core->remove(1);
    core->add({a});
    // The second add gave the same path id 2. Putting back the old item with id 1 must be
    // recognised by its file, as the ids differ.
    core->readd(removed);
    EXPECT_EQ(core->snapshot().items.size(), 1);
    EXPECT_EQ(core->snapshot().items.at(0).id, 2);
}

TEST_F(EngineEditingTest, PicturesPutBackAreMeasuredAgainForTheMemoryBudget)
{
    pixelsByName = {{QStringLiteral("a.jpg"), 400'000'000}, {QStringLiteral("b.jpg"), 400'000'000}};
    // Four jobs may run at once, so the job limit would admit both pictures and only the memory
    // budget can hold the second one back.
    make(4, 8 * GiB);
    core->setCompressesOnDrop(false);
    core->add({file("a.jpg"), file("b.jpg")});
    // Taking the pictures out and putting them back is the point: if their pixel counts were not
    // known again afterwards, both would start when compression is turned on.
    const QList<BatchItem> removed = core->removeItems({1, 2});
    core->readdItems(removed);
    core->setCompressesOnDrop(true);
    EXPECT_EQ(started.size(), 1u) << "two 400-megapixel pictures do not run at once on 8 GiB";
}

TEST_F(EngineEditingTest, StoppingCancelsQueuedAndRunningPicturesAndDropsTheirResults)
{
    make(2);
    core->add({file("1.jpg"), file("2.jpg"), file("3.jpg"), file("4.jpg"), file("5.jpg")});
    ASSERT_EQ(started.size(), 2u);
    core->stop();
    for (const BatchItem& item : core->snapshot().items)
        EXPECT_EQ(item.status, ItemStatus::cancelled()) << item.id;
    EXPECT_FALSE(core->hasQueued());
    // Delivers the results of the two jobs that were running at the stop. They must be ignored,
    // and the freed places must not start any of the three cancelled pictures.
    completeAll();
    EXPECT_TRUE(core->item(1)->outputs.isEmpty());
    EXPECT_EQ(started.size(), 2u);
}

TEST_F(EngineEditingTest, ClearAllThenPuttingBackRestoresTheOrderAndTheSavedPictures)
{
    readyBatch(3);
    core->save(QSet<int>{2}, std::nullopt, false);
    const QString staged = stagedOf(1);
    published.clear();
    const QList<BatchItem> cleared = core->clearAll();
    EXPECT_EQ(published.size(), 2u);
    ASSERT_EQ(cleared.size(), 3);
    EXPECT_TRUE(core->snapshot().items.isEmpty());
    EXPECT_FALSE(QFile::exists(staged));

    // Putting back the whole list keeps its order. Picture 2 stays saved with its outputs, while
    // pictures 1 and 3 were only staged and lost those files, so picture 1 is expected in the
    // queue or running.
    core->readdItems(cleared);
    const BatchSnapshot snap = core->snapshot();
    ASSERT_EQ(snap.items.size(), 3);
    EXPECT_EQ(snap.items.at(0).id, 1);
    EXPECT_EQ(snap.items.at(1).id, 2);
    EXPECT_EQ(snap.items.at(1).status, ItemStatus::saved());
    EXPECT_FALSE(snap.items.at(1).outputs.isEmpty());
    EXPECT_TRUE(snap.items.at(0).status.isQueuedOrProcessing());

    // Ids 1 to 3 were handed out before the clearing, so the next one is 4 although the batch was
    // empty in between.
    core->add({file("new.jpg")});
    EXPECT_EQ(core->snapshot().items.last().id, 4) << "ids are never reused";
}

TEST_F(EngineEditingTest, NamingWritesCustomNamesAndNeverCompressesAgain)
{
    readyBatch(2);
    // Surrounding blanks and the line break are trimmed; a name of blanks alone, as for picture 2,
    // counts as no custom name.
    core->rename(1, QStringLiteral("  holiday \n"));
    EXPECT_EQ(core->item(1)->customName, QStringLiteral("holiday"));
    core->rename(2, QStringLiteral("   "));
    EXPECT_EQ(core->item(2)->customName, std::nullopt);

    NamingRule suffix;
    // The default rule appends "-web" to the custom name if there is one, otherwise to the file's
    // base name: "holiday" becomes "holiday-web" and p2.jpg gives "p2-web". Id 7 does not exist
    // and is not counted, hence 2.
    EXPECT_EQ(core->renameOutputs(suffix, {1, 2, 7}), 2);
    EXPECT_EQ(core->item(1)->customName, QStringLiteral("holiday-web"));
    EXPECT_EQ(core->item(2)->customName, QStringLiteral("p2-web"));
    NamingRule original;
    original.style = NamingRule::Style::original;
    // The original style clears the custom name instead of storing the file's own name as one.
    EXPECT_EQ(core->renameOutputs(original, {1}), 1);
    EXPECT_EQ(core->item(1)->customName, std::nullopt);
    published.clear();
    EXPECT_EQ(core->renameOutputs(original, {9}), 0);
    EXPECT_TRUE(published.empty());
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
    EXPECT_EQ(status(2), ItemStatus::Kind::ready);
}

TEST_F(EngineEditingTest, RetryResumesACancelledPictureAndLeavesOthersAlone)
{
    readyBatch(1);
    // Without this b.jpg would start at once, and after the retry it would be processing rather
    // than queued.
    core->setCompressesOnDrop(false);
    core->add({file("b.jpg")});
    core->stop();
    published.clear();
    core->retry(1); // ready: nothing
    EXPECT_TRUE(published.empty());
    core->retry(2);
    EXPECT_EQ(status(2), ItemStatus::Kind::queued);
    EXPECT_EQ(published.size(), 1u);
}

} // namespace
