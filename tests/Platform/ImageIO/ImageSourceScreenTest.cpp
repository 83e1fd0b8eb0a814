// A JPEG made small for the screen in its inverse DCT: the steps of its size, and the pixels a
// full decode gives, in the screen's pixel order.
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/OrientationTransform.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A picture with detail in every block, so that a wrong colour order or a lost row shows.
QImage detailed(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 5) & 0xff, (y * 9) & 0xff, ((x + y) * 3) & 0xff));
    return image;
}

TEST(ImageSourceScreen, ShrinksByTheLargestEighthWithinTheEdge)
{
    const auto source = ImageSource::fromData(PictureFixtures::jpeg(detailed(400, 300), 90));
    ASSERT_TRUE(source);
    // libjpeg rounds a scaled side up: 300 * 5 / 8 = 187.5 gives 188.
    const struct {
        int maxLongEdge;
        QSize size;
    } cases[] = {
        { 0, { 400, 300 } },   // full size
        { 4096, { 400, 300 } }, // never enlarged
        { 400, { 400, 300 } },
        { 399, { 350, 263 } }, // 7/8
        { 256, { 250, 188 } }, // 5/8: 6/8 would be 300 wide
        { 40, { 50, 38 } },    // even 1/8 is larger: 1/8
    };
    for (const auto& c : cases) {
        const std::optional<QImage> image = source->decodeJpegForScreen(c.maxLongEdge);
        ASSERT_TRUE(image) << c.maxLongEdge;
        EXPECT_EQ(image->size(), c.size) << c.maxLongEdge;
        EXPECT_EQ(image->format(), QImage::Format_ARGB32_Premultiplied);
    }
    EXPECT_FALSE(ImageSource::fromData(PictureFixtures::png(detailed(40, 30)))->decodeJpegForScreen(0));
}

TEST(ImageSourceScreen, PixelsAreTheFullDecodesInTheScreensOrder)
{
    const QImage colour = detailed(40, 30);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        { "colour", PictureFixtures::jpeg(colour, 90) },
        { "grey", PictureFixtures::jpeg(colour.convertToFormat(QImage::Format_Grayscale8), 90) },
        { "progressive 2x2", PictureFixtures::jpegLaidOut(colour, true, 2, 2) },
        { "cmyk", PictureFixtures::jpegCmyk(24, 16, 40, 200, 90, 10) },
        { "p3 profile, colours as stored", PictureFixtures::jpeg(colour, 90, PictureFixtures::displayP3Profile()) },
    };
    for (const auto& c : cases) {
        const auto source = ImageSource::fromData(c.bytes);
        ASSERT_TRUE(source) << c.name;
        const std::optional<Picture> whole = source->decode({ 0, false });
        const std::optional<QImage> screen = source->decodeJpegForScreen(0);
        ASSERT_TRUE(whole && screen) << c.name;
        const QImage expected = whole->toQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(screen->size(), expected.size()) << c.name;
        for (int y = 0; y < expected.height(); ++y)
            ASSERT_EQ(std::memcmp(screen->constScanLine(y), expected.constScanLine(y), size_t(expected.width()) * 4), 0)
                << c.name << " row " << y;
    }
}

TEST(ImageSourceScreen, TurnedBandByBandAsTheWholePictureTurns)
{
    // Taller than several bands, and a width that is no multiple of a tile, whole and shrunk.
    const struct {
        const char* name;
        QByteArray bytes;
        int maxLongEdge;
    } cases[] = {
        { "colour", PictureFixtures::jpeg(detailed(70, 150), 90), 0 },
        { "colour at 3/8", PictureFixtures::jpeg(detailed(70, 150), 90), 60 },
        { "cmyk", PictureFixtures::jpegCmyk(40, 72, 40, 200, 90, 10), 0 },
    };
    for (const auto& c : cases) {
        const auto source = ImageSource::fromData(c.bytes);
        ASSERT_TRUE(source) << c.name;
        const std::optional<QImage> stored = source->decodeJpegForScreen(c.maxLongEdge, 1);
        ASSERT_TRUE(stored) << c.name;
        for (int orientation = 2; orientation <= 8; ++orientation) {
            const std::optional<QImage> turned = source->decodeJpegForScreen(c.maxLongEdge, orientation);
            ASSERT_TRUE(turned) << c.name << " " << orientation;
            EXPECT_EQ(*turned, OrientationTransform::apply(*stored, orientation)) << c.name << " " << orientation;
        }
    }
}

}
