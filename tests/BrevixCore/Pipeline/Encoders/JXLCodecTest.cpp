/*
 * Covers both ways to a JPEG XL file: encoding pixels, and repacking a JPEG so that the original
 * file can be rebuilt from it. Encodes are decoded again and compared, exactly at quality 1 and
 * within a tolerance below it; repacks are also turned back into their JPEG through libjxl itself.
 * The encoder keeps a count of running encodes and a last error text that all threads share, so
 * some tests check that these stay right after failures and under load. The last test fixes which
 * settings and sources allow a repack.
 */
#include "BrevixCore/Pipeline/Encoders/JXLCodec.h"
#include "BrevixCore/Pipeline/Encoders/MetadataCarryOver.h"
#include "EncoderTestPictures.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "bridges/jxl_bridge.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <jxl/decode.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace EncoderTestPictures;

namespace {

const QByteArray kCodestreamSignature("\xFF\x0A", 2);
// The length must be given: the signature starts with zero bytes, and without it the array would
// end up empty.
const QByteArray kContainerSignature("\0\0\0\x0CJXL \r\n\x87\n", 12);

// A JPEG with texture in it (a flat one is too small for a repack to save anything).
QByteArray photoJpeg(int width = 192, int height = 128)
{
    return PictureFixtures::jpeg(ramps(width, height).toQImage(), 90);
}

// The JPEG that a repacked file rebuilds, through libjxl's decoder; empty when it holds none.
QByteArray rebuiltJpeg(const QByteArray& jxl)
{
    JxlDecoder* decoder = JxlDecoderCreate(nullptr);
    // A repack is smaller than its JPEG, so the buffer gets four times the input, and at least 1
    // MiB for small files. If that were still too little, the decoder would ask for more room and
    // the default branch would give an empty result.
    QByteArray out(std::max<qsizetype>(1 << 20, 4 * jxl.size()), '\0');
    QByteArray result;
    // Without a JPEG inside, the first event does not come and the decoder asks for a pixel buffer
    // instead; that lands in the default branch and leaves the result empty.
    JxlDecoderSubscribeEvents(decoder, JXL_DEC_JPEG_RECONSTRUCTION | JXL_DEC_FULL_IMAGE);
    JxlDecoderSetInput(decoder, reinterpret_cast<const uint8_t*>(jxl.constData()), size_t(jxl.size()));
    // Tells the decoder that no more bytes follow, so a cut-off file ends in an error and not in a
    // wait for input.
    JxlDecoderCloseInput(decoder);
    for (bool going = true; going;) {
        switch (JxlDecoderProcessInput(decoder)) {
        case JXL_DEC_JPEG_RECONSTRUCTION:
            JxlDecoderSetJPEGBuffer(decoder, reinterpret_cast<uint8_t*>(out.data()), size_t(out.size()));
            break;
        case JXL_DEC_FULL_IMAGE:
            break;
        case JXL_DEC_SUCCESS:
            // Releasing the buffer returns the number of bytes left unused, so the rest of the
            // buffer is the JPEG. It has to happen before the decoder is destroyed.
            result = out.left(out.size() - qsizetype(JxlDecoderReleaseJPEGBuffer(decoder)));
            going = false;
            break;
        default:
            going = false;
        }
    }
    JxlDecoderDestroy(decoder);
    return result;
}

std::optional<QByteArray> encodeLossy(const Picture& picture, const std::optional<QByteArray>& exif = std::nullopt)
{
    return JXLCodec::encodeAtQuality(picture, 3, exif, 0, true, 0.8);
}

}

TEST(JXLCodec, DistanceEffortAndThreadTables)
{
    // Distance runs against quality: 0 means no loss, and it grows as quality falls. The setting
    // becomes a whole percentage before libjxl's own table is asked.
    EXPECT_EQ(JXLCodec::distance(1.0), 0.0f);
    EXPECT_EQ(JXLCodec::distance(0.6), jxl_bridge_distance_from_quality(60));
    EXPECT_EQ(JXLCodec::distance(0.125), jxl_bridge_distance_from_quality(13)); // 12.5 rounds away from zero
    EXPECT_EQ(JXLCodec::distance(0.0), jxl_bridge_distance_from_quality(0));
    EXPECT_GT(JXLCodec::distance(0.5), JXLCodec::distance(0.9));

    EXPECT_EQ(JXLCodec::effortLevel(EncoderEffort::fast), 3);
    EXPECT_EQ(JXLCodec::effortLevel(EncoderEffort::balanced), 7);
    EXPECT_EQ(JXLCodec::effortLevel(EncoderEffort::thorough), 9);

    struct Case {
        int processors;
        qint64 running;
        int threads;
    };
    // Processors are divided among the running encodes and rounded down, with at least one thread
    // each: 8 / 3 gives 2 and 8 / 9 gives 0, raised to 1. A count of 0 running is treated as 1,
    // and 0 processors still gives one thread.
    for (const Case c : { Case { 8, 4, 2 }, Case { 8, 9, 1 }, Case { 8, 3, 2 }, Case { 8, 1, 8 }, Case { 8, 0, 8 },
             Case { 1, 3, 1 }, Case { 0, 1, 1 } })
        EXPECT_EQ(JXLCodec::automaticThreads(c.processors, c.running), c.threads) << c.processors << " / " << c.running;
}

TEST(JXLCodec, QualityOneIsPixelExactForEightBitRGB)
{
    // The second size has odd sides and is smaller than one 8 x 8 block in height, so edges that
    // fill no whole block must be exact too.
    for (const Picture& picture : { ramps(64, 48), ramps(31, 7) }) {
        const auto jxl = JXLCodec::encodeAtQuality(picture, 7, std::nullopt, 0, true, 1.0);
        ASSERT_TRUE(jxl) << JXLCodec::lastError().toStdString();
        const auto back = decode(*jxl);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width, picture.width);
        ASSERT_EQ(back->height, picture.height);
        EXPECT_EQ(back->pixels, picture.pixels);
    }
}

TEST(JXLCodec, LossyEncodesDecodeBackWithTheirAlpha)
{
    struct Case {
        const char* name;
        Picture picture;
        bool alpha;
    };
    // The same picture as the straight alpha case in its other storage form. Both must decode to
    // the same look, so an encoder that mixed up the two forms would darken or brighten the
    // half-clear pixels.
    Picture premultiplied = ramps(48, 32, true).premultipliedCopy();
    const Case cases[] = {
        { "opaque", ramps(64, 48), false },
        { "straight alpha", ramps(48, 32, true), true },
        { "premultiplied alpha", premultiplied, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto jxl = encodeLossy(c.picture);
        ASSERT_TRUE(jxl);
        const auto header = JXLCodec::probe(*jxl);
        ASSERT_TRUE(header);
        // The extra parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        EXPECT_EQ(*header, (JXLCodec::Probe { quint64(c.picture.width), quint64(c.picture.height), c.alpha }));
        const auto back = decode(*jxl);
        ASSERT_TRUE(back);
        // Compared premultiplied: the colour of a nearly clear pixel carries almost no weight.
        const Difference d = difference(c.picture.premultipliedCopy(), back->premultipliedCopy(), true);
        EXPECT_LT(d.mean, 3.0);
    }
}

TEST(JXLCodec, ProfileTravelsOnlyWhenNotSRGB)
{
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    for (const bool wide : { false, true }) {
        SCOPED_TRACE(wide ? "Display P3" : "sRGB");
        Picture picture = ramps(32, 24);
        if (wide)
            picture.iccProfile = p3;
        // One quality is lossy and one lossless; the profile has to be handled alike in both.
        for (const double quality : { 0.8, 1.0 }) {
            const auto jxl = JXLCodec::encodeAtQuality(picture, 3, std::nullopt, 1, false, quality);
            ASSERT_TRUE(jxl);
            const auto source = ImageSource::fromData(*jxl);
            ASSERT_TRUE(source);
            EXPECT_EQ(ColourProfiles::isSRGB(source->iccProfile()), !wide) << quality;
        }
    }
}

TEST(JXLCodec, ExifMakesAContainerWithAnExifBox)
{
    const auto bare = encodeLossy(ramps(16, 16));
    ASSERT_TRUE(bare);
    // With no metadata the output is the bare codestream, which has no boxes at all; metadata
    // needs the container form.
    EXPECT_TRUE(bare->startsWith(kCodestreamSignature));
    EXPECT_FALSE(bare->contains("Exif"));

    const auto exif = MetadataCarryOver::exifPayloadFrom(
        { { QString(ImageProperty::tiffDictionary), QVariantMap { { QString(ImageProperty::tiffMake), QStringLiteral("Okapi") } } } });
    ASSERT_TRUE(exif);
    const auto boxed = encodeLossy(ramps(16, 16), exif);
    ASSERT_TRUE(boxed);
    EXPECT_TRUE(boxed->startsWith(kContainerSignature));
    // An Exif box holds a four-byte offset, here zero, before the payload. The explicit length 8
    // keeps those zero bytes in the search text.
    EXPECT_TRUE(boxed->contains(QByteArray("Exif\0\0\0\0", 8) + exif->left(4)));
    const auto source = ImageSource::fromData(*boxed);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->properties()->value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::tiffMake),
        QStringLiteral("Okapi"));
}

// The place in the running count must be given back on the failure path as well, or later encodes
// would be given fewer threads for good.
TEST(JXLCodec, AFailedEncodeLeavesItsTextAndReleasesItsPlace)
{
    EXPECT_FALSE(JXLCodec::encodeAtQuality(Picture {}, 7, std::nullopt, 0, true, 0.6));
    EXPECT_EQ(JXLCodec::lastError(), QStringLiteral("no image was given to encode"));
    EXPECT_EQ(JXLCodec::runningEncodes(), 0);
}

TEST(JXLCodec, ConcurrentEncodesShareTheCountAndKeepWholeErrorTexts)
{
    // Failing and succeeding encodes at once: the count must come back to 0 and the last error must be
    // one whole text, never a mix (this is also the case the sanitiser builds watch for races).
    const Picture picture = ramps(48, 32);
    std::vector<std::thread> threads;
    std::atomic<int> succeeded = 0;
    // Even threads fail on a null picture and odd ones succeed, so both outcomes overlap. Each
    // also reads the error text while others may be writing it.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            for (int round = 0; round < 3; ++round) {
                if (i % 2 == 0)
                    JXLCodec::encodeAtQuality(Picture {}, 3, std::nullopt, 0, true, 0.6);
                else if (JXLCodec::encodeAtQuality(picture, 3, std::nullopt, 0, true, 0.6))
                    ++succeeded;
                (void)JXLCodec::lastError();
            }
        });
    for (std::thread& t : threads)
        t.join();
    // Four odd threads with three rounds each make 12. The error text below must still be there
    // although a success may have finished last, so a successful encode must not clear it.
    EXPECT_EQ(succeeded, 12);
    EXPECT_EQ(JXLCodec::runningEncodes(), 0);
    EXPECT_EQ(JXLCodec::lastError(), QStringLiteral("no image was given to encode"));
}

TEST(JXLCodec, RepackedJpegDecodesToTheJpegsPixels)
{
    const QByteArray jpeg = photoJpeg(96, 64);
    // A repack carries over the JPEG's own coefficients and codes them more tightly, which is why
    // it loses nothing and still comes out smaller.
    const auto repacked = JXLCodec::repack(jpeg, EncoderEffort::fast, 1);
    ASSERT_TRUE(repacked);
    EXPECT_LT(repacked->size(), jpeg.size());
    const auto fromJpeg = decode(jpeg);
    const auto fromJxl = decode(*repacked);
    ASSERT_TRUE(fromJpeg);
    ASSERT_TRUE(fromJxl);
    ASSERT_EQ(fromJxl->width, 96);
    ASSERT_EQ(fromJxl->height, 64);
    // The file itself comes back byte for byte, so any JPEG decoder shows the same pixels; decoded
    // directly, libjxl's finer arithmetic may differ from libjpeg-turbo's by a few levels.
    EXPECT_EQ(rebuiltJpeg(*repacked), jpeg);
    const Difference d = difference(*fromJpeg, *fromJxl);
    EXPECT_LT(d.mean, 1.0);
    EXPECT_LE(d.largest, 4);

    // Neither input is a JPEG, so there is nothing to rebuild later and both must be refused.
    EXPECT_FALSE(JXLCodec::repack(QByteArray(), EncoderEffort::fast, 1));
    EXPECT_FALSE(JXLCodec::repack(PictureFixtures::png(PictureFixtures::quadrants(8, 8)), EncoderEffort::fast, 1));
}

TEST(JXLCodec, ProbeReadsOnlyJpegXl)
{
    EXPECT_FALSE(JXLCodec::probe(QByteArray()));
    EXPECT_FALSE(JXLCodec::probe(PictureFixtures::jpeg(PictureFixtures::quadrants(8, 8))));
    // A signature alone is not enough, as the size and alpha stand in the header after it.
    EXPECT_FALSE(JXLCodec::probe(QByteArray("\xFF\x0A", 2)));
}

// A repack keeps the JPEG exactly as it is, so a setting that asks for a change to pixels, size or
// metadata has to rule it out. repackApplies gives the decision and repackAsJPEGXL must follow it,
// so each case is put to both.
TEST(JXLCodec, RepackRoadOnlyWhenNothingAboutThePictureChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString jpegPath = PictureFixtures::write(dir.filePath("photo.jpg"),
        photoJpeg(96, 64));
    PictureFixtures::Metadata turned;
    // Orientation 6 means the picture is shown turned by a quarter, while 1 means as stored. Only
    // the second leaves nothing to do to the pixels.
    turned.orientation = 6;
    const QString turnedPath = PictureFixtures::write(dir.filePath("turned.jpg"),
        PictureFixtures::withMetadata(photoJpeg(96, 64), turned));
    PictureFixtures::Metadata upright;
    upright.orientation = 1;
    const QString uprightPath = PictureFixtures::write(dir.filePath("upright.jpg"),
        PictureFixtures::withMetadata(photoJpeg(96, 64), upright));
    const QString pngPath = PictureFixtures::write(dir.filePath("photo.png"),
        PictureFixtures::png(PictureFixtures::quadrants(96, 64)));

    // The starting point that allows a repack: JPEG XL, full quality and all metadata kept. The
    // cases below change at most one setting, so a refusal can be traced to it.
    CompressionSettings lossless;
    lossless.format = OutputFormat::jxl;
    lossless.quality = 1.0;
    lossless.metadata = MetadataPolicy { true, true, true };

    Watermark blank;
    // Spaces and a line break alone draw nothing, so this mark must not stand in the way of a
    // repack.
    blank.text = QStringLiteral("  \n ");
    Watermark drawn;
    drawn.text = QStringLiteral("© Ada");
    ASSERT_TRUE(blank.isBlank());
    ASSERT_FALSE(drawn.isBlank());

    struct Case {
        const char* name;
        std::function<void(CompressionSettings&)> change;
        QString path;
        bool repacks;
    };
    // The setting counts, not its effect: a limit of 2000 would leave a 96-pixel picture alone,
    // yet it rules the repack out. So does 0.99, however close to full quality.
    const Case cases[] = {
        { "lossless JPEG XL of a JPEG", [](CompressionSettings&) {}, jpegPath, true },
        { "orientation 1 written out", [](CompressionSettings&) {}, uprightPath, true },
        { "a blank watermark", [&](CompressionSettings& s) { s.watermark = blank; }, jpegPath, true },
        { "orientation 6", [](CompressionSettings&) {}, turnedPath, false },
        { "a PNG source", [](CompressionSettings&) {}, pngPath, false },
        { "another format", [](CompressionSettings& s) { s.format = OutputFormat::webp; }, jpegPath, false },
        { "quality below 1", [](CompressionSettings& s) { s.quality = 0.99; }, jpegPath, false },
        { "location dropped", [](CompressionSettings& s) { s.metadata.location = false; }, jpegPath, false },
        { "camera dropped", [](CompressionSettings& s) { s.metadata.camera = false; }, jpegPath, false },
        { "copyright dropped", [](CompressionSettings& s) { s.metadata.copyright = false; }, jpegPath, false },
        { "a long-edge limit", [](CompressionSettings& s) { s.maxLongEdge = 2000; }, jpegPath, false },
        { "an exact size", [](CompressionSettings& s) { s.keepAspectRatio = false; }, jpegPath, false },
        { "a target size", [](CompressionSettings& s) { s.targetBytes = 100000; }, jpegPath, false },
        { "a watermark to draw", [&](CompressionSettings& s) { s.watermark = drawn; }, jpegPath, false },
        { "converted to sRGB", [](CompressionSettings& s) { s.colour = ColourHandling::convertToSRGB; }, jpegPath, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one change does not carry over into the next.
        CompressionSettings settings = lossless;
        c.change(settings);
        const auto source = ImageSource::open(c.path);
        ASSERT_TRUE(source);
        EXPECT_EQ(JXLCodec::repackApplies(settings, *source), c.repacks);
        const auto result = JXLCodec::repackAsJPEGXL(c.path, *source, settings);
        // An empty result is the normal answer when a repack does not apply, so for those cases
        // nothing further is checked.
        ASSERT_EQ(result.has_value(), c.repacks);
        if (result) {
            EXPECT_EQ(result->pixelWidth, 96);
            EXPECT_EQ(result->pixelHeight, 64);
            EXPECT_TRUE(JXLCodec::probe(result->data));
        }
    }
}
