// The file's own orientation is applied exactly once, whichever way the format stores it.
#include "Platform/ImageIO/ImageProperties.h"
#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Lays the pixels of this upright picture out as a given orientation would store them, labels the
// file with that orientation, and expects decode() to bring the upright picture back. The tests
// share expectUpright() for the pixels and check separately that the source still reports the
// stored orientation. The picture is wider than tall, so a missed or doubled quarter turn already
// shows in the sides.
const QImage kUpright = PictureFixtures::quadrants(48, 32);

// Draws the expected quadrants at the decoded size, so a bounded decode is judged like a full one;
// a maxPixelSize of 0 sets no bound. A failed ASSERT leaves this helper, not the calling test.
void expectUpright(const ImageSource& source, int maxPixelSize = 0)
{
    const auto picture = source.decode({ maxPixelSize, true });
    ASSERT_TRUE(picture);
    const QImage image = picture->toQImage().convertToFormat(QImage::Format_RGBA8888);
    EXPECT_GT(image.width(), image.height()) << "turned the wrong way";
    const QImage expected = PictureFixtures::quadrants(image.width(), image.height());
    for (int q = 0; q < 4; ++q) {
        const QColor got = PictureFixtures::quadrantColour(image, q), want = PictureFixtures::quadrantColour(expected, q);
        // Lossy formats shift the colours, so a channel may be off by up to 48 of 255.
        EXPECT_NEAR(got.red(), want.red(), 48) << "quadrant " << q;
        EXPECT_NEAR(got.green(), want.green(), 48) << "quadrant " << q;
        EXPECT_NEAR(got.blue(), want.blue(), 48) << "quadrant " << q;
    }
}

class ExifOrientation : public ::testing::TestWithParam<int> { };

TEST_P(ExifOrientation, JpegPngTiffAndWebpTurnUpright)
{
    const int orientation = GetParam();
    const QImage stored = PictureFixtures::storedForOrientation(kUpright, orientation);
    PictureFixtures::Metadata metadata;
    metadata.orientation = orientation;
    for (const QByteArray& plain : { PictureFixtures::jpeg(stored), PictureFixtures::png(stored), PictureFixtures::tiff(stored),
             PictureFixtures::webp(stored) }) {
        const QByteArray bytes = PictureFixtures::withMetadata(plain, metadata);
        ASSERT_FALSE(bytes.isEmpty());
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        SCOPED_TRACE(source->typeIdentifier().toStdString());
        const auto properties = source->properties();
        EXPECT_EQ(properties->value(ImageProperty::orientation).toLongLong(), orientation);
        // The width is reported as stored, before any turn: orientation 6 keeps the 48 by 32
        // picture as 32 by 48, so this is 32.
        EXPECT_EQ(properties->value(ImageProperty::pixelWidth).toLongLong(), stored.width());
        expectUpright(*source);
        expectUpright(*source, 24); // the bounded decode turns the same way
    }
}

// The end of Range is exclusive, which gives 1 to 8.
INSTANTIATE_TEST_SUITE_P(OneToEight, ExifOrientation, ::testing::Range(1, 9));

TEST(ContainerOrientation, AvifRotationAndMirroringAreAppliedOnce)
{
    // irot turns anticlockwise; imir mode 1 exchanges left and right, mode 0 top and bottom.
    struct Case { int angle, mode, exif; };
    // A -1 stands for no rotation or no mirroring. With both present the rotation comes first: for
    // { 1, 1, 7 } the stored top left corner goes to the bottom left, then to the bottom right, as
    // EXIF 7 asks. Mirroring first would end at the top left, which is EXIF 5.
    const Case cases[] = { { 1, -1, 8 }, { 3, -1, 6 }, { 2, -1, 3 }, { -1, 1, 2 }, { -1, 0, 4 }, { 1, 1, 7 }, { 1, 0, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exif);
        const QByteArray bytes = PictureFixtures::avif(PictureFixtures::storedForOrientation(kUpright, c.exif), c.angle, c.mode);
        // Skipping leaves the whole test, not just this case.
        if (bytes.isEmpty())
            GTEST_SKIP() << "no AVIF encoder";
        const auto source = ImageSource::fromData(bytes);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->orientation(), c.exif);
        expectUpright(*source);
    }
}

TEST(ContainerOrientation, JxlCodestreamOrientation)
{
    for (int orientation : { 3, 6, 8 }) {
        // The orientation is passed twice: once to lay out the pixels, once to the JXL fixture as
        // the value the source must report.
        const auto source = ImageSource::fromData(PictureFixtures::jxl(PictureFixtures::storedForOrientation(kUpright, orientation), orientation));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->orientation(), orientation);
        expectUpright(*source);
    }
}

TEST(ContainerOrientation, HeifReportsItsPicturesUprightWithoutOrientation)
{
    // An EXIF orientation inside a HEIC does not turn the pixels again: libheif already did.
    const QByteArray bytes = PictureFixtures::heic(kUpright);
    if (bytes.isEmpty())
        GTEST_SKIP() << "no HEIC encoder";
    const auto source = ImageSource::fromData(bytes);
    ASSERT_TRUE(source);
    // 1 means upright as delivered, so decode() has no turn left to make.
    EXPECT_EQ(source->orientation(), 1);
    expectUpright(*source);
}

TEST(CameraRaw, DngIsDevelopedAndTurnedByItsOrientation)
{
    QTemporaryDir dir;
    for (int orientation : { 1, 6 }) {
        // A DNG is a TIFF on the outside; its DNG version tag (not its name) makes it RAW.
        const QString path = PictureFixtures::write(dir.filePath(QStringLiteral("p%1.tif").arg(orientation)),
            PictureFixtures::dng(64, 48, orientation));
        const auto source = ImageSource::open(path);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->format(), PictureFormat::raw);
        EXPECT_EQ(source->typeIdentifier(), QStringLiteral("com.adobe.raw-image"));
        EXPECT_EQ(source->orientation(), orientation);
        const auto picture = source->decode();
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->depth, Picture::Depth::sixteen);
        // The 64 by 48 picture comes out 48 by 64 under orientation 6, so the long side is then
        // the height.
        EXPECT_EQ(orientation == 6 ? picture->height : picture->width, 64);
        const auto half = source->decode({ 20, true }); // develops at half size first
        ASSERT_TRUE(half);
        EXPECT_EQ(qMax(half->width, half->height), 20);
    }
}

TEST(ContainerOrientation, DecodingWithoutOrientationKeepsStoredPixels)
{
    PictureFixtures::Metadata metadata;
    // The upright picture itself is labelled 6 here, so applying the label would give 32 by 48 and
    // fail the size checks below.
    metadata.orientation = 6;
    const auto source = ImageSource::fromData(PictureFixtures::withMetadata(PictureFixtures::png(kUpright), metadata));
    ASSERT_TRUE(source);
    const auto picture = source->decode({ 0, false });
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 48);
    EXPECT_EQ(picture->height, 32);
}

}
