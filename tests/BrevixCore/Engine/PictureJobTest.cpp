#include "BrevixCore/Engine/OriginalKeeping.h"
#include "BrevixCore/Engine/PictureJob.h"
#include "BrevixCore/Pipeline/CodecError.h"
#include "BrevixCore/Settings/OutputSpec.h"

#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"
#include "support/SpareCoresSettled.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

// An encoder that answers from a script: bytes of a given size and pixel size, or an error.
struct ScriptedEncoder
{
    struct Answer
    {
        qint64 bytes = 10;
        QSize size{64, 48};
        std::optional<CodecError> error;
    };
    QList<Answer> answers;
    int calls = 0;

    PictureEncoder function()
    {
        return [this](const QString&, const CompressionSettings&, const CropChoice&, const Orientation&,
                      const std::optional<Watermark::BatchPlace>&, double) -> CodecOutcome<EncodedPicture> {
            const Answer answer = answers.value(calls++);
            if (answer.error)
                return *answer.error;
            return EncodedPicture{QByteArray(answer.bytes, 'x'), answer.size.width(), answer.size.height()};
        };
    }
};

class PictureJobTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedEncoder encoder;

    PictureJob jobFor(const QString& source, QList<CompressionSettings> settings)
    {
        PictureJob job;
        job.id = 7;
        job.sourceURL = source;
        job.originalBytes = QFileInfo(source).size();
        int n = 0;
        for (const CompressionSettings& s : settings) {
            const QString id = QStringLiteral("d%1").arg(++n);
            job.deliveries.append(Delivery{id, id, {}, std::nullopt, s});
            job.crops.append(CropChoice());
            job.stagedURLs.append(dir.filePath(stagedFileName(7, id, s.format)));
        }
        return job;
    }

    QString picture(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(dir.filePath(name), bytes); }
    QStringList stagedFiles() const { return QDir(dir.path()).entryList({QStringLiteral("7-*")}, QDir::Files); }
};

CompressionSettings format(OutputFormat f)
{
    CompressionSettings settings;
    settings.format = f;
    return settings;
}

TEST_F(PictureJobTest, WritesOneStagedFilePerDelivery)
{
    const QString source = picture("a.jpg", PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48)));
    encoder.answers = {{5, {64, 48}, {}}, {6, {32, 24}, {}}};
    const JobResult result = runJob(jobFor(source, {format(OutputFormat::jpeg), format(OutputFormat::webp)}), encoder.function());
    const auto& outputs = std::get<QList<ItemOutput>>(result);
    ASSERT_EQ(outputs.size(), 2);
    EXPECT_EQ(outputs.at(0).id, QStringLiteral("d1"));
    EXPECT_EQ(outputs.at(1).format, OutputFormat::webp);
    EXPECT_EQ(outputs.at(1).bytes, 6);
    EXPECT_EQ(QFileInfo(*outputs.at(1).stagedURL).size(), 6);
    EXPECT_FALSE(outputs.at(0).alreadyOptimal);
    EXPECT_EQ(stagedFiles().size(), 2);
}

TEST_F(PictureJobTest, ALaterFailureDeletesEarlierFilesAndFailsTheJob)
{
    const QString source = picture("a.jpg", "x");
    encoder.answers = {{5, {1, 1}, {}}, {0, {}, CodecError::undecodable()}};
    const JobResult result = runJob(jobFor(source, {format(OutputFormat::jpeg), format(OutputFormat::png)}), encoder.function());
    ASSERT_TRUE(std::holds_alternative<JobFailure>(result));
    EXPECT_EQ(std::get<JobFailure>(result).reason, CodecError::undecodable().description());
    EXPECT_EQ(std::get<JobFailure>(result).problem, WriteProblem::refused);
    EXPECT_TRUE(stagedFiles().isEmpty());
}

TEST_F(PictureJobTest, AnEmptyEncodeIsAFailureNeverASmallerResult)
{
    const QString source = picture("a.jpg", "x");
    encoder.answers = {{0, {1, 1}, {}}};
    const JobResult result = runJob(jobFor(source, {format(OutputFormat::jpeg)}), encoder.function());
    EXPECT_TRUE(std::holds_alternative<JobFailure>(result));
    EXPECT_TRUE(stagedFiles().isEmpty());
}

TEST_F(PictureJobTest, AVoidedJobEncodesNoFurtherDeliveryAndLeavesNoStagedFile)
{
    const QString source = picture("a.jpg", "x");
    // Voided before the first delivery, and after the first of two.
    for (const int encodesBeforeVoid : {0, 1}) {
        encoder.calls = 0;
        encoder.answers = {{5, {1, 1}, {}}, {6, {1, 1}, {}}};
        const JobResult result = runJob(jobFor(source, {format(OutputFormat::jpeg), format(OutputFormat::webp)}),
                                        encoder.function(), [&] { return encoder.calls >= encodesBeforeVoid; });
        EXPECT_TRUE(std::holds_alternative<JobFailure>(result)) << encodesBeforeVoid;
        EXPECT_EQ(encoder.calls, encodesBeforeVoid);
        EXPECT_TRUE(stagedFiles().isEmpty()) << encodesBeforeVoid;
    }
}

// A stop that comes while the second delivery's rows are split over threads ends that step (the
// bands left are not run: SpareCoresTest), so its encode never finishes; the job fails as stopped,
// the delivery written before goes and the one after is never begun.
TEST_F(PictureJobTest, AVoidedJobEndsItsSplitStepAndLeavesNoStagedFile)
{
    const QString source = picture("a.jpg", "x");
    std::atomic<bool> stop{false};
    int begun = 0;
    const PictureEncoder splitting = [&](const QString& url, const CompressionSettings& settings, const CropChoice& crop,
                                         const Orientation& orientation,
                                         const std::optional<Watermark::BatchPlace>& place,
                                         double straighten) -> CodecOutcome<EncodedPicture> {
        if (begun++ == 1) {
            const SpareCores::PictureWork working;
            SpareCores::forRows(64 * 64, 64, [&](int first, int) {
                if (first == 0)
                    stop = true;
                const QDeadlineTimer deadline(10000); // the other bands are at work when it comes
                while (!stop.load() && !deadline.hasExpired())
                    QThread::yieldCurrentThread();
            });
        }
        return encoder.function()(url, settings, crop, orientation, place, straighten);
    };
    encoder.answers = {{5, {1, 1}, {}}, {6, {1, 1}, {}}, {7, {1, 1}, {}}};
    const JobResult result =
        runJob(jobFor(source, {format(OutputFormat::jpeg), format(OutputFormat::webp), format(OutputFormat::png)}),
               splitting, [&] { return stop.load(); });
    ASSERT_TRUE(std::holds_alternative<JobFailure>(result));
    EXPECT_EQ(std::get<JobFailure>(result).reason, QStringLiteral("Stopped."));
    EXPECT_EQ(begun, 2);
    if (QThread::idealThreadCount() > 1) { // on one core nothing is split
        EXPECT_EQ(encoder.calls, 1) << "the stopped delivery's encode went on";
    }
    EXPECT_TRUE(stagedFiles().isEmpty());
}

// The real pipeline: a stop that comes while the JPEG road's encoders work (here, as jpegli's
// encode ends) ends the job as stopped, and the platform file made meanwhile is never staged.
// A stop or a failure on either side of the JPEG road (jpegli's encode, or the platform encoder
// while its file is being decoded for the look check as it is written), or in the decode the
// encoders follow as it goes, ends the job alone, with nothing staged. Both for a photograph (the
// encoders' first chroma guess holds) and a graphic (they start again on full chroma).
TEST_F(PictureJobTest, AStopOrAFailureWhileTheJpegEncodersWorkEndsTheJobWithNothingStaged)
{
    static std::atomic<bool> stop{false};
    static std::atomic<bool> reached{false};
    static std::atomic<int> rows{0};
    const struct {
        const char* name;
        FaultPoints::Handler at;
        bool stopped;
    } cases[] = {
        {"stopped after jpegli's encode",
         [](const char* site) {
             if (std::strcmp(site, "jpegli.write") == 0)
                 reached = stop = true;
         },
         true},
        {"stopped while the platform file is written",
         [](const char* site) {
             if (std::strcmp(site, "jpeg.write") == 0 && ++rows == 200)
                 reached = stop = true;
         },
         true},
        // Every write from the 200th on fails: a photograph's encoders may start on a chroma guess
        // that the decode then overrules, and a failure in that abandoned guess alone is no failure
        // of the picture.
        {"the platform encoder fails mid-way",
         [](const char* site) {
             if (std::strcmp(site, "jpeg.write") == 0 && ++rows >= 200) {
                 reached = true;
                 throw std::bad_alloc();
             }
         },
         false},
        {"stopped while the picture is decoded",
         [](const char* site) {
             if (std::strcmp(site, "jpeg.rows") == 0 && ++rows == 10)
                 reached = stop = true;
         },
         true},
        {"the decode runs out of memory mid-way",
         [](const char* site) {
             if (std::strcmp(site, "jpeg.rows") == 0 && ++rows == 10) {
                 reached = true;
                 throw std::bad_alloc();
             }
         },
         false},
    };
    const QString graphic = picture("a.jpg", PictureFixtures::jpeg(PictureFixtures::quadrants(640, 480), 95));
    const QString photograph = picture(
        "b.jpg", PictureFixtures::jpeg(NoisyPictures::noise(640, 480, Picture::Depth::eight, NoisyPictures::Alpha::opaque, 5).toQImage(), 90));
    // The decode's own fault point is passed only where the encoders follow the decode as it
    // goes, which takes a spare core: with none the picture is decoded first.
    const int spare = spareAlone();
    for (const QString& source : {graphic, photograph}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(source.toStdString());
            const bool inTheDecode = std::strstr(c.name, "decode") != nullptr;
            if (inTheDecode && spare < 1)
                continue;
            stop = reached = false;
            rows = 0;
            spareOnceSettled(spare);
            FaultPoints::setHandler(c.at);
            const JobResult result =
                runJob(jobFor(source, {format(OutputFormat::jpeg)}), defaultPictureEncoder(), [] { return stop.load(); });
            FaultPoints::setHandler(nullptr);
            EXPECT_TRUE(reached.load()) << "the fault point was never reached";
            ASSERT_TRUE(std::holds_alternative<JobFailure>(result));
            if (c.stopped)
                EXPECT_EQ(std::get<JobFailure>(result).reason, QStringLiteral("Stopped."));
            else
                EXPECT_NE(std::get<JobFailure>(result).reason, QStringLiteral("Stopped."));
            EXPECT_TRUE(stagedFiles().isEmpty());
        }
        // And the same file goes through on its next job.
        const JobResult again = runJob(jobFor(source, {format(OutputFormat::jpeg)}), defaultPictureEncoder());
        EXPECT_FALSE(std::holds_alternative<JobFailure>(again)) << source.toStdString();
        EXPECT_EQ(stagedFiles().size(), 1);
        for (const QString& staged : stagedFiles())
            QFile::remove(dir.filePath(staged));
    }
}

// The real pipeline: a photo shrunk on its way in decodes in bands on spare cores; a band that
// runs out of memory, or a stop that comes while the bands work, ends the job alone (as that
// failure, or as stopped) with nothing staged, and the next job of the same file goes through.
TEST_F(PictureJobTest, AFailureOrAStopInTheBandsOfAShrunkJpegDecodeEndsTheJobWithNothingStaged)
{
    static std::atomic<bool> stop{false};
    const QString source = picture("a.jpg", PictureFixtures::jpegLaidOut(PictureFixtures::quadrants(1280, 960), false, 2, 2));
    CompressionSettings shrunk = format(OutputFormat::jpeg);
    shrunk.maxLongEdge = 720; // decoded at 5/8
    const struct {
        const char* name;
        FaultPoints::Handler atBand;
        const char* reason;
    } cases[] = {
        {"out of memory",
         [](const char* site) {
             if (std::strcmp(site, "jpeg.bands") == 0)
                 throw std::bad_alloc();
         },
         nullptr},
        {"stopped",
         [](const char* site) {
             if (std::strcmp(site, "jpeg.bands") == 0)
                 stop = true;
         },
         "Stopped."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stop = false;
        FaultPoints::setHandler(c.atBand);
        const JobResult result = runJob(jobFor(source, {shrunk}), defaultPictureEncoder(), [] { return stop.load(); });
        FaultPoints::setHandler(nullptr);
        ASSERT_TRUE(std::holds_alternative<JobFailure>(result));
        if (c.reason)
            EXPECT_EQ(std::get<JobFailure>(result).reason, QString::fromLatin1(c.reason));
        else
            EXPECT_EQ(std::get<JobFailure>(result).reason, CodecError::outOfMemory().description());
        EXPECT_TRUE(stagedFiles().isEmpty());
    }
    const JobResult again = runJob(jobFor(source, {shrunk}), defaultPictureEncoder());
    ASSERT_TRUE(std::holds_alternative<QList<ItemOutput>>(again));
    EXPECT_EQ(stagedFiles().size(), 1);
}

TEST_F(PictureJobTest, AStagedWriteThatFailsIsTheJobsFailure)
{
    const QString source = picture("a.jpg", "x");
    PictureJob job = jobFor(source, {format(OutputFormat::jpeg)});
    job.stagedURLs = {dir.filePath(QStringLiteral("missing/7-d1-x.jpg"))};
    const JobResult result = runJob(job, encoder.function());
    ASSERT_TRUE(std::holds_alternative<JobFailure>(result));
    EXPECT_FALSE(std::get<JobFailure>(result).reason.isEmpty());
}

TEST_F(PictureJobTest, APictureWithSeveralFramesKeepsItsOriginalForEveryOutput)
{
    const QString source = picture("anim.gif", PictureFixtures::gif(8, 8, 2));
    encoder.answers = {{0, {}, CodecError::wouldLoseFrames(2)}, {0, {}, CodecError::wouldLoseFrames(2)}};
    const JobResult result = runJob(jobFor(source, {format(OutputFormat::jpeg), format(OutputFormat::webp)}), encoder.function());
    const auto& outputs = std::get<QList<ItemOutput>>(result);
    ASSERT_EQ(outputs.size(), 2);
    for (const ItemOutput& output : outputs) {
        EXPECT_FALSE(output.stagedURL.has_value());
        EXPECT_EQ(output.bytes, QFileInfo(source).size());
        EXPECT_TRUE(output.alreadyOptimal);
        EXPECT_TRUE(output.mustKeepOriginal);
    }
}

// The original may stand in for a larger output only when the output changed nothing asked for.
TEST_F(PictureJobTest, TheOriginalGivesWayOnlyWhenNothingAskedForWouldBeLost)
{
    const QImage image = PictureFixtures::quadrants(64, 48);
    const QByteArray plain = PictureFixtures::jpeg(image);
    PictureFixtures::Metadata gps;
    gps.make = QStringLiteral("Phone");
    gps.latitude = 48.85;
    gps.longitude = 2.35;
    const QByteArray located = PictureFixtures::withMetadata(plain, gps);
    ASSERT_FALSE(located.isEmpty());

    CompressionSettings watermarked;
    Watermark mark;
    mark.text = QStringLiteral("© Me");
    watermarked.watermark = mark;
    CompressionSettings everything;
    everything.metadata = MetadataPolicy{true, true, true};
    CompressionSettings toSRGB;
    toSRGB.colour = ColourHandling::convertToSRGB;

    struct Case { const char* what; QString name; QByteArray file; CompressionSettings settings; QSize size; qint64 extra; bool optimal; };
    const Case cases[] = {
        {"same format, no change, larger", "plain.jpg", plain, format(OutputFormat::jpeg), {64, 48}, 1, true},
        {"equal size counts as no gain", "equal.jpeg", plain, format(OutputFormat::jpeg), {64, 48}, 0, true},
        {"smaller output is kept", "small.jpg", plain, format(OutputFormat::jpeg), {64, 48}, -1, false},
        {"another format", "webp.jpg", plain, format(OutputFormat::webp), {64, 48}, 1, false},
        {"a watermark", "mark.jpg", plain, watermarked, {64, 48}, 1, false},
        {"resized", "resized.jpg", plain, format(OutputFormat::jpeg), {32, 24}, 1, false},
        {"location dropped under all but location", "gps.jpg", located, format(OutputFormat::jpeg), {64, 48}, 1, false},
        {"location kept under everything", "gpsall.jpg", located, everything, {64, 48}, 1, true},
        {"no profile to convert", "srgb.jpg", plain, toSRGB, {64, 48}, 1, true},
    };
    for (const Case& c : cases) {
        const QString source = picture(c.name, c.file);
        encoder.calls = 0;
        encoder.answers = {{c.file.size() + c.extra, c.size, {}}};
        const JobResult result = runJob(jobFor(source, {c.settings}), encoder.function());
        ASSERT_TRUE(std::holds_alternative<QList<ItemOutput>>(result)) << c.what;
        EXPECT_EQ(std::get<QList<ItemOutput>>(result).at(0).alreadyOptimal, c.optimal) << c.what;
    }

    // Turned or straightened by the user: a change, even at the same size.
    const QString source = picture("turned.jpg", plain);
    PictureJob job = jobFor(source, {format(OutputFormat::jpeg)});
    job.orientation = Orientation(2, false);
    encoder.calls = 0;
    encoder.answers = {{plain.size() + 1, {64, 48}, {}}};
    EXPECT_FALSE(std::get<QList<ItemOutput>>(runJob(job, encoder.function())).at(0).alreadyOptimal);
}

TEST(OriginalKeeping, MetadataDroppedByEachPolicy)
{
    const QVariantMap gps{{QStringLiteral("{GPS}"), QVariantMap{{QStringLiteral("Latitude"), 1.0}}}};
    const QVariantMap camera{{QStringLiteral("{Exif}"), QVariantMap{{QStringLiteral("FNumber"), 2.8}}}};
    const QVariantMap copyright{{QStringLiteral("{TIFF}"), QVariantMap{{QStringLiteral("Copyright"), QStringLiteral("me")}}}};
    const QVariantMap city{{QStringLiteral("{IPTC}"), QVariantMap{{QStringLiteral("City"), QStringLiteral("Paris")}}}};
    const MetadataPolicy allButLocation{true, true, false};
    const MetadataPolicy nothing{false, false, false};
    const MetadataPolicy everything{true, true, true};
    struct Case { MetadataPolicy policy; QVariantMap properties; bool xmp; bool drops; };
    const Case cases[] = {
        {allButLocation, gps, false, true},   {allButLocation, city, false, true},
        {allButLocation, camera, false, false}, {allButLocation, copyright, false, false},
        {allButLocation, {}, true, true},     {nothing, camera, false, true},
        {nothing, copyright, false, true},    {nothing, {}, false, false},
        {everything, gps, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OriginalKeeping::dropsMetadata(c.policy, c.properties, c.xmp), c.drops)
            << c.policy.copyright << c.policy.camera << c.policy.location << " " << c.properties.firstKey().toStdString();
}

} // namespace
