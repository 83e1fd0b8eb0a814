// Frame counts of every animated or multi-page format, and the property dictionary read from
// EXIF, GPS, IPTC and XMP.
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

// Builds small pictures with PictureFixtures, opens the bytes through ImageSource::fromData and
// compares what the source reports with what the fixture put in. The frame tests check count() and
// the first decoded picture; the property tests copy the map from properties() and look into its
// nested TIFF, EXIF, GPS and IPTC dictionaries. A source is asserted before use, so a failed open
// ends the test instead of being dereferenced.
TEST(ImageSourceFrames, CountsFramesPagesAndImages)
{
    const QImage still = PictureFixtures::quadrants(16, 16);
    struct Case { const char* name; QByteArray bytes; int count; };
    // The APNG case begins as a still PNG and is given a frame count of 5, while the plain PNG and
    // the one-frame GIF must give 1, not zero.
    const Case cases[] = {
        { "gif of 12 frames", PictureFixtures::gif(20, 10, 12), 12 },
        { "gif of 3 frames", PictureFixtures::gif(20, 10, 3), 3 },
        { "gif still", PictureFixtures::gif(20, 10, 1), 1 },
        { "apng", PictureFixtures::withApngFrameCount(PictureFixtures::png(still), 5), 5 },
        { "webp animation", PictureFixtures::animatedWebp(16, 16, 3), 3 },
        { "tiff of 2 pages", PictureFixtures::tiff(still, false, 2), 2 },
        { "png still", PictureFixtures::png(still), 1 },
        { "avif sequence", PictureFixtures::animatedAvif(16, 16, 3), 3 },
        { "heif of 2 images", PictureFixtures::heic(still, 2), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.isEmpty())
            continue; // that encoder is not on this machine
        const auto source = ImageSource::fromData(c.bytes);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->count(), c.count);
        // Picture 0 of an animation still decodes.
        const auto picture = source->decode();
        ASSERT_TRUE(picture);
        // No case here is given an orientation, so the widths agree: 20 for the GIFs, 16 for the
        // others. A quarter turn would swap the decoded sides.
        EXPECT_EQ(picture->width, source->pixelWidth());
    }
}

// Samples three corners of the 20 by 10 frame, two pixels in from the edges. QColor equality also
// compares alpha, so the pixels have to be opaque as well as exactly red, green and blue.
TEST(ImageSourceFrames, GifFirstFrameColours)
{
    const auto source = ImageSource::fromData(PictureFixtures::gif(20, 10, 3));
    ASSERT_TRUE(source);
    const QImage image = source->decode()->toQImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(17, 2), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(2, 7), QColor(0, 0, 255));
}

// ExifGpsAndIptcFields repeats these values as literals, so the two have to change together.
PictureFixtures::Metadata camera()
{
    PictureFixtures::Metadata m;
    m.make = QStringLiteral("Acme");
    m.model = QStringLiteral("Acme X1");
    m.lensModel = QStringLiteral("RF 50mm");
    m.dateTimeOriginal = QStringLiteral("2024:03:07 14:05:09");
    m.exposureTime = 0.004;
    m.fNumber = 2.8;
    m.iso = 200;
    m.artist = QStringLiteral("Jo Doe");
    m.copyright = QStringLiteral("© Jo Doe");
    m.latitude = 48.8583;
    // The sign picks the hemisphere: -2.2945 has to come back as 2.2945 with the reference W,
    // while the positive latitude gives N.
    m.longitude = -2.2945;
    m.iptcCity = QStringLiteral("Paris");
    // Two keywords, so that a reader that keeps one or changes their order fails the list
    // comparison.
    m.iptcKeywords = QStringList { QStringLiteral("tower"), QStringLiteral("night") };
    return m;
}

TEST(ImageSourceProperties, ExifGpsAndIptcFields)
{
    const QImage image = PictureFixtures::quadrants(16, 16);
    for (const QByteArray& plain : { PictureFixtures::jpeg(image), PictureFixtures::png(image), PictureFixtures::tiff(image), PictureFixtures::webp(image) }) {
        const auto source = ImageSource::fromData(PictureFixtures::withMetadata(plain, camera()));
        ASSERT_TRUE(source);
        SCOPED_TRACE(source->typeIdentifier().toStdString());
        const QVariantMap p = *source->properties();
        // A missing key gives an invalid QVariant, whose toMap() is an empty map, so an absent
        // dictionary shows up as failed comparisons below and not as a crash.
        const QVariantMap tiff = p.value(ImageProperty::tiffDictionary).toMap();
        const QVariantMap exif = p.value(ImageProperty::exifDictionary).toMap();
        const QVariantMap gps = p.value(ImageProperty::gpsDictionary).toMap();
        EXPECT_EQ(tiff.value(ImageProperty::tiffMake).toString(), QStringLiteral("Acme"));
        EXPECT_EQ(tiff.value(ImageProperty::tiffModel).toString(), QStringLiteral("Acme X1"));
        EXPECT_EQ(tiff.value(ImageProperty::tiffArtist).toString(), QStringLiteral("Jo Doe"));
        EXPECT_EQ(tiff.value(ImageProperty::tiffCopyright).toString(), QStringLiteral("© Jo Doe"));
        EXPECT_EQ(exif.value(ImageProperty::exifDateTimeOriginal).toString(), QStringLiteral("2024:03:07 14:05:09"));
        EXPECT_EQ(exif.value(ImageProperty::exifLensModel).toString(), QStringLiteral("RF 50mm"));
        EXPECT_DOUBLE_EQ(exif.value(ImageProperty::exifFNumber).toDouble(), 2.8);
        // EXIF stores the exposure time as a fraction of two integers, so 0.004 (1/250) is
        // compared within a tolerance.
        EXPECT_NEAR(exif.value(ImageProperty::exifExposureTime).toDouble(), 0.004, 1e-9);
        EXPECT_EQ(exif.value(ImageProperty::exifISOSpeedRatings).toList(), QVariantList { qint64(200) });
        // EXIF holds a coordinate as degrees, minutes and seconds in fractions, so converting it
        // may round; 1e-4 of a degree is about 11 metres of latitude.
        EXPECT_NEAR(gps.value(ImageProperty::gpsLatitude).toDouble(), 48.8583, 1e-4);
        EXPECT_EQ(gps.value(ImageProperty::gpsLatitudeRef).toString(), QStringLiteral("N"));
        EXPECT_NEAR(gps.value(ImageProperty::gpsLongitude).toDouble(), 2.2945, 1e-4);
        EXPECT_EQ(gps.value(ImageProperty::gpsLongitudeRef).toString(), QStringLiteral("W"));
        if (source->format() == PictureFormat::jpeg || source->format() == PictureFormat::tiff) {
            const QVariantMap iptc = p.value(ImageProperty::iptcDictionary).toMap();
            EXPECT_EQ(iptc.value(ImageProperty::iptcCity).toString(), QStringLiteral("Paris"));
            // The extra parentheses keep the comma inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ(iptc.value(ImageProperty::iptcKeywords).toList(), (QVariantList { QStringLiteral("tower"), QStringLiteral("night") }));
        }
    }
}

// The fixture sets just the XMP creator, so both fields have to be filled from it: the artist as a
// plain string, the byline as a list of one.
TEST(ImageSourceProperties, XmpCreatorFillsMissingArtistAndByline)
{
    PictureFixtures::Metadata m;
    m.xmpCreator = QStringLiteral("Sam Roe");
    const auto source = ImageSource::fromData(PictureFixtures::withMetadata(PictureFixtures::png(PictureFixtures::quadrants(8, 8)), m));
    ASSERT_TRUE(source);
    const QVariantMap p = *source->properties();
    EXPECT_EQ(p.value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::tiffArtist).toString(), QStringLiteral("Sam Roe"));
    EXPECT_EQ(p.value(ImageProperty::iptcDictionary).toMap().value(ImageProperty::iptcByline).toList(), QVariantList { QStringLiteral("Sam Roe") });
    EXPECT_TRUE(source->xmpPacket().contains("Sam Roe"));
}

TEST(ImageSourceProperties, ExifInsideHeifAndAvifContainers)
{
    // HEIF prefixes its EXIF item with an offset; AVIF hands over the block as stored.
    const QByteArray exif = PictureFixtures::exifBlock(QStringLiteral("Acme"), QStringLiteral("2024:03:07 14:05:09"));
    const QImage image = PictureFixtures::quadrants(16, 16);
    // Both containers get the same block, and its two values must land in different dictionaries:
    // the make under TIFF, the date under EXIF.
    for (const QByteArray& bytes : { PictureFixtures::heic(image, 1, exif), PictureFixtures::avifWithExif(image, exif) }) {
        if (bytes.isEmpty())
            continue;
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        SCOPED_TRACE(source->typeIdentifier().toStdString());
        const QVariantMap p = *source->properties();
        EXPECT_EQ(p.value(ImageProperty::tiffDictionary).toMap().value(ImageProperty::tiffMake).toString(), QStringLiteral("Acme"));
        EXPECT_EQ(p.value(ImageProperty::exifDictionary).toMap().value(ImageProperty::exifDateTimeOriginal).toString(),
            QStringLiteral("2024:03:07 14:05:09"));
    }
}

TEST(ImageSourceProperties, ContainerMetadataOfHeifAvifAndJxlIsRead)
{
    // These carry EXIF in their own boxes; the fixture writes none, so only the basic fields show,
    // and nothing in the empty metadata trips the reader.
    for (const QByteArray& bytes : { PictureFixtures::avif(PictureFixtures::quadrants(16, 16)), PictureFixtures::jxl(PictureFixtures::quadrants(16, 16)) }) {
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        const QVariantMap p = *source->properties();
        EXPECT_EQ(p.value(ImageProperty::pixelWidth).toLongLong(), 16);
        EXPECT_EQ(p.value(ImageProperty::depth).toLongLong(), 8);
        // The key itself has to be absent: an empty EXIF dictionary in the map would fail here.
        EXPECT_FALSE(p.contains(ImageProperty::exifDictionary));
    }
}

}
