/*
 * Sends small made-up pictures through the codec and judges the files that come out, mostly by
 * decoding them again. A picture is built in memory, turned into the bytes of a file and encoded
 * through run(), or by a direct call to Codec where a path or the target-size search matters. The
 * result is then read back with ImageSource to check size, pixels, colour profile and metadata, so
 * the tests do not rest on the encoder's own report alone. The JPEG tests also call the platform
 * encoder and jpegli directly, to have files to hold the codec's choice against.
 */
#include "BrevixCore/Pipeline/Codec.h"

#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/HeicEncoder.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"
#include "../Quality/SyntheticPhoto.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Everything but the format stays at its default, so each test shows just the settings it is
// about, and a changed default can alter what these tests exercise.
CompressionSettings settingsFor(OutputFormat format)
{
    CompressionSettings s;
    s.format = format;
    return s;
}

// Encodes once with an empty stamp. The target-size test calls Codec::encode itself instead.
CodecOutcome<Codec::Result> run(const QByteArray& file, const CompressionSettings& settings, const CropChoice& crop = CropChoice::centred(),
    const Orientation& orientation = {}, double angle = 0)
{
    return Codec::encodeOnce(file, settings, crop, orientation, Codec::Stamp {}, angle);
}

// Any failure gives a null image, whose size is empty, so a comparison of sizes reports it before
// pixels are looked at.
QImage decoded(const QByteArray& bytes)
{
    const auto source = ImageSource::fromData(bytes);
    if (!source)
        return {};
    const auto picture = source->decode();
    return picture ? picture->toQImage() : QImage();
}

QColor colourAt(const QImage& image, int quadrant)
{
    return PictureFixtures::quadrantColour(image, quadrant);
}

// Compares channel by channel and leaves alpha out. The tolerance makes room for what lossy
// encoding does to flat colours.
bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Smooth shading with grain: compresses like a photograph, unlike flat test patterns.
QImage photoLike(int width, int height)
{
    // The fixed seed makes the same picture on every run, so sizes measured from it do not vary.
    // RGBX8888 stores red, green, blue and a filler byte that Qt expects to be 255.
    QImage image(width, height, QImage::Format_RGBX8888);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Gives −20 to 19, one value for all three channels of a pixel. Red and green are
            // clamped, since at the dark and bright ends the grain would otherwise wrap around in
            // the byte: 0 − 20 would become 236.
            const int grain = int(random.bounded(40)) - 20;
            row[4 * x] = uchar(std::clamp(x * 255 / width + grain, 0, 255));
            row[4 * x + 1] = uchar(std::clamp(y * 255 / height + grain, 0, 255));
            row[4 * x + 2] = uchar(std::clamp(128 + grain * 2, 0, 255));
            row[4 * x + 3] = 255;
        }
    }
    return image;
}

TEST(CodecCore, FailuresOfTheSource)
{
    // An animation with 12 frames is refused even though its first frame could be compressed, and
    // the error carries the frame count for the message.
    const auto frames = Codec::encode(PictureFixtures::gif(16, 16, 12), settingsFor(OutputFormat::png), CropChoice::centred(), {}, {}, 0);
    ASSERT_FALSE(frames);
    EXPECT_EQ(frames.error(), CodecError::wouldLoseFrames(12));
    EXPECT_EQ(frames.error().description(), QStringLiteral("Kept as it is. This has 12 frames and compressing would leave only the first."));

    EXPECT_EQ(run(QByteArray(), settingsFor(OutputFormat::jpeg)).error(), CodecError::unreadable());
    const auto junk = run(QByteArray(4096, 'z'), settingsFor(OutputFormat::jpeg));
    ASSERT_FALSE(junk);
    // Either error will do, as bytes of no known format may be turned down on opening or on
    // decoding.
    EXPECT_TRUE(junk.error() == CodecError::undecodable() || junk.error() == CodecError::unreadable());

    QTemporaryDir dir;
    const QByteArray jpeg = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 48));
    // With 40 bytes cut off its end the file still has its header and most of its data, so a
    // lenient decoder could return a partly filled picture. The codec has to report damage instead
    // of writing that out as a good file.
    const QString cut = PictureFixtures::write(dir.filePath(QStringLiteral("cut.jpg")), jpeg.left(jpeg.size() - 40));
    const auto damaged = Codec::encode(cut, settingsFor(OutputFormat::jpeg), CropChoice::centred(), {}, {}, 0);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.error(), CodecError::damaged());
    const auto missing = Codec::encode(dir.filePath(QStringLiteral("none.jpg")), settingsFor(OutputFormat::jpeg), CropChoice::centred(), {}, {}, 0);
    EXPECT_EQ(missing.error(), CodecError::unreadable());
}

TEST(CodecCore, SizesThroughTheSteps)
{
    const QByteArray wide = PictureFixtures::jpeg(PictureFixtures::quadrants(400, 300));
    const auto cropAt = [](double x, double y, double scale, CropChoice::Fit fit = CropChoice::Fit::fill) {
        return CropChoice::clamped(x, y, fit, scale);
    };
    CompressionSettings limited = settingsFor(OutputFormat::jpeg);
    limited.maxLongEdge = 256;
    CompressionSettings large = settingsFor(OutputFormat::jpeg);
    large.maxLongEdge = 2000;
    // Without the aspect ratio, width and height are both binding. Filling 108 × 108 cuts a 4:3
    // picture to a square; fitting keeps it whole and gives 108 × 81.
    CompressionSettings exact = settingsFor(OutputFormat::jpeg);
    exact.keepAspectRatio = false;
    exact.resizeWidth = 108;
    exact.resizeHeight = 108;
    CompressionSettings croppedLimited = limited;
    croppedLimited.maxLongEdge = 100;
    // The sizes show the order of the steps. Half of 400 × 300 is 200 × 150, and only then does
    // the limit of 100 give 100 × 75; limiting first would end at 50 pixels. A quarter turn swaps
    // 256 × 192. After straightening, 267 × 256 / 357 is 191.5, which comes out as 191. An angle
    // of 0.2 counts as level and cuts nothing away.
    const struct {
        const char* name;
        // A reference, so the settings above must outlive the table and must not be changed
        // between the cases.
        const CompressionSettings& settings;
        CropChoice crop;
        Orientation orientation;
        double angle;
        QSize size;
    } cases[] = {
        { "decoder limit", limited, CropChoice::centred(), {}, 0, { 256, 192 } },
        { "never enlarged", large, CropChoice::centred(), {}, 0, { 400, 300 } },
        { "level angle keeps the decoder limit", limited, CropChoice::centred(), {}, 0.2, { 256, 192 } },
        { "crop then limit", croppedLimited, cropAt(0.3, 0.3, 0.5), {}, 0, { 100, 75 } },
        { "turned", limited, CropChoice::centred(), Orientation(1, false), 0, { 192, 256 } },
        // 400 × 300 at 5 degrees is cut to 357 × 267 first.
        { "straightened then limited", limited, CropChoice::centred(), {}, 5, { 256, 191 } },
        { "exact fill", exact, CropChoice::centred(), {}, 0, { 108, 108 } },
        { "exact fit", exact, cropAt(0.5, 0.5, 1, CropChoice::Fit::fit), {}, 0, { 108, 81 } },
    };
    for (const auto& c : cases) {
        const auto result = run(wide, c.settings, c.crop, c.orientation, c.angle);
        ASSERT_TRUE(result) << c.name;
        // The reported size and the decoded one are checked separately, since the first is what
        // the codec says and the second what the file holds.
        EXPECT_EQ(QSize(result.value().pixelWidth, result.value().pixelHeight), c.size) << c.name;
        EXPECT_EQ(decoded(result.value().data).size(), c.size) << c.name;
    }
}

TEST(CodecCore, FileOrientationComesOutUpright)
{
    // Taller than wide on purpose: orientation 6 stands for a quarter turn, so pixels written
    // without it would come out as 80 × 60.
    const QImage upright = PictureFixtures::quadrants(60, 80);
    PictureFixtures::Metadata m;
    m.orientation = 6;
    const QByteArray file = PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::storedForOrientation(upright, 6)), m);
    ASSERT_FALSE(file.isEmpty());
    for (const auto format : { OutputFormat::jpeg, OutputFormat::png }) {
        const auto result = run(file, settingsFor(format));
        ASSERT_TRUE(result);
        const QImage out = decoded(result.value().data);
        ASSERT_EQ(out.size(), QSize(60, 80));
        // No orientation travels: the pixels are already upright.
        EXPECT_EQ(ImageSource::fromData(result.value().data)->orientation(), 1);
        // The size alone cannot tell a turn to the left from one to the right; the four corner
        // colours can.
        for (int q = 0; q < 4; ++q)
            EXPECT_TRUE(near(colourAt(out, q), colourAt(upright, q))) << q;
    }
}

TEST(CodecCore, CropKeepsTheAnchoredRegion)
{
    const QImage picture = PictureFixtures::quadrants(400, 300);
    const QByteArray file = PictureFixtures::png(picture);
    // At scale 0.5 the crop is 200 × 150, exactly one quadrant of the picture. Anchored in a
    // corner, it must therefore show that quadrant's colour in all four of its own quadrants. PNG
    // is lossless and nothing is resized, so the colours have to match exactly.
    for (const auto& [x, y, quadrant] : { std::tuple { 0.0, 0.0, 0 }, std::tuple { 1.0, 0.0, 1 }, std::tuple { 1.0, 1.0, 3 } }) {
        const auto result = run(file, settingsFor(OutputFormat::png), CropChoice::clamped(x, y, CropChoice::Fit::fill, 0.5));
        ASSERT_TRUE(result);
        const QImage out = decoded(result.value().data);
        ASSERT_EQ(out.size(), QSize(200, 150));
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(colourAt(out, q).rgb(), colourAt(picture, quadrant).rgb()) << quadrant;
    }
}

TEST(CodecCore, PngKeepsPixelsAlphaAndDepth)
{
    const QImage picture = PictureFixtures::quadrants(40, 30, true);
    const auto result = run(PictureFixtures::png(picture), settingsFor(OutputFormat::png));
    ASSERT_TRUE(result);
    // Both images are brought to one pixel format first, so that a different storage format after
    // decoding does not count as a difference.
    const QImage out = decoded(result.value().data).convertToFormat(QImage::Format_RGBA8888);
    const QImage expected = picture.convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(out.size(), expected.size());
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixelColor(x, y).rgba(), expected.pixelColor(x, y).rgba()) << x << "," << y;

    // Colour reduction is switched off so that the depth read back is that of the plain PNG path,
    // with no reduced version in its place.
    CompressionSettings keepColours = settingsFor(OutputFormat::png);
    keepColours.reducePNGColours = false;
    const auto deep = run(PictureFixtures::png(photoLike(32, 24), true), keepColours);
    ASSERT_TRUE(deep);
    EXPECT_EQ(ImageSource::fromData(deep.value().data)->bitDepth(), 16);
}

TEST(CodecCore, HeicOutputDecodesBack)
{
    const QImage picture = PictureFixtures::quadrants(64, 48);
    const auto result = run(PictureFixtures::png(picture), settingsFor(OutputFormat::heic));
    ASSERT_TRUE(result);
    const QImage out = decoded(result.value().data);
    ASSERT_EQ(out.size(), QSize(64, 48));
    // The wider tolerance of 40 allows for HEIC's lossy coding of such a small picture.
    for (int q = 0; q < 4; ++q)
        EXPECT_TRUE(near(colourAt(out, q), colourAt(picture, q), 40)) << q;
}

// A kept Display P3 profile has to be in the output, or its colour numbers would be shown as sRGB
// and look dull. After conversion the output carries no profile at all, in any of the three
// formats.
TEST(CodecCore, ColourProfileTravelsUnlessConvertedToSRGB)
{
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    const QByteArray file = PictureFixtures::png(PictureFixtures::quadrants(32, 32), false, p3);
    for (const auto format : { OutputFormat::jpeg, OutputFormat::png, OutputFormat::heic }) {
        CompressionSettings keep = settingsFor(format);
        const auto kept = run(file, keep);
        ASSERT_TRUE(kept);
        EXPECT_FALSE(ImageSource::fromData(kept.value().data)->iccProfile().isEmpty()) << int(format);
        CompressionSettings convert = keep;
        convert.colour = ColourHandling::convertToSRGB;
        const auto converted = run(file, convert);
        ASSERT_TRUE(converted);
        EXPECT_TRUE(ImageSource::fromData(converted.value().data)->iccProfile().isEmpty()) << int(format);
    }
}

TEST(CodecCore, MetadataPolicyReadBackFromTheOutput)
{
    PictureFixtures::Metadata m;
    m.make = QStringLiteral("Maker");
    m.model = QStringLiteral("Model X");
    m.copyright = QStringLiteral("(c) Someone");
    m.latitude = 48.5;
    m.longitude = 2.25;
    m.iptcCity = QStringLiteral("Lyon");
    m.iptcKeywords = { QStringLiteral("harbour") };
    const QByteArray file = PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::quadrants(48, 32)), m);
    ASSERT_FALSE(file.isEmpty());

    const struct {
        MetadataKeep keep;
        bool camera, copyright, location;
    } policies[] = {
        { MetadataKeep::allButLocation, true, true, false },
        { MetadataKeep::copyrightOnly, false, true, false },
        { MetadataKeep::everything, true, true, true },
        { MetadataKeep::nothing, false, false, false },
    };
    for (const auto format : { OutputFormat::jpeg, OutputFormat::png, OutputFormat::heic }) {
        for (const auto& p : policies) {
            CompressionSettings s = settingsFor(format);
            s.metadata = policy(p.keep);
            const auto result = run(file, s);
            ASSERT_TRUE(result);
            const QVariantMap props = *ImageSource::fromData(result.value().data)->properties();
            const QVariantMap tiff = props.value(ImageProperty::tiffDictionary).toMap();
            const QVariantMap iptc = props.value(ImageProperty::iptcDictionary).toMap();
            const QString where = label(p.keep) + QLatin1Char(' ') + label(format);
            // Comparing the result of the match with the policy's flag covers both directions in
            // one line: a tag that should stay must be there with its value, and one that should
            // go must not.
            EXPECT_EQ(tiff.value(ImageProperty::tiffMake).toString() == QStringLiteral("Maker"), p.camera) << qPrintable(where);
            EXPECT_EQ(tiff.value(ImageProperty::tiffCopyright).toString() == QStringLiteral("(c) Someone"), p.copyright) << qPrintable(where);
            EXPECT_EQ(props.contains(ImageProperty::gpsDictionary), p.location) << qPrintable(where);
            EXPECT_EQ(iptc.value(ImageProperty::iptcKeywords).toList().contains(QStringLiteral("harbour")), p.copyright) << qPrintable(where);
            EXPECT_EQ(iptc.value(ImageProperty::iptcCity).toString() == QStringLiteral("Lyon"), p.location) << qPrintable(where);
        }
    }
}

TEST(CodecCore, TargetSizeIsMetWhenItCanBe)
{
    const QByteArray file = PictureFixtures::png(photoLike(256, 192));
    CompressionSettings s = settingsFor(OutputFormat::jpeg);
    s.quality = 0.9;
    // This encode has to come before a target is set, as it measures what the picture takes at
    // quality 0.9. A third of that is then the budget for both formats, small enough that the
    // search has to go below the starting quality for JPEG.
    const auto first = Codec::encode(file, s, CropChoice::centred(), {}, {}, 0);
    ASSERT_TRUE(first);
    for (const auto format : { OutputFormat::jpeg, OutputFormat::heic }) {
        s.format = format;
        s.targetBytes = first.value().data.size() / 3;
        const auto searched = Codec::encode(file, s, CropChoice::centred(), {}, {}, 0);
        ASSERT_TRUE(searched);
        EXPECT_LE(searched.value().data.size(), s.targetBytes) << int(format);
        EXPECT_GT(searched.value().data.size(), 0);
    }
}

TEST(CodecCore, JpegliReplacesThePlatformFileOnlyWhenSmaller)
{
    const Picture photo = SyntheticPhoto::photo(640, 480);
    const QByteArray file = PictureFixtures::png(photo.toQImage());
    for (const double quality : { 0.3, 0.6, 0.9 }) {
        CompressionSettings s = settingsFor(OutputFormat::jpeg);
        s.quality = quality;
        const auto jpeg = run(file, s);
        ASSERT_TRUE(jpeg);
        // Rebuilds the file the codec would get from the platform encoder, with the same chroma
        // choice and the setting mapped by imageIOQuality. PNG hands the codec the same pixels as
        // `photo`, so if jpegli's file was not used, the output must match this one byte for byte.
        const ChromaSubsampling chroma = JpegliCodec::chroma(photo, s.chromaSubsampling);
        const QByteArray platform = JpegEncoder::encode(photo, { Codec::imageIOQuality(quality), true, chroma }, {});
        if (jpeg.value().usedJpegli)
            EXPECT_LT(jpeg.value().data.size(), platform.size()) << quality;
        else
            EXPECT_EQ(jpeg.value().data, platform) << quality;
        EXPECT_EQ(decoded(jpeg.value().data).size(), QSize(640, 480));
    }
    const auto heic = run(file, settingsFor(OutputFormat::heic));
    ASSERT_TRUE(heic);
    EXPECT_FALSE(heic.value().usedJpegli);
}

// The platform encoder's quality scale is set to jpegli's look at each setting, so on a photo
// jpegli's candidate is not refused for its look: its size decides which file is kept.
TEST(CodecCore, JpegliCandidateNeverLooksWorseThanThePlatformFile)
{
    const Picture photo = SyntheticPhoto::photo(640, 480);
    const ChromaSubsampling chroma = JpegliCodec::chroma(photo, ChromaSubsampling::automatic);
    for (const double quality : { 0.3, 0.4, 0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95 }) {
        const QByteArray platform = JpegEncoder::encode(photo, { Codec::imageIOQuality(quality), true, chroma }, {});
        const std::optional<QByteArray> candidate = JpegliCodec::encode(photo, true, chroma, quality);
        ASSERT_TRUE(candidate) << quality;
        // The candidate is judged after splicing with the platform file, not as jpegli returned
        // it. looksTheSame takes the file under test first, then the one to measure against, then
        // the source picture.
        const std::optional<QByteArray> spliced = JpegliCodec::splice(platform, *candidate);
        ASSERT_TRUE(spliced) << quality;
        EXPECT_TRUE(JpegliCodec::looksTheSame(*spliced, platform, photo)) << quality;
    }
}

// At the default setting and the web preset's, jpegli's file of a photograph is both smaller than
// the platform file and of its look, so it is the one kept.
TEST(CodecCore, JpegliFileIsKeptForAPhotoAtEverydaySettings)
{
    const QByteArray file = PictureFixtures::png(SyntheticPhoto::photo(640, 480).toQImage());
    // If one of these fails, either the size or the look of jpegli's file has shifted, and the two
    // tests of the candidate above help to tell which.
    for (const double quality : { 0.6, 0.75 }) {
        CompressionSettings s = settingsFor(OutputFormat::jpeg);
        s.quality = quality;
        const auto jpeg = run(file, s);
        ASSERT_TRUE(jpeg);
        EXPECT_TRUE(jpeg.value().usedJpegli) << quality;
    }
}

// jpegli's file at a setting is the look that setting stands for. Whichever file is kept, it
// never looks worse than that: the platform file is never kept for being smaller at a lower look
// (over the settings whose platform quality is measured against jpegli's look).
TEST(CodecCore, KeptJpegIsNeverBelowTheLookOfItsSetting)
{
    const Picture photo = SyntheticPhoto::photo(640, 480);
    const QByteArray file = PictureFixtures::png(photo.toQImage());
    const ChromaSubsampling chroma = JpegliCodec::chroma(photo, ChromaSubsampling::automatic);
    for (const double quality : { 0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95 }) {
        CompressionSettings s = settingsFor(OutputFormat::jpeg);
        s.quality = quality;
        const auto kept = run(file, s);
        ASSERT_TRUE(kept);
        const std::optional<QByteArray> jpegli = JpegliCodec::encode(photo, true, chroma, quality);
        ASSERT_TRUE(jpegli) << quality;
        // Here jpegli's file is the yardstick and the codec's output is on trial, the other way
        // round from the candidate test. The check matters most where the platform file was kept.
        EXPECT_TRUE(JpegliCodec::looksTheSame(kept.value().data, *jpegli, photo)) << quality;
    }
}

// The HEIC encoder's quality follows the setting, so the target-size search, which bisects on the
// setting, never gets a larger file from a lower setting's encode of the same picture.
TEST(CodecCore, HeicQualityRisesWithTheSetting)
{
    int previous = 0;
    // Goes through the settings from 0 to 1 in steps of a thousandth. Equal neighbours are fine,
    // since 1001 settings share at most 100 whole qualities; a single step down would mislead a
    // search that halves its range.
    for (int i = 0; i <= 1000; ++i) {
        const int q = HeicEncoder::x265Quality(Codec::imageIOQuality(i / 1000.0));
        EXPECT_GE(q, previous) << i;
        EXPECT_GE(q, 1) << i;
        EXPECT_LE(q, 100) << i;
        previous = q;
    }
}

TEST(CodecCore, EveryFormatDecodesBackAtItsSize)
{
    const QImage picture = PictureFixtures::quadrants(48, 32, true);
    const QByteArray file = PictureFixtures::png(picture);
    // Takes the formats from the enum's own list, so a format added there is tested here without a
    // change.
    for (const auto format : allCases<OutputFormat>()) {
        const auto result = run(file, settingsFor(format));
        ASSERT_TRUE(result) << int(format);
        const QImage out = decoded(result.value().data);
        EXPECT_EQ(out.size(), QSize(48, 32)) << int(format);
        EXPECT_TRUE(near(colourAt(out, 0), colourAt(picture, 0), 40)) << int(format);
    }
}

// Pictures of one or a few rows (or columns) and a long side past 4096: HEIC's encoder takes them
// only in coding blocks wider than the thin side, and is given those.
TEST(CodecCore, VeryThinPicturesComeOutAtTheirSizeInEveryFormat)
{
    // Covers thin pictures in both directions, with 4096 itself as the edge case next to 5000.
    for (const QSize size : {QSize(5000, 1), QSize(5000, 8), QSize(3, 5000), QSize(4096, 1)}) {
        // Red changes to blue halfway along the long side: for 5000 × 1 the test is x + y < 2500.
        // A picture that came out mirrored, cut off or filled with one colour would fail at one of
        // the two points below.
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, x + y < (size.width() + size.height()) / 2 ? qRgb(200, 40, 40) : qRgb(40, 40, 200));
        const QByteArray file = PictureFixtures::png(picture);
        for (const auto format : allCases<OutputFormat>()) {
            const std::string what = std::to_string(size.width()) + " x " + std::to_string(size.height()) + " as "
                + label(format).toStdString();
            const auto result = run(file, settingsFor(format));
            ASSERT_TRUE(result) << what;
            const QImage out = decoded(result.value().data);
            ASSERT_EQ(out.size(), size) << what;
            // Samples one eighth and seven eighths of the way along, well away from the colour
            // change and its blur. On a side of one pixel both divisions give 0, so the points
            // stay inside the picture.
            const QPoint first(size.width() / 8, size.height() / 8), last(size.width() * 7 / 8, size.height() * 7 / 8);
            EXPECT_TRUE(near(out.pixelColor(first), picture.pixelColor(first), 40)) << what;
            EXPECT_TRUE(near(out.pixelColor(last), picture.pixelColor(last), 40)) << what;
        }
    }
}

TEST(CodecCore, FileEncodeRepacksAJpegLosslesslyOnlyWhenNothingIsReframed)
{
    QTemporaryDir dir;
    const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("photo.jpg")),
        PictureFixtures::jpeg(SyntheticPhoto::photo(320, 240).toQImage(), 90));
    // A JPEG can be repacked into JPEG XL without loss when its pixels are left alone, so the
    // settings ask for full quality, all metadata and no size limit. The source is given as a path
    // because this is about the overload that reads a file.
    CompressionSettings s = settingsFor(OutputFormat::jxl);
    s.quality = 1;
    s.metadata = policy(MetadataKeep::everything);
    s.maxLongEdge = 0;
    const auto repacked = Codec::encodeOnce(path, s, CropChoice::centred(), {}, {}, 0);
    ASSERT_TRUE(repacked);
    EXPECT_EQ(ImageSource::fromData(repacked.value().data)->format(), PictureFormat::jxl);
    // Being smaller than the JPEG is the sign of a repack: coding the decoded pixels afresh
    // without loss would normally take more room than the lossy source.
    EXPECT_LT(repacked.value().data.size(), QFileInfo(path).size());
    EXPECT_EQ(QSize(repacked.value().pixelWidth, repacked.value().pixelHeight), QSize(320, 240));

    // A quarter turn changes the frame, so the stored JPEG cannot just be passed on. The swapped
    // size shows that the turn was really carried out and not lost to the shortcut.
    const auto turned = Codec::encodeOnce(path, s, CropChoice::centred(), Orientation(1, false), {}, 0);
    ASSERT_TRUE(turned);
    EXPECT_EQ(QSize(turned.value().pixelWidth, turned.value().pixelHeight), QSize(240, 320));
}

}
