/*
 * Steps through the batch state of EngineCore: admission against a memory budget, adding and
 * refusing files, chosen batches, stops, results that come too late, and the versions and change
 * records of snapshots. Since launches are only recorded, started.size() shows exactly what the
 * pump let through, and each complete() plays a worker ending. Where a batch has to be set up
 * undisturbed, a test turns compress-on-drop off before adding, then turns it on or calls queue()
 * to let pictures start.
 */
#include "BrevixCore/Engine/EngineCore.h"
#include "BrevixCore/Settings/OutputSpec.h"

#include "EngineCoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using EngineCoreTest = EngineCoreFixture;

TEST_F(EngineCoreTest, PoolSizeIsClampedOnlyWhenSet)
{
    make(64);
    EXPECT_EQ(core->poolSize(), 64); // a size given at set-up is kept as it is
    // A later size is held between 1 and 32: 0 and -3 become 1, 100 becomes 32, while 32 and 5
    // pass unchanged.
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {100, 32}, {32, 32}, {5, 5}};
    for (const auto& [asked, expected] : cases) {
        core->setPoolSize(asked);
        EXPECT_EQ(core->poolSize(), expected) << asked;
    }
}

TEST_F(EngineCoreTest, AdmissionCountsSixteenBytesPerPixelOfEveryRunningPicture)
{
    // At 16 bytes a pixel these 88,000 bytes are room for 5,500 pixels at once. The sizes below
    // are chosen around that sum, and unknown.jpg is left out of the map so that its size can't be
    // probed.
    const qint64 budget = 16 * 5500;
    pixelsByName = {{QStringLiteral("big.jpg"), 5000}, {QStringLiteral("fits.jpg"), 500},
                    {QStringLiteral("over.jpg"), 501}, {QStringLiteral("huge.jpg"), 1'000'000'000}};
    make(4, budget);
    core->setCompressesOnDrop(false);
    core->add({file("huge.jpg"), file("big.jpg"), file("fits.jpg"), file("over.jpg"), file("unknown.jpg")});
    EXPECT_TRUE(core->admits(1)) << "nothing runs: any picture starts, whatever its size";

    core->setCompressesOnDrop(true); // huge starts alone; big is refused behind it
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(core->admits(2));
    EXPECT_FALSE(core->admits(5)) << "an unknown size still counts the running pixels";
    // With huge gone the pump goes on in list order: big brings 5,000 pixels, fits makes it 5,500,
    // and over is refused at 5,501.
    complete(started.at(0));

    // big and fits together reach the budget exactly; over would pass it by one pixel.
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started.back().id, 3);
    EXPECT_FALSE(core->admits(4));
    // An unknown size adds nothing to the sum, and 5,500 running pixels are still within 5,500.
    // The picture would be admitted on its own, yet it has not started, because over.jpg waits
    // ahead of it.
    EXPECT_TRUE(core->admits(5));
    // Huge ran alone, then big and fits ran together; the third job in started never made three at
    // once.
    EXPECT_EQ(core->peakRunning(), 2);
}

// The HEIC and AVIF encoders hold about 22 bytes a pixel at their peak, libjxl about 63: a job is
// counted by its heaviest delivery.
TEST_F(EngineCoreTest, AdmissionCountsAJobByTheHeaviestRoadAmongItsDeliveries)
{
    pixelsByName = {{QStringLiteral("a.jpg"), 3000}, {QStringLiteral("b.jpg"), 2000}};
    const auto row = [](const char* id, OutputFormat format) {
        OutputSpec spec;
        spec.id = QString::fromLatin1(id);
        spec.format = format;
        return spec;
    };
    const struct {
        const char* why;
        OutputFormat format;
        QList<OutputSpec> rows;
        size_t together; // 5,000 pixels fit the budget of 5,500; 4,500 + 3,000 do not
    } cases[] = {
        {"JPEG", OutputFormat::jpeg, {}, 2},
        {"HEIC", OutputFormat::heic, {}, 1},
        {"AVIF", OutputFormat::avif, {}, 1},
        {"JPEG XL", OutputFormat::jxl, {}, 1},
        {"rows of PNG and WebP", OutputFormat::heic, {row("row.png", OutputFormat::png), row("row.webp", OutputFormat::webp)}, 2},
        {"a JPEG row and a HEIC row", OutputFormat::jpeg, {row("row.jpeg", OutputFormat::jpeg), row("row.heic", OutputFormat::heic)}, 1},
    };
    // Rows take the place of the single format. PNG and WebP rows let both pictures in although
    // the settings name HEIC, while one HEIC row beside a JPEG row is enough to hold the second
    // picture back. make() empties started on each pass, so the counts don't add up across cases.
    for (const auto& c : cases) {
        CompressionSettings settings;
        settings.format = c.format;
        settings.outputs = c.rows;
        make(4, 16 * 5500, settings);
        core->add({file("a.jpg"), file("b.jpg")});
        EXPECT_EQ(started.size(), c.together) << c.why;
    }
}

// What the jobs' threads read of the pool: full while every worker holds a picture, also through a
// finish whose snapshot goes out before the next picture starts, and no longer once the last
// pictures of the batch run or the pool is made larger.
TEST_F(EngineCoreTest, ThePoolIsFullWhileEveryWorkerHoldsAPicture)
{
    make(2);
    EXPECT_FALSE(core->picturePool().full());
    core->add({file("a.jpg"), file("b.jpg"), file("c.jpg")});
    ASSERT_EQ(started.size(), 2u);
    EXPECT_TRUE(core->picturePool().full());
    std::vector<bool> fullWhenPublished;
    // This replaces the fixture's publisher, so published stops growing here. The pool is read
    // inside the callback because that is the moment between one picture's end and the next one's
    // start.
    core->setPublisher([&](const EngineCore::SnapshotPtr&) { fullWhenPublished.push_back(core->picturePool().full()); });
    // c is waiting, so the worker that a frees is already spoken for and the pool must never read
    // as having room during this call.
    complete(started.at(0));
    ASSERT_EQ(started.size(), 3u);
    EXPECT_TRUE(core->picturePool().full());
    EXPECT_EQ(fullWhenPublished, std::vector<bool>(fullWhenPublished.size(), true)) << "a worker seemed idle between two pictures";
    complete(started.at(1));
    EXPECT_FALSE(core->picturePool().full()) << "one picture left for two workers";
    // Being full is measured against the current size: c alone fills a pool of 1 and leaves two
    // workers free in a pool of 3, with no job starting or ending in between.
    core->setPoolSize(1);
    EXPECT_TRUE(core->picturePool().full());
    core->setPoolSize(3);
    EXPECT_FALSE(core->picturePool().full());
}

TEST_F(EngineCoreTest, AFirstRefusedPictureHoldsBackSmallerOnesBehindIt)
{
    // At 16 bytes a pixel a needs 3.2 billion bytes and b 6.4 billion, together more than the 8
    // GiB budget of about 8.59 billion. c needs 16 bytes and a worker is free for it, but the pump
    // stops at the first picture it refuses. That keeps small pictures from overtaking a large one
    // again and again.
    pixelsByName = {{QStringLiteral("a.jpg"), 200'000'000}, {QStringLiteral("b.jpg"), 400'000'000},
                    {QStringLiteral("c.jpg"), 1}};
    make(2, 8 * GiB);
    core->add({file("a.jpg"), file("b.jpg"), file("c.jpg")});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(status(2), ItemStatus::Kind::queued);
    EXPECT_EQ(status(3), ItemStatus::Kind::queued);
    // With a gone, b's 6.4 billion bytes and c's 16 fit together, so this one end starts both.
    complete(started.at(0));
    EXPECT_EQ(started.size(), 3u);
}

TEST_F(EngineCoreTest, AddingGivesIdsRefusesDuplicatesAndFailsWhatIsNoPicture)
{
    make();
    core->setCompressesOnDrop(false);
    const QString a = file("a.jpg");
    const QString notes = file("notes.txt");
    // A refused duplicate uses up no id, while a file that is no picture does: a.jpg is 1,
    // notes.txt 2, the second a.jpg nothing and b.png 3.
    EXPECT_EQ(core->add({a, notes, a, file("b.png")}), QStringList{QStringLiteral("a.jpg")});
    EXPECT_EQ(core->add({notes}), QStringList()); // no signature is kept for it: another failed item

    const BatchSnapshot snap = core->snapshot();
    ASSERT_EQ(snap.items.size(), 4);
    EXPECT_EQ(snap.items.at(0).id, 1);
    EXPECT_EQ(snap.items.at(1).status, ItemStatus::failed(QStringLiteral("Not a supported image type")));
    EXPECT_EQ(snap.items.at(1).diagnosis, Diagnosis::unreadable());
    EXPECT_EQ(snap.items.at(2).id, 3);
    EXPECT_EQ(snap.items.at(2).sourceFormat, QStringLiteral("JPEG"));
    EXPECT_EQ(snap.items.at(3).id, 4);
    EXPECT_EQ(snap.items.at(0).originalBytes, 5);
    EXPECT_EQ(snap.items.at(0).diagnosis, Diagnosis::unreadable()) << "the advice on a .jpg that holds no picture";

    // The file rewritten on disk is a new picture.
    file("a.jpg", "longer bytes");
    // Same path, but 12 bytes where there were 5: it is no longer taken for the file added before,
    // so it becomes a fifth item and is not reported as refused.
    EXPECT_EQ(core->add({a}), QStringList());
    EXPECT_EQ(core->snapshot().items.size(), 5);
    EXPECT_TRUE(core->hasQueued());
    EXPECT_TRUE(started.empty());
}

TEST_F(EngineCoreTest, AddingAStoppedFileAgainResumesItsItem)
{
    make();
    const QString a = file("a.jpg");
    core->add({a});
    core->stop();
    EXPECT_EQ(status(1), ItemStatus::Kind::cancelled);
    // Resuming is not a refusal, so the name is not returned, and the item keeps its id instead of
    // a second one appearing.
    EXPECT_EQ(core->add({a}), QStringList());
    EXPECT_EQ(core->snapshot().items.size(), 1);
    EXPECT_EQ(status(1), ItemStatus::Kind::processing);
    // The stopped encode has not ended and still holds one of the two workers; the resumed item
    // takes the other. With a pool of 1 it would have to wait.
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(core->add({a}), QStringList{QStringLiteral("a.jpg")}) << "while it runs it is a duplicate";
}

TEST_F(EngineCoreTest, ALongDropPublishesBeforeThe25thAnd49thFileAndAtTheEnd)
{
    make();
    core->setCompressesOnDrop(false);
    QStringList files;
    for (int i = 0; i < 50; ++i)
        files.append(file(QStringLiteral("p%1.jpg").arg(i)));
    core->add(files);
    // A progress snapshot shows what was in before the file it precedes: 24 items ahead of the
    // 25th file, 48 ahead of the 49th, and the closing one all 50.
    ASSERT_EQ(published.size(), 3u);
    EXPECT_EQ(published.at(0)->items.size(), 24);
    EXPECT_EQ(published.at(1)->items.size(), 48);
    EXPECT_EQ(published.at(2)->items.size(), 50);

    published.clear();
    // A drop of no files still publishes its closing snapshot.
    core->add({});
    EXPECT_EQ(published.size(), 1u);
}

// A long drop starts compressing while its later files are still being read; a watermarked
// picture waits for the end of the drop, so that its counter knows the whole batch.
TEST_F(EngineCoreTest, ADropStartsItsFirstPicturesBeforeTheLastFileIsRead)
{
    const QStringList names{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    for (const bool marked : {false, true}) {
        SCOPED_TRACE(marked ? "watermarked" : "plain");
        CompressionSettings settings;
        if (marked) {
            Watermark mark;
            mark.text = QStringLiteral("{Counter}");
            settings.watermark = mark;
        }
        std::vector<size_t> startedWhenProbed;
        // Called while each file is being read, so the size of started at that moment tells how
        // far compression has come. It has to be assigned before make(), which passes it to the
        // core.
        diagnose = [&](const QString&, const CompressionSettings&, qint64) {
            startedWhenProbed.push_back(started.size());
            return std::optional<Diagnosis>();
        };
        make(2, 8 * GiB, settings);
        QStringList files;
        for (const QString& name : names)
            files.append(file(name));
        core->add(files);

        ASSERT_EQ(started.size(), 2u);
        // Plain: nothing runs when a is read, a has started when b is read, and a and b when c is
        // read. Watermarked: all three are read first, and only then do two start.
        EXPECT_EQ(startedWhenProbed, marked ? (std::vector<size_t>{0, 0, 0}) : (std::vector<size_t>{0, 1, 2}));
        if (marked) {
            // The place counts from zero, so the second picture is 1 of a batch of 3. Had it
            // started during the drop, the total would have been too small.
            EXPECT_EQ(started.at(1).place, (Watermark::BatchPlace{1, 3}));
        }
        // Both workers are taken by a and b, so c waits in either case.
        EXPECT_EQ(status(3), ItemStatus::Kind::queued);
    }
}

TEST_F(EngineCoreTest, WithCompressOnDropOffNothingStartsUntilAQueuedBatch)
{
    make(4);
    core->setCompressesOnDrop(false);
    core->add({file("1.jpg"), file("2.jpg"), file("3.jpg")});
    EXPECT_TRUE(core->hasQueued());
    EXPECT_FALSE(core->snapshot().isProcessing);
    // Waiting pictures alone are no work: the core is idle and has queued pictures at the same
    // time, as long as nothing lets them start.
    EXPECT_TRUE(core->isIdle());
    // No item has id 7, so the call queues nothing and must not open a batch either.
    EXPECT_EQ(core->queue(QSet<int>{7}), 0);
    EXPECT_FALSE(core->isRunningQueuedBatch());
    EXPECT_TRUE(started.empty());

    // Without a set of ids every waiting picture joins the batch.
    EXPECT_EQ(core->queue(std::nullopt), 3);
    EXPECT_EQ(started.size(), 3u);
    EXPECT_TRUE(core->snapshot().isProcessing);
}

TEST_F(EngineCoreTest, EndOfAChosenBatchStartsWaitingPicturesAtOnce)
{
    make(4);
    core->setCompressesOnDrop(false);
    core->add({file("1.jpg"), file("2.jpg"), file("3.jpg")});
    EXPECT_EQ(core->queue(QSet<int>{1, 2}), 2);
    ASSERT_EQ(started.size(), 2u);
    // While a chosen batch runs, this setting does not widen it; two of the four workers stay free
    // even so.
    core->setCompressesOnDrop(true);
    EXPECT_EQ(started.size(), 2u) << "3 is outside the batch and waits";
    EXPECT_TRUE(core->snapshot().isProcessing);

    complete(started.at(0));
    EXPECT_TRUE(core->isRunningQueuedBatch());
    published.clear();
    // All of this happens inside one finish(): picture 2 ends the batch, and only then may picture
    // 3 start under compress-on-drop. If the pump did not look again, picture 3 would be left
    // waiting, since no running job remains whose end could wake it.
    complete(started.at(1));
    EXPECT_FALSE(core->isRunningQueuedBatch());
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(started.size(), 3u) << "the pump goes round again once the batch has ended";
    EXPECT_FALSE(core->isIdle());
    complete(started.at(2));
    EXPECT_TRUE(core->isIdle());
    EXPECT_FALSE(core->snapshot().isProcessing);
}

TEST_F(EngineCoreTest, UnqueuedPicturesLeaveTheBatchAndItEndsWithoutThem)
{
    make(1);
    core->setCompressesOnDrop(false);
    core->add({file("1.jpg"), file("2.jpg"), file("3.jpg")});
    EXPECT_EQ(core->queue(QSet<int>{1, 2}), 2);
    ASSERT_EQ(started.size(), 1u);
    published.clear();
    // Leaving the batch does not take a picture off the list or change its queued status. The call
    // publishes once, however many ids it is given.
    core->unqueue({2, 3}); // 3 was never in it; 2 leaves
    EXPECT_EQ(published.size(), 1u);
    EXPECT_TRUE(core->isRunningQueuedBatch()) << "1 still runs";
    // Picture 1 is the last member left, so its end closes the batch although picture 2 is still
    // queued. With compress-on-drop off nothing starts picture 2 after that.
    complete(started.at(0));
    EXPECT_FALSE(core->isRunningQueuedBatch());
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(status(2), ItemStatus::Kind::queued);
    EXPECT_TRUE(core->isIdle());
}

TEST_F(EngineCoreTest, AJobGetsOneStagedFilePerDeliveryAndTheBatchCropAnchor)
{
    CompressionSettings settings;
    settings.cropAnchor = CropAnchor::bottomRight;
    OutputSpec web;
    web.id = QStringLiteral("row.web");
    web.format = OutputFormat::webp;
    OutputSpec png = web;
    png.id = QStringLiteral("row.png");
    png.format = OutputFormat::png;
    settings.outputs = {web, png};
    make(2, 8 * GiB, settings);
    // Both pictures have to be in, and the second one's crop set, before the first job is made: a
    // job carries the crops and the batch place it was started with.
    core->setCompressesOnDrop(false);
    core->add({file("a.jpg"), file("b.jpg")});
    core->setCrop(CropChoice::clamped(0.5, 0.5, CropChoice::Fit::fit, 1), std::nullopt, 2);
    core->setCompressesOnDrop(true);
    ASSERT_EQ(started.size(), 2u);

    const PictureJob& job = started.at(0);
    ASSERT_EQ(job.stagedURLs.size(), 2);
    const QString first = QFileInfo(job.stagedURLs.at(0)).fileName();
    const QString second = QFileInfo(job.stagedURLs.at(1)).fileName();
    EXPECT_TRUE(first.startsWith(QStringLiteral("1-row.web-"))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral(".webp")));
    EXPECT_TRUE(second.startsWith(QStringLiteral("1-row.png-")));
    // The name is made of the picture's id, the delivery's id, 36 further characters and the five
    // of ".webp".
    EXPECT_EQ(first.size(), QStringLiteral("1-row.web-").size() + 36 + 5);
    EXPECT_EQ(QFileInfo(job.stagedURLs.at(0)).path(), staging);
    // The first picture has no crop of its own, so it takes the anchor from the settings; the
    // second was given a fitted crop and is left alone by that anchor.
    EXPECT_EQ(job.crops.at(0), CropChoice::at(CropAnchor::bottomRight));
    EXPECT_EQ(started.at(1).crops.at(0).anchorX, 0.5) << "a fitted crop keeps its own point";
    EXPECT_EQ(job.place, (Watermark::BatchPlace{0, 2}));
}

TEST_F(EngineCoreTest, UnsafeDeliveryIdsNeverReachAStagedName)
{
    // Staged files sit directly in the staging folder, so an id with a slash or made of dots could
    // lead the path elsewhere. Such an id, or one with no characters, is replaced whole by
    // "output" instead of being cleaned character by character.
    for (const QString& id : {QStringLiteral("../../evil"), QStringLiteral(".."), QString(), QStringLiteral("a/b")}) {
        const QString name = stagedFileName(3, id, OutputFormat::jpeg);
        EXPECT_FALSE(name.contains(QLatin1Char('/'))) << name.toStdString();
        EXPECT_TRUE(name.startsWith(QStringLiteral("3-output."))) << name.toStdString();
    }
}

TEST_F(EngineCoreTest, FreshResultsAreKeptAndFailuresShown)
{
    make(3);
    core->add({file("a.jpg"), file("b.jpg"), file("c.jpg")});
    ASSERT_EQ(started.size(), 3u);
    const QList<ItemOutput> outputs = complete(started.at(0));
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
    EXPECT_EQ(core->item(1)->outputs, outputs);
    // The staged file now belongs to the ready item, so a fresh result must leave it on disk.
    EXPECT_TRUE(QFile::exists(*outputs.at(0).stagedURL));

    // complete() can only hand in results, so failures go to finish() directly.
    core->finish(JobCompletion::of(started.at(1), JobFailure{QStringLiteral("No room."), WriteProblem::outOfSpace}));
    EXPECT_EQ(core->item(2)->status, ItemStatus::failed(QStringLiteral("No room.")));
    EXPECT_EQ(core->item(2)->writeProblem, WriteProblem::outOfSpace);
    // A picture read but not encoded says so: it couldn't be compressed, not read.
    core->finish(JobCompletion::of(started.at(2), JobFailure::of(CodecError::encodingFailed())));
    EXPECT_EQ(core->item(3)->status, ItemStatus::failedInEncoding(CodecError::encodingFailed().description()));
    // Both statuses carry the same text and still differ, so the kind of failure is part of the
    // status and not only of its wording.
    EXPECT_NE(core->item(3)->status, ItemStatus::failed(CodecError::encodingFailed().description()));
    // A failure gives its worker back just as a result does; otherwise each failed picture would
    // shrink the pool for the rest of the batch.
    EXPECT_EQ(core->running(), 0);
}

TEST_F(EngineCoreTest, AResultOfAnEditedPictureIsDroppedAndThePictureRunsAgain)
{
    make();
    core->add({file("a.jpg")});
    ASSERT_EQ(started.size(), 1u);
    // The edit is taken while the picture runs, but the running encode is not interrupted: the
    // status stays processing, and only the result of that encode has become out of date.
    EXPECT_FALSE(core->setCrop(CropChoice::clamped(0.2, 0.2, CropChoice::Fit::fill, 0.5), std::nullopt, 1));
    EXPECT_EQ(status(1), ItemStatus::Kind::processing);

    // The encode was made with the old crop. Its file is deleted on arrival, since no item will
    // ever list it, and the same finish() queues and starts the picture again.
    const QList<ItemOutput> stale = complete(started.at(0));
    EXPECT_FALSE(QFile::exists(*stale.at(0).stagedURL));
    ASSERT_EQ(started.size(), 2u) << "queued again and started with its new crop";
    EXPECT_EQ(started.at(1).crop.anchorX, 0.2);
    complete(started.at(1));
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
}

TEST_F(EngineCoreTest, AResultAfterAStopIsDroppedAndTheItemLeftCancelled)
{
    make();
    core->add({file("a.jpg")});
    core->stop();
    // A stop does not end an encode under way, so its result still arrives. It must not turn the
    // cancelled item into a ready one, and its staged file goes with it, as no item would own it.
    const QList<ItemOutput> dropped = complete(started.at(0));
    EXPECT_EQ(status(1), ItemStatus::Kind::cancelled);
    EXPECT_TRUE(core->item(1)->outputs.isEmpty());
    EXPECT_FALSE(QFile::exists(*dropped.at(0).stagedURL));
    EXPECT_TRUE(core->isIdle());
}

TEST_F(EngineCoreTest, AStoppedBatchStopsWorkingAtOnceWhileItsEncodesStillEnd)
{
    // Three workers are needed: two stay with the encodes the stop leaves running, and the third
    // takes the restarted picture.
    make(3);
    const QString a = file("a.jpg");
    core->add({a, file("b.jpg")});
    ASSERT_EQ(started.size(), 2u);
    core->stop();
    EXPECT_FALSE(published.back()->isProcessing) << "the stop's own snapshot ends the work";
    EXPECT_EQ(core->running(), 2) << "the encodes under way still hold their cores";
    // The two signals part here. isProcessing speaks of the batch as it is shown, while isIdle()
    // also waits for encodes whose results will be dropped.
    EXPECT_FALSE(core->isIdle());

    core->add({a}); // started again beside its own stopped encode
    ASSERT_EQ(started.size(), 3u);
    EXPECT_TRUE(published.back()->isProcessing);
    // This job and started.at(2) belong to the same item. The old one's end must be recognised as
    // out of date, or the item would become ready with a stopped encode's output while its new one
    // still runs.
    complete(started.at(0));
    complete(started.at(1));
    EXPECT_TRUE(published.back()->isProcessing) << "the stopped encodes ending leave the new one working";
    EXPECT_EQ(status(1), ItemStatus::Kind::processing);
    complete(started.at(2));
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
    EXPECT_FALSE(published.back()->isProcessing);
    EXPECT_TRUE(core->isIdle());
}

// A snapshot's copy of a picture keeps the version of the last snapshot's copy while its values
// stay, wherever it moved, and takes one never given before when they change: two copies with the
// same version always hold the same values.
TEST_F(EngineCoreTest, APicturesVersionStaysUntilItsValuesChange)
{
    make(1);
    core->setCompressesOnDrop(false);
    core->add({file("a.jpg"), file("b.jpg"), file("c.jpg")});
    QList<BatchItem> seen; // every copy of every snapshot below
    // Each call takes a new snapshot and keeps its copies in seen, so the check at the end covers
    // them all and not just the latest two.
    const auto versions = [&] {
        QHash<int, quint64> byID;
        for (const BatchItem& item : core->snapshot().items) {
            byID.insert(item.id, item.version.value);
            seen.append(item);
        }
        return byID;
    };
    const QHash<int, quint64> first = versions();
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(QSet<quint64>(first.cbegin(), first.cend()).size(), 3) << "each picture its own";
    EXPECT_FALSE(QSet<quint64>(first.cbegin(), first.cend()).contains(0));
    EXPECT_EQ(versions(), first) << "nothing changed";

    core->rename(2, QStringLiteral("renamed"));
    const QHash<int, quint64> renamed = versions();
    EXPECT_EQ(renamed.value(1), first.value(1));
    EXPECT_NE(renamed.value(2), first.value(2));
    EXPECT_EQ(renamed.value(3), first.value(3));

    const std::optional<BatchItem> removed = core->remove(1);
    ASSERT_TRUE(removed);
    const QHash<int, quint64> after = versions();
    EXPECT_EQ(after.value(2), renamed.value(2)) << "moved up a place, its values as they were";
    EXPECT_EQ(after.value(3), renamed.value(3));

    // The last snapshot no longer held this picture, so there is no copy in it to carry a version
    // over from. Its values may match the first copies, but a version already used for other
    // values must not come back.
    core->readd(*removed); // back, as an undo puts it, after a snapshot without it
    core->rename(3, QStringLiteral("again"));
    core->setCompressesOnDrop(true);
    ASSERT_FALSE(started.empty());
    complete(started.at(0));
    versions();
    // Every copy is compared with every other, across all snapshots and ids: five snapshots with
    // 3, 3, 3, 2 and 3 pictures make 14 copies. Differing versions prove nothing here, only equal
    // ones must mean equal values.
    for (const BatchItem& a : std::as_const(seen))
        for (const BatchItem& b : std::as_const(seen))
            if (a.version.value == b.version.value)
                ASSERT_TRUE(a == b) << a.id << " version " << a.version.value;
}

// What a snapshot says changed since one a reader holds, whatever snapshots the reader missed
// between them (a view that follows at its own pace): while every picture kept its place, exactly
// the places stamped anew, and every other place holds an equal copy; once a picture moved or
// left, or the reader is too far behind, nothing, so that the reader compares everything.
TEST_F(EngineCoreTest, ASnapshotSaysWhichPlacesChangedSinceAnEarlierOneThatKeptItsPlaces)
{
    using Places = std::optional<std::vector<int>>;
    using Step = std::function<void()>;
    const auto rename = [this](int id, const char* name) {
        // A null name passes no name at all, which takes the earlier rename back.
        return [this, id, name] { core->rename(id, name ? std::optional<QString>(name) : std::nullopt); };
    };
    const auto times = [](int count, const Step& step) {
        return [count, step] {
            for (int i = 0; i < count; ++i)
                step();
        };
    };
    // Every picture renamed and back, a snapshot after each, until `chains` chains are full.
    const auto renamedAndBack = [&](int chains) {
        // One pass renames four pictures and back, which stamps 8 places, so limit / 8 passes fill
        // a chain and one more runs over it. Were the limit 64, two chains would take 128 / 8 + 1
        // = 17 passes, or 136 places.
        return times(chains * int(BatchChanges::placesLimit(4)) / 8 + 1, [&] {
            for (const int id : {1, 2, 3, 4})
                rename(id, "x")();
            core->snapshot();
            for (const int id : {1, 2, 3, 4})
                rename(id, nullptr)();
            core->snapshot();
        });
    };
    // Filled by one step and read by the step after it, so those two only work in that order.
    std::optional<BatchItem> removed;
    struct Case
    {
        const char* what;
        std::vector<Step> steps; // each followed by a snapshot the reader never sees
        // An empty list and no list are different answers: the first says nothing changed, the
        // second that the reader has to compare everything.
        Places expected;
    };
    // Places count from zero and ids from one, so renaming picture 2 gives place 1. With one
    // worker, compressing changes places 0 and 1: a ends and b starts, while c and d keep waiting.
    // One cut chain can still be followed, so linksLimit + 1 missed snapshots get an answer and 2
    // * linksLimit + 1 do not. The steps reach core and started only when they run, so each acts
    // on the core made for its own pass.
    const std::vector<Case> cases{
        {"nothing changed", {}, std::vector<int>{}},
        {"one renamed", {rename(2, "x")}, std::vector<int>{1}},
        {"two renamed, a snapshot missed between", {rename(1, "x"), rename(3, "y")}, std::vector<int>{0, 2}},
        {"renamed and back: said, though equal again", {rename(2, "x"), rename(2, nullptr)}, std::vector<int>{1}},
        {"added at the end", {[&] { core->add({file("e.jpg"), file("f.jpg")}); }}, std::vector<int>{4, 5}},
        {"added, then an earlier one renamed",
         {[&] { core->add({file("e.jpg")}); }, rename(1, "x")},
         std::vector<int>{0, 4}},
        {"compressed one after the other",
         {[&] { core->setCompressesOnDrop(true); }, [&] { complete(started.at(0)); }},
         std::vector<int>{0, 1}},
        {"the same one renamed and back 100 times",
         {times(100, [&] { rename(2, "x")(); core->snapshot(); rename(2, nullptr)(); core->snapshot(); })},
         std::vector<int>{1}},
        {"the last removed", {[&] { core->remove(4); }}, std::nullopt},
        {"one in the middle removed", {[&] { core->remove(2); }}, std::nullopt},
        {"removed and put back where it was", {[&] { removed = core->remove(2); }, [&] { core->readd(*removed); }},
         std::nullopt},
        {"cleared and added again", {[&] { core->clearAll(); }, [&] { core->add({file("a.jpg")}); }}, std::nullopt},
        {"one renamed, then more snapshots missed than a chain links (cut between)",
         {rename(2, "x"), times(BatchChanges::linksLimit + 1, [&] { core->snapshot(); })},
         std::vector<int>{1}},
        {"more snapshots missed than a chain links, then one renamed",
         {times(BatchChanges::linksLimit + 1, [&] { core->snapshot(); }), rename(3, "y")},
         std::vector<int>{2}},
        {"more snapshots missed than two chains link",
         {times(2 * BatchChanges::linksLimit + 1, [&] { core->snapshot(); })},
         std::nullopt},
        {"more places changed than a chain links (cut between)", {renamedAndBack(1)}, std::vector<int>{0, 1, 2, 3}},
        {"more places changed than two chains link", {renamedAndBack(2)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(1);
        core->setCompressesOnDrop(false);
        core->add({file("a.jpg"), file("b.jpg"), file("c.jpg"), file("d.jpg")});
        // The reader's copy. It is not refreshed until the steps are over, so the snapshots after
        // each step are the ones it missed.
        const BatchSnapshot held = core->snapshot();
        for (const Step& step : c.steps) {
            step();
            core->snapshot();
        }
        const BatchSnapshot now = core->snapshot();
        const Places places = now.changedPlacesSince(held);
        EXPECT_EQ(places, c.expected);
        if (!places)
            continue;
        EXPECT_TRUE(now.changedPlacesSince(now) == std::vector<int>{}) << "nothing since itself";
        ASSERT_GE(now.items.size(), held.items.size());
        // A reader keeps its own copy for each place not named, so that copy must equal the new
        // one. Places past the held list are additions and have nothing to be compared with.
        for (qsizetype i = 0; i < held.items.size(); ++i) {
            if (std::find(places->cbegin(), places->cend(), int(i)) == places->cend()) {
                EXPECT_TRUE(now.items.at(i) == held.items.at(i) && now.items.at(i).id == held.items.at(i).id) << i;
            }
        }
    }
}

// A record speaks only for the lists it was made for: another engine's snapshot, a copy whose
// pictures were changed without dropping it, or one that dropped it are compared whole.
TEST_F(EngineCoreTest, ASnapshotsRecordSpeaksOnlyForTheListsItWasMadeFor)
{
    make(1);
    core->setCompressesOnDrop(false);
    core->add({file("a.jpg"), file("b.jpg")});
    const BatchSnapshot held = core->snapshot();
    core->rename(1, QStringLiteral("x"));
    const BatchSnapshot now = core->snapshot();
    ASSERT_EQ(now.changedPlacesSince(held), std::vector<int>{0});

    // Same settings, services, staging folder and files, so its pictures look like the first
    // engine's and only the record can tell the two apart. It has no launchers, so
    // compress-on-drop is turned off before anything is added.
    EngineCore other(CompressionSettings(), 1, 8 * GiB, core->services(), staging);
    other.setCompressesOnDrop(false);
    other.add({file("a.jpg"), file("b.jpg")});
    EXPECT_FALSE(now.changedPlacesSince(other.snapshot())) << "another engine's";
    EXPECT_FALSE(other.snapshot().changedPlacesSince(held));

    BatchSnapshot edited = held;
    // Writing to the field updates neither the snapshot's record nor the item's version, so
    // comparing versions alone would take the edited picture for the original.
    edited.items[1].fileName = QStringLiteral("edited.jpg");
    EXPECT_FALSE(now.changedPlacesSince(edited)) << "the held copy changed, its record kept";
    BatchSnapshot editedNow = now;
    editedNow.items[1].fileName = QStringLiteral("edited.jpg");
    EXPECT_FALSE(editedNow.changedPlacesSince(held)) << "the new copy changed, its record kept";
    BatchSnapshot forgot = now;
    // Dropping the record works in both directions: such a copy can neither say what changed since
    // another snapshot nor be the one another is compared with.
    forgot.forgetChanges();
    EXPECT_FALSE(forgot.changedPlacesSince(held));
    EXPECT_FALSE(now.changedPlacesSince(forgot));
}

// The counts a thread keeps follow snapshots by their records: counting a copy edited with its
// record kept must not make the engine's next snapshot look as if it followed that copy.
TEST_F(EngineCoreTest, CountsOfACopyEditedWithItsRecordKeptLeaveTheNextSnapshotsCountsRight)
{
    make(1);
    core->setCompressesOnDrop(false);
    core->add({file("a.jpg"), file("b.jpg")});
    BatchSnapshot edited = core->snapshot();
    edited.items[1].status = ItemStatus::ready();
    // This call matters beyond its check: it makes the thread keep counts taken from the edited
    // copy, with one picture ready.
    ASSERT_EQ(edited.readyCount(), 1);
    core->rename(1, QStringLiteral("x"));
    // Only place 0 changed since the true snapshot. Carrying on from the edited copy's counts
    // would recount that place alone and leave place 1 ready, giving 1 ready and 1 active instead
    // of 0 and 2.
    const BatchSnapshot now = core->snapshot();
    EXPECT_EQ(now.readyCount(), 0);
    EXPECT_EQ(now.activeCount(), 2);
}

TEST_F(EngineCoreTest, EncodesEndingAfterAStopOrARemovalPublishOnlyWhatChangesTheBatchShown)
{
    make(3);
    const QString a = file("a.jpg");
    core->add({a, file("b.jpg"), file("c.jpg")});
    ASSERT_EQ(started.size(), 3u);
    core->remove(3);
    core->stop();
    // Taken after the removal and the stop have published, so whatever comes on top is due to the
    // encodes ending.
    const size_t afterStop = published.size();
    complete(started.at(2)); // the removed picture's
    complete(started.at(1));
    EXPECT_EQ(published.size(), afterStop) << "nothing shown changed";
    EXPECT_EQ(status(2), ItemStatus::Kind::cancelled);

    // Started again beside its stopped encode: the next end shows it at work, the one after adds nothing.
    core->add({a});
    ASSERT_EQ(started.size(), 4u);
    const size_t afterAdd = published.size();
    // The drop's snapshot went out before its job started, so the batch last shown says queued
    // while the picture is already running.
    EXPECT_EQ(published.back()->items.at(0).status.kind, ItemStatus::Kind::queued);
    // This result is dropped, as it belongs to the stopped encode. A snapshot goes out all the
    // same, because the restarted picture's processing status has not been shown yet.
    complete(started.at(0));
    ASSERT_EQ(published.size(), afterAdd + 1);
    EXPECT_EQ(published.back()->items.at(0).status.kind, ItemStatus::Kind::processing);
    EXPECT_TRUE(published.back()->isProcessing);

    complete(started.at(3));
    EXPECT_EQ(published.size(), afterAdd + 2) << "its own end is published";
    EXPECT_EQ(published.back()->items.at(0).status.kind, ItemStatus::Kind::ready);
    EXPECT_TRUE(core->isIdle());
}

TEST_F(EngineCoreTest, SnapshotsListItemsInOrderAndCountOutputRows)
{
    CompressionSettings settings;
    OutputSpec row;
    row.id = QStringLiteral("r1");
    row.isOn = false;
    settings.outputs = {row};
    make(2, 8 * GiB, settings);
    // The row is counted although it is switched off: the number is that of the rows in the
    // settings, not of the files a job will deliver.
    EXPECT_EQ(core->snapshot().outputsInTheSet, 1);
    EXPECT_FALSE(core->snapshot().isProcessing);
    core->add({file("a.jpg")}); // no ticked row: no delivery, a job with nothing to do
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(core->snapshot().isProcessing);
    // A result without outputs still has to end the picture as ready; otherwise it would stay
    // processing and the batch would never be done.
    core->finish(JobCompletion::of(started.at(0), QList<ItemOutput>()));
    EXPECT_EQ(status(1), ItemStatus::Kind::ready);
    EXPECT_FALSE(published.back()->isProcessing);
}

} // namespace
