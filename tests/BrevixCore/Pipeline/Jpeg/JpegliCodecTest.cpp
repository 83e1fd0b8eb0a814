/*
 * Tests the JPEG road from its parts up to the whole. The first tests cover the quality mapping,
 * the chroma choice, the encode, the splice of one file's header onto another's body, and the look
 * check that compares two files with the source picture. The JpegRoad tests then run both encoders
 * together, using fault points and atomic flags to force which one ends first and where one fails
 * or is stopped. Those flags are shared by the encoders' threads and outlive a single run, so the
 * fixture resets them before each test and the tests set them again between runs.
 */
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/Jpeg/JpegRoad.h"

#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "BrevixCore/Pipeline/Quality/ImageQuality.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/ImageSource.h"
#include "bridges/jpegli_bridge.h"
#include "support/PictureFixtures.h"
#include "support/RowWriter.h"

#include "../Quality/SyntheticPhoto.h"

#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>

using SyntheticPhoto::filled;
using SyntheticPhoto::flat;
using SyntheticPhoto::photo;

namespace {

// Empty both when the bytes are not recognised as an image and when decoding them fails.
std::optional<Picture> decodedJpeg(const QByteArray& jpeg)
{
    const std::optional<ImageSource> source = ImageSource::fromData(jpeg);
    return source ? source->decode() : std::nullopt;
}

// The platform encoder's stand-in: libjpeg-turbo at a libjpeg quality, 4:2:0.
QByteArray platformJPEG(const Picture& picture, int libjpegQuality, const QByteArray& icc = {})
{
    return PictureFixtures::jpeg(picture.toQImage(), libjpegQuality, icc);
}

// Builds one JPEG segment: marker, big-endian length, payload. The length counts its own two
// bytes, so a 65-byte payload is written with length 67 (00 43).
QByteArray segment(quint8 marker, const QByteArray& payload)
{
    QByteArray out("\xFF");
    out.append(char(marker));
    const int length = int(payload.size()) + 2;
    out.append(char(length >> 8)).append(char(length & 0xFF));
    return out + payload;
}

const QByteArray soi("\xFF\xD8", 2);

}

TEST(JpegliCodecDistance, FactorFollowsItsPoints)
{
    // The factor runs straight between its points and stays flat outside them: 0.4 lies midway
    // between 1.0 at 0.3 and 0.766 at 0.5, giving 0.883, and 0.55 midway between 0.766 and 0.636,
    // giving 0.701. It does not fall steadily, since it rises again after 0.6.
    const struct { double quality, factor; } cases[] = {
        {-1, 1.0}, {0.2, 1.0}, {0.3, 1.0}, {0.4, 0.883}, {0.5, 0.766}, {0.55, 0.701},
        {0.6, 0.636}, {0.75, 0.764}, {0.9, 0.805}, {0.95, 0.805}, {2, 0.805},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(JpegliCodec::distanceFactor(c.quality), c.factor, 1e-9) << c.quality;
}

TEST(JpegliCodecDistance, InterpolatesJpegliQualitiesAndAppliesTheFactor)
{
    // Quality 0.755 is 75.5 on jpegli's scale, so the expected distance is the mean of those at 75
    // and 76, times the factor for 0.755.
    const float d75 = jpegli_bridge_quality_to_distance(75), d76 = jpegli_bridge_quality_to_distance(76);
    EXPECT_NEAR(JpegliCodec::distance(0.755), JpegliCodec::distanceFactor(0.755) * 0.5 * (d75 + d76), 1e-4);
    EXPECT_NEAR(JpegliCodec::distance(0.2), jpegli_bridge_quality_to_distance(20), 1e-5);
    EXPECT_NEAR(JpegliCodec::distance(0.4), 0.883 * jpegli_bridge_quality_to_distance(40), 1e-4);
    EXPECT_NEAR(JpegliCodec::distance(1.0), 0.805 * jpegli_bridge_quality_to_distance(100), 1e-5);
    EXPECT_EQ(JpegliCodec::distance(-3), JpegliCodec::distance(0));
    // NaN must be caught explicitly, as it compares false with both ends of a range; here it
    // counts as the lowest quality.
    EXPECT_EQ(JpegliCodec::distance(std::nan("")), JpegliCodec::distance(0));
    EXPECT_EQ(JpegliCodec::distance(7), JpegliCodec::distance(1));
    EXPECT_GT(JpegliCodec::distance(0.5), JpegliCodec::distance(0.9)); // higher quality, smaller distance
}

TEST(JpegliCodecChroma, AutomaticFollowsTheColourCount)
{
    QList<QRgb> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(qRgb(20 * i, 255 - 20 * i, (i * 77) % 256));
    EXPECT_EQ(JpegliCodec::chroma(flat(600, 400, twelve), ChromaSubsampling::automatic), ChromaSubsampling::full);
    EXPECT_EQ(JpegliCodec::chroma(photo(600, 400), ChromaSubsampling::automatic), ChromaSubsampling::half);
    // A picture without pixels has no colours to count and gets full chroma, as one with few
    // colours does.
    EXPECT_EQ(JpegliCodec::chroma(Picture{}, ChromaSubsampling::automatic), ChromaSubsampling::full);
    for (ChromaSubsampling chosen : {ChromaSubsampling::full, ChromaSubsampling::horizontal, ChromaSubsampling::half})
        EXPECT_EQ(JpegliCodec::chroma(photo(64, 64), chosen), chosen);
}

// A picture whose rows are still coming gets the chroma choice and the grey test of the finished
// picture, however its rows come: a photograph's early, a choice the bottom rows decide late, the
// edges of the colour count (4095 and 4096 colours, one a pixel of a 128 x 64 picture), and none
// once the rows fail first.
TEST(JpegliCodecChroma, RowsStillComingChooseAsTheFinishedPictureDoes)
{
    QList<QRgb> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(qRgb(20 * i, 255 - 20 * i, (i * 77) % 256));
    // Gives pixel i the colour number i % colours, split over red and green: number 300 becomes
    // red 44, green 1. The picture has 8192 pixels, so even 4096 colours all occur, and they have
    // all been seen after the first 32 rows.
    const auto counted = [](int colours) {
        Picture p = filled(128, 64, qRgb(0, 0, 0));
        for (int i = 0; i < 128 * 64; ++i) {
            const int c = i % colours;
            uchar* px = p.row(i / 128) + (i % 128) * 4;
            px[0] = uchar(c & 0xFF), px[1] = uchar(c >> 8), px[2] = 7;
        }
        return p;
    };
    // Few colours down to the given row and a photograph below it, so a reader that decides from
    // the top rows alone would choose wrongly.
    const auto busyBelow = [&](int from) {
        Picture p = flat(300, 200, twelve);
        const Picture busy = photo(300, 200);
        for (int y = from; y < p.height; ++y)
            std::memcpy(p.row(y), busy.row(y), size_t(p.bytesPerLine()));
        return p;
    };
    // Copies the first channel over the next two and leaves alpha alone. It walks bytes in steps
    // of four, so it suits 8-bit pictures only.
    const auto greyOf = [](const Picture& colour) {
        Picture p = colour;
        for (int y = 0; y < p.height; ++y)
            for (uchar* px = p.row(y); px < p.row(y) + p.bytesPerLine(); px += 4)
                px[1] = px[2] = px[0];
        return p;
    };
    Picture colourInItsLastPixel = greyOf(photo(90, 60));
    // Changes one bit of the blue byte in the bottom right pixel of the 90 x 60 picture, so the
    // grey test can give the right answer only after reading the final row.
    colourInItsLastPixel.row(59)[89 * 4 + 2] ^= 1;
    Picture inP3 = photo(200, 150);
    inP3.iccProfile = PictureFixtures::displayP3Profile();
    const struct {
        const char* name;
        Picture picture;
    } cases[] = {
        {"a photograph", photo(600, 400)},
        {"twelve colours", flat(600, 400, twelve)},
        {"busy only in its bottom rows", busyBelow(100)},
        {"4095 colours", counted(4095)},
        {"4096 colours", counted(4096)},
        {"sixteen bits", photo(300, 200, 3, Picture::Depth::sixteen)},
        {"in another profile", inP3},
        {"grey", greyOf(photo(300, 200))},
        {"grey but its last pixel", colourInItsLastPixel},
        {"one pixel", filled(1, 1, qRgb(9, 8, 7))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChromaSubsampling whole = JpegliCodec::chroma(c.picture, ChromaSubsampling::automatic);
        const bool grey = PixelRows::isGreyscale(c.picture);
        // Rows come singly, in groups of 16 or all at once; 16 does not divide each height, so a
        // shorter last group is covered too.
        for (const int step : {1, 16, c.picture.height}) {
            SCOPED_TRACE(step);
            RowFeed rows;
            const RowWriter writer(rows, c.picture, step);
            // Three questions are put to one feed, so reading the rows for one answer must leave
            // them there for the next.
            EXPECT_EQ(PixelRows::isGreyscale(rows), grey);
            EXPECT_EQ(JpegliCodec::chroma(rows, ChromaSubsampling::automatic), whole);
            EXPECT_EQ(JpegliCodec::chroma(rows, ChromaSubsampling::horizontal), ChromaSubsampling::horizontal);
        }
    }
    // The loop only shows that both ways agree. These lines pin the answers themselves, with the
    // switch to half chroma at exactly 4096 colours.
    EXPECT_EQ(JpegliCodec::chroma(photo(600, 400), ChromaSubsampling::automatic), ChromaSubsampling::half);
    EXPECT_EQ(JpegliCodec::chroma(counted(4095), ChromaSubsampling::automatic), ChromaSubsampling::full);
    EXPECT_EQ(JpegliCodec::chroma(counted(4096), ChromaSubsampling::automatic), ChromaSubsampling::half);
    EXPECT_EQ(JpegliCodec::chroma(busyBelow(100), ChromaSubsampling::automatic), ChromaSubsampling::half);

    // Rows that end before they decide: no answer (a photograph decides before they end).
    const Picture twelveColours = flat(300, 200, twelve);
    RowFeed failing;
    const RowWriter writer(failing, twelveColours, 16, 150);
    // None of the twelve colours is grey, yet the grey test must give no answer either: a failed
    // feed yields nothing rather than a guess from the rows that did arrive.
    EXPECT_EQ(JpegliCodec::chroma(failing, ChromaSubsampling::automatic), std::nullopt);
    EXPECT_EQ(PixelRows::isGreyscale(failing), std::nullopt);
}

TEST(JpegliCodecChroma, BridgeCodes)
{
    EXPECT_EQ(JpegliCodec::bridgeCode(ChromaSubsampling::full), 0);
    EXPECT_EQ(JpegliCodec::bridgeCode(ChromaSubsampling::horizontal), 1);
    EXPECT_EQ(JpegliCodec::bridgeCode(ChromaSubsampling::half), 2);
    // An automatic choice that was never resolved is passed on as half.
    EXPECT_EQ(JpegliCodec::bridgeCode(ChromaSubsampling::automatic), 2);
}

TEST(JpegliCodecEncode, EightAndSixteenBitPicturesGiveTheSamePicture)
{
    const Picture eight = photo(120, 80);
    const Picture sixteen = photo(120, 80, 1, Picture::Depth::sixteen);
    for (const Picture* p : {&eight, &sixteen}) {
        const std::optional<QByteArray> jpeg = JpegliCodec::encode(*p, true, ChromaSubsampling::half, 0.9);
        ASSERT_TRUE(jpeg);
        const std::optional<Picture> back = decodedJpeg(*jpeg);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->width, 120);
        EXPECT_EQ(back->height, 80);
        // Both files are compared with the 8-bit picture, so a 16-bit source read at the wrong
        // scale or byte order would show up as a low score.
        EXPECT_GT(*ImageQuality::ssim(eight, *back), 0.9) << int(p->depth);
    }
}

TEST(JpegliCodecEncode, TransparencyBecomesWhite)
{
    const std::optional<QByteArray> jpeg =
        JpegliCodec::encode(filled(32, 32, qRgba(0, 0, 0, 0)), false, ChromaSubsampling::full, 0.9);
    ASSERT_TRUE(jpeg);
    const std::optional<Picture> back = decodedJpeg(*jpeg);
    ASSERT_TRUE(back);
    // The source pixels are black with zero alpha, so dropping alpha without blending would give
    // about 0 here. The limit of 250 allows for JPEG loss.
    EXPECT_GE(uchar(back->row(16)[4 * 16]), 250);
}

// A stop asked while jpegli reads the rows, or once it has them all and writes its file out, stops
// the picture there: Stopped, not a failed file that would leave the platform file to go on with.
TEST(JpegliCodecEncode, AStopInsideJpegliStopsThePicture)
{
    const Picture picture = photo(480, 360);
    int asked = 0;
    int stopFrom = 0; // 0: never
    // The count goes up before stopFrom is looked at, so a run that never stops still counts its
    // questions. Both variables are captured by reference, which lets the loop below change them
    // while stopWhen stays in force.
    const std::function<bool()> question = [&] { return ++asked >= stopFrom && stopFrom > 0; };
    const SpareCores::StopWhen stopWhen(question);
    for (const bool progressive : {false, true}) {
        asked = stopFrom = 0;
        ASSERT_TRUE(JpegliCodec::tryEncode(picture, progressive, ChromaSubsampling::half, 0.9));
        // The first run measures how often an unhindered encode asks. With 360 rows it must ask
        // more than 361 times, which shows that questions also come after the rows have been read.
        const int all = asked;
        ASSERT_GT(all, picture.height + 1) << "nothing asked while the file was written";
        // The stops fall near the start, about halfway through the rows, and at the last question
        // but one, when the file is being written out.
        for (const int k : {2, picture.height / 2, all - 1}) {
            asked = 0;
            stopFrom = k;
            EXPECT_THROW(JpegliCodec::tryEncode(picture, progressive, ChromaSubsampling::half, 0.9), SpareCores::Stopped)
                << progressive << " " << k;
            // At most one more question may follow the one that was answered with a stop.
            EXPECT_LE(asked, k + 1) << "the encode went on past its stop";
        }
    }
}

TEST(JpegliCodecEncode, NothingForAPictureWithoutPixels)
{
    EXPECT_EQ(JpegliCodec::encode(Picture{}, false, ChromaSubsampling::full, 0.6), std::nullopt);
}

TEST(JpegliCodecSplice, HeaderLengthOfWellAndBadlyFormedFiles)
{
    const QByteArray app0 = segment(0xE0, "JFIF");
    const QByteArray app15 = segment(0xEF, "x");
    const QByteArray dqt = segment(0xDB, QByteArray(65, '\1'));
    // The header is the start marker plus the unbroken run of application segments after it. With
    // app0 of 8 bytes and app15 of 5 the second case gives 15; in the third the comment segment
    // ends the run, so app15 behind it is not counted and the result is 10. Arrays holding zero
    // bytes are given their length, since a plain C string would end at the first zero.
    const struct { QByteArray bytes; std::optional<qsizetype> length; } cases[] = {
        {soi + dqt, 2},
        {soi + app0 + app15 + dqt, 2 + app0.size() + app15.size()},
        {soi + app0 + segment(0xFE, "comment") + app15 + dqt, 2 + app0.size()},
        {soi, std::nullopt},                                    // 4 bytes or fewer
        {QByteArray("\xFF\xD9\xFF\xDB\0\4ab", 8), std::nullopt}, // no start marker
        {soi + app0, std::nullopt},                             // header runs to the end
        {soi + QByteArray("\0\xDB\0\4ab", 6), std::nullopt},     // no marker where one must be
        {soi + QByteArray("\xFF\xE1\0\1", 4) + dqt, std::nullopt}, // length below 2
        {soi + QByteArray("\xFF\xE1\xFF\xF0", 4) + dqt, std::nullopt}, // length past the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(JpegliCodec::headerLength(c.bytes), c.length) << c.bytes.toHex().toStdString();
}

TEST(JpegliCodecSplice, CarriesThePlatformHeaderOntoJpeglisBody)
{
    const Picture p = photo(96, 64);
    PictureFixtures::Metadata metadata;
    metadata.make = QStringLiteral("Maker");
    metadata.copyright = QStringLiteral("Someone");
    // Made once: each profile made carries the second it was made in.
    const QByteArray profile = PictureFixtures::displayP3Profile();
    const QByteArray platform = PictureFixtures::withMetadata(platformJPEG(p, 90, profile), metadata);
    const std::optional<QByteArray> body = JpegliCodec::encode(p, false, ChromaSubsampling::half, 0.6);
    ASSERT_TRUE(body);
    const std::optional<QByteArray> spliced = JpegliCodec::splice(platform, *body);
    ASSERT_TRUE(spliced);

    // The splice is the platform file up to here followed by jpegli's file from bodyStart. Each
    // header length includes the start marker, so the result holds that marker once, from the
    // platform file.
    const qsizetype head = *JpegliCodec::headerLength(platform);
    const qsizetype bodyStart = *JpegliCodec::headerLength(*body);
    EXPECT_EQ(spliced->left(head), platform.left(head));
    EXPECT_EQ(spliced->mid(head), body->mid(bodyStart));
    EXPECT_TRUE(spliced->left(head).contains("Exif")) << "the EXIF segment travels";
    EXPECT_TRUE(spliced->left(head).contains("ICC_PROFILE")) << "the ICC segment travels";

    const std::optional<ImageSource> source = ImageSource::fromData(*spliced);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->iccProfile(), profile);
    EXPECT_TRUE(source->decode().has_value());

    // Either file without a readable header makes the splice give nothing; three bytes are too few
    // to hold one.
    EXPECT_EQ(JpegliCodec::splice(QByteArray("not a jpeg"), *body), std::nullopt);
    EXPECT_EQ(JpegliCodec::splice(platform, QByteArray("\xFF\xD8\xFF", 3)), std::nullopt);
}

TEST(JpegliCodecLookCheck, PatchesCoverCornersEdgesAndCentreOnce)
{
    // Patches measure at most 320 px and start at 0, at half the spare length and at all of it:
    // for 1000 px the spare is 680, giving 0, 340 and 680. A side of 320 px or less has one
    // position, so a height of 200 gives a single row of patches.
    EXPECT_EQ(JpegliCodec::patches(1000, 200),
              (QList<QRect>{QRect(0, 0, 320, 200), QRect(340, 0, 320, 200), QRect(680, 0, 320, 200)}));
    EXPECT_EQ(JpegliCodec::patches(1000, 1001).size(), 9);
    // The list runs row by row, so index 4 is the centre. The spare height of 681 is halved to 340
    // by integer division, while the last row starts at the full 681.
    EXPECT_EQ(JpegliCodec::patches(1000, 1001)[4], QRect(340, 340, 320, 320));
    EXPECT_EQ(JpegliCodec::patches(1000, 1001)[8], QRect(680, 681, 320, 320));
    // One spare row: the first two rows of patches coincide, the third starts 1 px lower.
    EXPECT_EQ(JpegliCodec::patches(320, 321), (QList<QRect>{QRect(0, 0, 320, 320), QRect(0, 1, 320, 320)}));
    EXPECT_EQ(JpegliCodec::patches(16, 16), QList<QRect>{QRect(0, 0, 16, 16)});
    // Below 16 px on either side there are no patches at all, however long the other side is.
    EXPECT_TRUE(JpegliCodec::patches(15, 500).isEmpty());
    EXPECT_TRUE(JpegliCodec::patches(500, 15).isEmpty());
}

TEST(JpegliCodecLookCheck, ComparesAgainstThePictureAndNeedsItsSize)
{
    const Picture p = photo(400, 300);
    const QByteArray good = platformJPEG(p, 92);
    const QByteArray poor = platformJPEG(p, 8);
    // The first file is the candidate, the second the one it must match, and both are scored
    // against the picture. A better candidate passes too; only a worse one is refused.
    EXPECT_TRUE(JpegliCodec::looksTheSame(good, good, p));
    EXPECT_TRUE(JpegliCodec::looksTheSame(good, poor, p));
    EXPECT_FALSE(JpegliCodec::looksTheSame(poor, good, p));
    EXPECT_FALSE(JpegliCodec::looksTheSame(platformJPEG(photo(400, 299), 92), good, p)) << "another size";
    EXPECT_FALSE(JpegliCodec::looksTheSame(QByteArray("junk"), good, p));
    EXPECT_FALSE(JpegliCodec::looksTheSame(good, QByteArray("junk"), p));
    // A picture 15 px wide has no patches, so even the same file is not taken.
    const Picture narrow = photo(15, 200);
    const QByteArray narrowFile = platformJPEG(narrow, 92);
    EXPECT_FALSE(JpegliCodec::looksTheSame(narrowFile, narrowFile, narrow));
}

// A tall picture's patches lie in three bands of rows, decoded apart: a flaw in the last band alone
// is seen, and a sound file still passes.
TEST(JpegliCodecLookCheck, EveryBandOfATallPictureCounts)
{
    const Picture p = photo(400, 1100);
    const QByteArray good = platformJPEG(p, 92);
    Picture flawed = p;
    // With 1100 rows the patches start at 0, 390 and 780, so this greys out exactly the rows of
    // the last band. Alpha, the fourth byte, is left as it was.
    for (int y = 1100 - 320; y < 1100; ++y)
        for (int x = 0; x < 4 * 400; ++x)
            if (x % 4 != 3)
                flawed.row(y)[x] = 128;
    EXPECT_TRUE(JpegliCodec::looksTheSame(good, good, p));
    EXPECT_FALSE(JpegliCodec::looksTheSame(platformJPEG(flawed, 92), good, p));
    // With the roles swapped the flaw is in the file to be matched, so the sound candidate passes.
    EXPECT_TRUE(JpegliCodec::looksTheSame(good, platformJPEG(flawed, 92), p));
}

TEST(JpegliCodecReencode, APhotoComesOutSmallerAndLooksAsGood)
{
    const Picture p = photo(640, 480);
    const QByteArray platform = platformJPEG(p, 60);
    const std::optional<QByteArray> kept = JpegliCodec::reencode(p, true, ChromaSubsampling::half, platform, 0.6);
    ASSERT_TRUE(kept);
    EXPECT_LT(kept->size(), platform.size());
    // The kept file carries the platform file's header unchanged, so its metadata survives the
    // change of encoder.
    EXPECT_EQ(kept->left(*JpegliCodec::headerLength(platform)), platform.left(*JpegliCodec::headerLength(platform)));
    EXPECT_TRUE(JpegliCodec::looksTheSame(*kept, platform, p));
}

TEST(JpegliCodecReencode, APlatformFileThatIsAlreadySmallerIsKept)
{
    const Picture p = photo(640, 480);
    // A platform file of quality 10 is already smaller than jpegli's at 0.95, so nothing comes
    // back. The junk below gives nothing because it has no header to carry over.
    EXPECT_EQ(JpegliCodec::reencode(p, true, ChromaSubsampling::full, platformJPEG(p, 10), 0.95), std::nullopt);
    EXPECT_EQ(JpegliCodec::reencode(p, true, ChromaSubsampling::full, QByteArray("junk"), 0.6), std::nullopt);
}

// The whole road (JpegRoad): the same files whichever encoder finishes first, side by side on
// spare cores or one after the other on one thread; a failure or a stop on either side ends only
// that road.

namespace {

// Which encoder is made to end first. The platform side waits for jpegli's, or jpegli's (at the
// point right after its encode) for the platform's, each wait bounded.
enum class Order { oneThread, platformFirst, jpegliFirst };

std::atomic<Order> order{Order::oneThread};
std::atomic<bool> platformDone{false};
std::atomic<bool> jpegliDone{false};
std::atomic<bool> failJpegli{false};
std::atomic<bool> stopAsked{false};
std::atomic<bool> stopAfterJpegli{false};

// Returns quietly when 20 seconds are up, so a side that never reports cannot hang the test; the
// order is then no longer forced.
void waitFor(const std::atomic<bool>& flag)
{
    const QDeadlineTimer deadline(20000);
    while (!flag.load() && !deadline.hasExpired())
        QThread::yieldCurrentThread();
}

// The platform encoder's row at which it throws, or at which the picture is stopped (-1: none),
// and whether every picture allocation fails (the look check's decodes and patches).
std::atomic<int> failPlatformAtRow{-1};
std::atomic<int> stopAtPlatformRow{-1};
std::atomic<int> platformRows{0};
std::atomic<bool> failAllocations{false};

// Called at the fault points, on whichever thread reaches them. It can throw there, ask for a
// stop, or hold jpegli's side back until the platform's has ended.
void atJpegliWrite(const char* site)
{
    if (std::strcmp(site, "jpeg.write") == 0) {
        // Counts from 0, so the -1 in the two row settings never matches. The match is exact, so a
        // test must set platformRows back to 0 before it aims at a row.
        const int row = platformRows++;
        if (row == stopAtPlatformRow.load())
            stopAsked = true;
        if (row == failPlatformAtRow.load())
            throw std::bad_alloc();
        return;
    }
    if (std::strcmp(site, "picture.allocate") == 0 && failAllocations.load())
        throw std::bad_alloc();
    if (std::strcmp(site, "jpegli.write") != 0)
        return;
    if (order.load() == Order::platformFirst)
        waitFor(platformDone);
    // Set before the throw below, so a platform side waiting for jpegli goes on at once even when
    // jpegli fails.
    jpegliDone = true;
    if (stopAfterJpegli.load())
        stopAsked = true;
    if (failJpegli.load())
        throw std::bad_alloc();
}

// Takes its picture by value, so the caller's copy keeps its colours.
Picture grey(Picture picture)
{
    for (int y = 0; y < picture.height; ++y)
        for (uchar* p = picture.row(y); p < picture.row(y) + picture.bytesPerLine(); p += 4)
            p[1] = p[2] = p[0];
    return picture;
}

struct RoadCase
{
    const char* name;
    Picture picture;
    ChromaSubsampling chroma;
    bool progressive;
    int platformQuality; // libjpeg's scale
    double jpegliQuality;
    bool kept; // whether jpegli's file replaces the platform file (smaller, and looks as good)
};

class JpegRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These are globals, so a setting left behind by one test would carry into the next. The
        // handler goes in last, once they all have their resting values.
        order = Order::oneThread;
        platformDone = jpegliDone = failJpegli = stopAsked = stopAfterJpegli = failAllocations = false;
        failPlatformAtRow = stopAtPlatformRow = -1;
        platformRows = 0;
        FaultPoints::setHandler(atJpegliWrite);
    }
    void TearDown() override { FaultPoints::setHandler(nullptr); }

    // Runs the road once in the given order. It resets only the two done flags; failures, stops
    // and the row count stay as the test set them. A platform function, if given, takes the
    // encoder's place and writes nothing to the feed.
    static JpegRoad::Files road(const RoadCase& c, Order how, const std::function<QByteArray()>& platform = {})
    {
        order = how;
        // Left set from an earlier run, these would let the waits return at once and the order
        // would not be forced.
        platformDone = jpegliDone = false;
        JpegEncoder::Options options;
        options.fixedLibjpegQuality = c.platformQuality;
        options.progressive = c.progressive;
        options.chroma = c.chroma;
        const auto platformEncode = [&](ByteFeed* feed, bool, JpegCoefficients* coefficients) {
            if (how == Order::jpegliFirst)
                waitFor(jpegliDone);
            // Its destructor reports the platform side as done on each way out, a throw included;
            // otherwise jpegli's side would wait out its 20 seconds. It runs after the returned
            // file has been made.
            struct Done
            {
                ~Done() { platformDone = true; } // thrown or not
            } done;
            // The coefficients belong to this call alone, so they go into a copy and not into the
            // shared options.
            JpegEncoder::Options asked = options;
            asked.coefficients = coefficients;
            return platform ? platform() : JpegEncoder::encode(c.picture, asked, {}, feed);
        };
        const std::function<bool()> stopped = [] { return stopAsked.load(); };
        const SpareCores::StopWhen stop(stopped);
        // Without a PictureWork in scope the road stays on this thread; the one below must live
        // until the encode has returned.
        if (how == Order::oneThread)
            return JpegRoad::encode(c.picture, platformEncode, c.progressive, c.chroma, c.jpegliQuality);
        const SpareCores::PictureWork working;
        return JpegRoad::encode(c.picture, platformEncode, c.progressive, c.chroma, c.jpegliQuality);
    }

    // Asks inside a PictureWork, as the split runs do. Tests skip the forced orders when this is
    // false, because one thread cannot wait for a side that has yet to run.
    static bool splits()
    {
        const SpareCores::PictureWork working;
        return SpareCores::spare() >= 1;
    }

    // Covers each chroma choice, both scan modes, and the reasons to keep the platform file:
    // jpegli's is larger, looks worse, or cannot be checked. The picture 15 px wide has no patches
    // to compare, so its platform file stands whatever the sizes are.
    static QList<RoadCase> cases()
    {
        using SyntheticPhoto::photo;
        const Picture flat = SyntheticPhoto::flat(300, 200, {0xff204080, 0xffe0c020, 0xff10a050});
        return {
            {"photo 4:2:0", photo(640, 480), ChromaSubsampling::half, true, 75, 0.7, true},
            {"photo 4:4:4 sequential", photo(500, 410, 2), ChromaSubsampling::full, false, 80, 0.7, false},
            {"photo 4:2:2", photo(333, 517, 3), ChromaSubsampling::horizontal, true, 75, 0.7, true},
            {"grey photo", grey(photo(480, 360, 4)), ChromaSubsampling::half, true, 83, 0.7, false},
            {"wide, one row of patches", photo(1000, 200, 5), ChromaSubsampling::half, true, 75, 0.7, true},
            {"tall, three bands", photo(300, 1100, 6), ChromaSubsampling::half, true, 75, 0.7, true},
            {"flat graphic", flat, ChromaSubsampling::full, true, 80, 0.7, true},
            {"jpegli's file is not smaller", photo(640, 480, 7), ChromaSubsampling::half, true, 10, 0.95, false},
            {"jpegli's file looks worse", photo(640, 480, 8), ChromaSubsampling::half, true, 98, 0.3, false},
            {"too narrow for a patch", photo(15, 300, 9), ChromaSubsampling::half, true, 60, 0.6, false},
        };
    }
};

TEST_F(JpegRoadTest, SideBySideInEitherOrderItMakesTheFilesOfOneThread)
{
    if (!splits())
        GTEST_SKIP() << "one core: nothing runs side by side";
    for (const RoadCase& c : cases()) {
        // The single-thread run is the reference. Its decision is checked against the table first,
        // so that two runs which agree on a wrong answer do not pass.
        const JpegRoad::Files serial = road(c, Order::oneThread);
        ASSERT_FALSE(serial.platform.isEmpty()) << c.name;
        EXPECT_EQ(serial.kept.has_value(), c.kept) << c.name;
        if (serial.kept) {
            EXPECT_LT(serial.kept->size(), serial.platform.size()) << c.name;
        }
        for (const Order how : {Order::platformFirst, Order::jpegliFirst}) {
            const JpegRoad::Files split = road(c, how);
            EXPECT_EQ(split.platform, serial.platform) << c.name << " order " << int(how);
            EXPECT_EQ(split.kept, serial.kept) << c.name << " order " << int(how);
        }
    }
}

TEST_F(JpegRoadTest, TheLookChecksScoresDoNotDependOnTheThreads)
{
    if (!splits())
        GTEST_SKIP() << "one core: nothing runs side by side";
    const RoadCase c = cases().front();
    const QByteArray file = road(c, Order::oneThread).platform;
    // Made and used before the PictureWork below exists, so these scores come from one thread.
    const JpegliCodec::LookCheck alone(c.picture);
    const std::optional<JpegliCodec::LookCheck::Scores> serial = alone.scores(file);
    ASSERT_TRUE(serial);
    // At 640 x 480 the patches start at 0, 160 and 320 across and at 0, 80 and 160 down, nine in
    // all.
    ASSERT_EQ(serial->size(), 9);
    const SpareCores::PictureWork working;
    const JpegliCodec::LookCheck split(c.picture);
    EXPECT_EQ(split.scores(file), serial);
    // Read from the file's feed (as beside its encoder): the same scores.
    ByteFeed feed;
    feed.append(file.constData(), file.size());
    // The feed is finished before it is read, so this covers reading from a feed but not waiting
    // for more bytes.
    feed.finish();
    EXPECT_EQ(JpegliCodec::LookCheck(c.picture).scores(feed), serial);
}

TEST_F(JpegRoadTest, AFailureOnEitherSideEndsOnlyItsOwnPart)
{
    const RoadCase c = cases().front();
    for (const Order how : {Order::oneThread, Order::platformFirst, Order::jpegliFirst}) {
        if (how != Order::oneThread && !splits())
            continue;
        // The platform encoder throws: the road throws it, once jpegli's side has ended.
        EXPECT_THROW(road(c, how, []() -> QByteArray { throw std::bad_alloc(); }), std::bad_alloc) << int(how);
        // The platform encoder fails: there is no file at all, whatever jpegli made.
        const JpegRoad::Files none = road(c, how, [] { return QByteArray(); });
        // Empty bytes mean the platform encoder failed without throwing. jpegli's file cannot
        // stand in for it, since it would have no platform header to carry.
        EXPECT_TRUE(none.platform.isEmpty()) << int(how);
        EXPECT_FALSE(none.kept) << int(how);
        // jpegli fails: the platform file stands.
        failJpegli = true;
        const JpegRoad::Files platformOnly = road(c, how);
        failJpegli = false;
        EXPECT_FALSE(platformOnly.platform.isEmpty()) << int(how);
        EXPECT_FALSE(platformOnly.kept) << int(how);
        // The platform encoder throws mid-way while its file is read for the look check as it is
        // written: the reading ends too, and the road throws.
        platformRows = 0;
        // Row 240 of 480. The earlier runs have already counted past it, hence the reset to 0 just
        // before.
        failPlatformAtRow = c.picture.height / 2;
        EXPECT_THROW(road(c, how), std::bad_alloc) << int(how);
        failPlatformAtRow = -1;
        // The look check's decodes fail: the platform file stands, the same as ever.
        const QByteArray platform = road(c, Order::oneThread).platform;
        failAllocations = true;
        const JpegRoad::Files unchecked = road(c, how);
        failAllocations = false;
        // The failing allocations may cost the look check its pictures but must not change the
        // platform file, which is compared with one made while allocations still worked.
        EXPECT_EQ(unchecked.platform, platform) << int(how);
        EXPECT_FALSE(unchecked.kept) << int(how);
    }
}

TEST_F(JpegRoadTest, AStopWhileTheEncodersWorkStopsTheRoad)
{
    const RoadCase c = cases().front();
    for (const Order how : {Order::oneThread, Order::platformFirst, Order::jpegliFirst}) {
        if (how != Order::oneThread && !splits())
            continue;
        // The previous round leaves this set, and the road would then stop before reaching the
        // point under test.
        stopAsked = false;
        stopAfterJpegli = true;
        // The handler only raises the flag here and throws nothing, so Stopped has to come from
        // the road's own question to stopWhen.
        EXPECT_THROW(road(c, how), SpareCores::Stopped) << int(how);
        // Stopped while the platform file is written and already read for the look check.
        stopAsked = stopAfterJpegli = false;
        platformRows = 0;
        // Both flags were cleared above, so only reaching row 240 of the platform file can raise
        // the stop this time.
        stopAtPlatformRow = c.picture.height / 2;
        EXPECT_THROW(road(c, how), SpareCores::Stopped) << int(how);
        stopAtPlatformRow = -1;
    }
}

} // namespace
