/*
 * Hand-built JPEG byte strings, property maps and small fixtures go into MetadataCarryOver, and
 * the tests check which Exif payload or gain map info comes out. Payloads are looked for in JPEG
 * segments and also made from property maps; one made payload goes on through
 * WebPEncoding::encodeWebP and is read back with ImageSource. Where nothing can be carried, the
 * expected answer is an empty optional, so malformed input and missing metadata look the same to
 * the caller. The tables give each row a name, which is printed when that row fails.
 */
#include "BrevixCore/Pipeline/Encoders/MetadataCarryOver.h"
#include "BrevixCore/Pipeline/Encoders/WebPEncoding.h"
#include "EncoderTestPictures.h"
#include "Platform/ImageIO/ImageProperties.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace ImageProperty;

namespace {

// The two length bytes are big-endian and count themselves but not the marker. The 16-byte Exif
// payload below (6 header bytes and 10 of TIFF) gets length 18, written 00 12. A payload over
// 65533 bytes would not fit the field.
QByteArray carrySegment(uchar marker, const QByteArray& payload)
{
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF", 1) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// The sizes are passed by hand because QByteArray would otherwise end a literal at its first zero
// byte; kTiff would shrink to "II*".
const QByteArray kSoi("\xFF\xD8", 2);
// A little-endian TIFF header, the offset 8 of its first directory, and a directory with zero
// entries: 4 + 4 + 2 bytes.
const QByteArray kTiff("II*\0\x08\0\0\0\0\0", 10);

}

// The payload expected back is the TIFF part alone, without the six-byte Exif header in front of
// it. Damage on the way to it ends the walk with no payload; the walk does not search ahead for
// another marker.
TEST(ExifPayloadInJPEG, WalksTheSegmentsUpToTheStartOfScan)
{
    const QByteArray exifApp1 = carrySegment(0xE1, QByteArray("Exif\0\0", 6) + kTiff);
    // XMP uses the same APP1 marker as Exif, so the marker alone cannot decide: the start of the
    // payload has to be compared too.
    const QByteArray xmpApp1 = carrySegment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
    const QByteArray app0 = carrySegment(0xE0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    // After the scan header come bytes that belong to no segment, then the end-of-image marker.
    // Entropy-coded data has no length to step over, which is why an Exif segment placed behind it
    // must not be found.
    const QByteArray scan = carrySegment(0xDA, QByteArray(10, '\0')) + "\x12\x34\xFF\xD9";
    struct Case {
        const char* name;
        QByteArray jpeg;
        std::optional<QByteArray> payload;
    };
    // An Exif header with nothing behind it does not stop the search: the next APP1 supplies the
    // payload. The length running past the end claims over 4000 bytes in a file of 12. A length of
    // 1 cannot even cover its own field, so the Exif segment after it stays unread.
    const Case cases[] = {
        { "EXIF first", kSoi + exifApp1 + scan, kTiff },
        { "after JFIF and an XMP APP1", kSoi + app0 + xmpApp1 + exifApp1 + scan, kTiff },
        { "only after the scan starts", kSoi + app0 + scan + exifApp1, std::nullopt },
        { "none at all", kSoi + app0 + scan, std::nullopt },
        { "an Exif header and nothing after it", kSoi + carrySegment(0xE1, QByteArray("Exif\0\0", 6)) + exifApp1, kTiff },
        { "Exif without its two zero bytes", kSoi + carrySegment(0xE1, "Exif" + kTiff) + scan, std::nullopt },
        { "a length running past the end", kSoi + QByteArray("\xFF\xE1\x10\x00Exif\0\0", 10), std::nullopt },
        { "a length below its own two bytes", kSoi + QByteArray("\xFF\xE0\x00\x01", 4) + exifApp1, std::nullopt },
        { "garbage where a marker should be", kSoi + QByteArray("\x00\x11", 2) + exifApp1, std::nullopt },
        { "a header cut short", kSoi + "\xFF\xE1\x00", std::nullopt },
        { "empty", {}, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetadataCarryOver::exifPayloadInJPEG(c.jpeg), c.payload) << c.name;
}

// This runs the walk on a JPEG whose metadata was put in by the fixture, not assembled segment by
// segment as above.
TEST(ExifPayloadInJPEG, FindsTheBlockThatExiv2Wrote)
{
    PictureFixtures::Metadata metadata;
    metadata.make = QStringLiteral("Okapi");
    const QByteArray jpeg = PictureFixtures::withMetadata(PictureFixtures::jpeg(PictureFixtures::quadrants(8, 8)), metadata);
    const auto payload = MetadataCarryOver::exifPayloadInJPEG(jpeg);
    ASSERT_TRUE(payload);
    // TIFF allows both byte orders, and the reader hands the block on as it stands, so either
    // start is accepted.
    EXPECT_TRUE(payload->startsWith("II*") || payload->startsWith("MM\0*"));
    // TIFF stores text as plain bytes whatever the byte order, so the make can be searched for
    // without parsing the block.
    EXPECT_TRUE(payload->contains("Okapi"));
}

// A map that is not empty can still leave nothing to write. The answer must then be no payload,
// not a TIFF block without fields, so that the encoder is given no metadata at all.
TEST(ExifPayloadFrom, EmptyOrUnwritableMetadataGivesNone)
{
    EXPECT_FALSE(MetadataCarryOver::exifPayloadFrom({}));
    const QVariantMap iptcOnly { { QString(iptcDictionary), QVariantMap { { QString(iptcCity), QStringLiteral("Ghent") } } } };
    EXPECT_FALSE(MetadataCarryOver::exifPayloadFrom(iptcOnly));
    // The orientation is a real tag but one that is not carried over, so next to an unknown tag it
    // does not count as content.
    const QVariantMap unknownOnly { { QString(exifDictionary), QVariantMap { { QStringLiteral("NoSuchTag"), 3 } } },
        { QString(tiffDictionary), QVariantMap { { QString(tiffOrientation), 6 } } } };
    EXPECT_FALSE(MetadataCarryOver::exifPayloadFrom(unknownOnly));
}

TEST(ExifPayloadFrom, FieldsReadBackFromAnOutputThatCarriesThem)
{
    // The output metadata goes in as the pipeline makes it, and is read back from a WebP by our
    // own image source: what a viewer of the output would see.
    const QVariantMap metadata {
        { QString(dpiWidth), 300.0 },
        { QString(dpiHeight), 300.0 },
        { QString(tiffDictionary),
            QVariantMap { { QString(tiffMake), QStringLiteral("Okapi") }, { QString(tiffModel), QStringLiteral("Z 9") },
                { QString(tiffCopyright), QStringLiteral("© 2026 Ada") }, { QString(tiffOrientation), qint64(6) } } },
        { QString(exifDictionary),
            QVariantMap { { QString(exifExposureTime), 0.008 }, { QString(exifFNumber), 2.8 },
                { QString(exifISOSpeedRatings), QVariantList { qint64(200) } },
                { QString(exifDateTimeOriginal), QStringLiteral("2024:05:06 07:08:09") },
                { QString(exifLensModel), QStringLiteral("50mm F1.8") },
                { QStringLiteral("PixelXDimension"), qint64(6000) } } },
        { QString(gpsDictionary),
            QVariantMap { { QString(gpsLatitude), 51.0543 }, { QString(gpsLatitudeRef), QStringLiteral("N") },
                { QString(gpsLongitude), 3.7174 }, { QString(gpsLongitudeRef), QStringLiteral("E") } } },
    };
    // The payload must exist before it is dereferenced below, hence the ASSERT.
    const auto payload = MetadataCarryOver::exifPayloadFrom(metadata);
    ASSERT_TRUE(payload);
    // The block starts directly with the little-endian TIFF header; there is no "Exif" prefix as
    // in a JPEG segment.
    EXPECT_TRUE(payload->startsWith(QByteArray("II*\0", 4)));

    const auto webp = WebPEncoding::encodeWebP(EncoderTestPictures::ramps(16, 16), payload, 0.6);
    ASSERT_TRUE(webp.ok());
    const auto source = ImageSource::fromData(webp.value());
    ASSERT_TRUE(source);
    const QVariantMap read = *source->properties();
    const QVariantMap tiff = read.value(tiffDictionary).toMap();
    const QVariantMap exif = read.value(exifDictionary).toMap();
    const QVariantMap gps = read.value(gpsDictionary).toMap();
    EXPECT_EQ(tiff.value(tiffMake), QStringLiteral("Okapi"));
    EXPECT_EQ(tiff.value(tiffModel), QStringLiteral("Z 9"));
    EXPECT_EQ(tiff.value(tiffCopyright), QStringLiteral("© 2026 Ada"));
    // Exif keeps such numbers as fractions (0.008 is 1/125), so a double is compared within a
    // tolerance after the trip.
    EXPECT_NEAR(exif.value(exifExposureTime).toDouble(), 0.008, 1e-9);
    EXPECT_NEAR(exif.value(exifFNumber).toDouble(), 2.8, 1e-6);
    // The ISO tag may hold several values, so it stays a list even with one entry.
    EXPECT_EQ(exif.value(exifISOSpeedRatings).toList(), QVariantList { qint64(200) });
    EXPECT_EQ(exif.value(exifDateTimeOriginal), QStringLiteral("2024:05:06 07:08:09"));
    EXPECT_EQ(exif.value(exifLensModel), QStringLiteral("50mm F1.8"));
    // Exif splits an angle into degrees, minutes and seconds: 51.0543 is 51° 3' 15.48". The
    // tolerance of 1e-6 degrees allows 0.0036 seconds of rounding.
    EXPECT_NEAR(gps.value(gpsLatitude).toDouble(), 51.0543, 1e-6);
    EXPECT_NEAR(gps.value(gpsLongitude).toDouble(), 3.7174, 1e-6);
    EXPECT_EQ(gps.value(gpsLongitudeRef), QStringLiteral("E"));
    EXPECT_NEAR(read.value(dpiWidth).toDouble(), 300.0, 1e-9);
    // The pixels are upright and may be resized: neither the orientation nor the source's pixel
    // dimensions may travel; the dimensions are those of the picture written.
    EXPECT_FALSE(read.contains(orientation));
    EXPECT_EQ(exif.value(QStringLiteral("PixelXDimension")).toLongLong(), 16);
}

// The gain map is passed on when the output is JPEG or HEIC, the source's stored width and height
// equal the output's, and its orientation is absent or 1. Each refused row breaks one of these
// conditions while the others hold.
TEST(GainMapInfo, TravelsOnlyWithAnUnchangedUprightJpegOrHeic)
{
    const QVariantMap gainMap { { QStringLiteral("Version"), 1 } };
    const QVariantMap upright { { QString(pixelWidth), qint64(400) }, { QString(pixelHeight), qint64(300) } };
    QVariantMap orientationOne = upright;
    orientationOne.insert(orientation, qint64(1));
    // Orientation 6 asks for a quarter turn. Its row keeps 400 x 300 on both sides to show that
    // matching sizes are not enough.
    QVariantMap turned = upright;
    turned.insert(orientation, qint64(6));
    // QVariant would turn the text "400" into the number 400, so this row passes only if the
    // stored type is checked before the value.
    const QVariantMap textSizes { { QString(pixelWidth), QStringLiteral("400") }, { QString(pixelHeight), qint64(300) } };
    struct Case {
        const char* name;
        std::optional<QVariantMap> properties;
        int width, height;
        OutputFormat format;
        bool travels;
    };
    const Case cases[] = {
        { "jpeg, same size", upright, 400, 300, OutputFormat::jpeg, true },
        { "heic, orientation 1", orientationOne, 400, 300, OutputFormat::heic, true },
        { "one quarter turn", upright, 300, 400, OutputFormat::jpeg, false },
        { "resized", upright, 200, 150, OutputFormat::jpeg, false },
        { "orientation 6, size matching", turned, 400, 300, OutputFormat::jpeg, false },
        { "png", upright, 400, 300, OutputFormat::png, false },
        { "webp", upright, 400, 300, OutputFormat::webp, false },
        { "no properties", std::nullopt, 400, 300, OutputFormat::jpeg, false },
        { "width not an integer", textSizes, 400, 300, OutputFormat::jpeg, false },
    };
    for (const Case& c : cases) {
        const auto info = MetadataCarryOver::gainMapInfo(c.properties, gainMap, c.width, c.height, c.format);
        EXPECT_EQ(info.has_value(), c.travels) << c.name;
        // When it travels, the map must come back unaltered; the check is skipped for the rows
        // that expect nothing.
        if (info) {
            EXPECT_EQ(*info, gainMap);
        }
    }
    // Otherwise the same input as the first row, so the missing gain map alone decides.
    EXPECT_FALSE(MetadataCarryOver::gainMapInfo(upright, std::nullopt, 400, 300, OutputFormat::jpeg)) << "no gain map";
}

// Uses the overload that takes the source, its decoded picture and the settings. JPEG output is
// chosen because that format lets a gain map through, so the format is not what empties the
// answer.
TEST(GainMapInfo, OurSourcesReadNoGainMap)
{
    const auto source = ImageSource::fromData(PictureFixtures::jpeg(PictureFixtures::quadrants(40, 30)));
    ASSERT_TRUE(source);
    CompressionSettings settings;
    settings.format = OutputFormat::jpeg;
    EXPECT_FALSE(MetadataCarryOver::gainMapInfo(*source, *source->decode(), settings));
}
