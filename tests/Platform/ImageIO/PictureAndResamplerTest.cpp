/*
 * Checks the in-memory picture type, its resizing and its turning against answers worked out apart
 * from the code under test. Small images or raw samples go in, one operation runs, and the result
 * is compared with literals, with integer arithmetic or with a hand-written coordinate map. Most
 * tests run at 8 and 16 bits a channel, because the two depths are read through different row
 * accessors. The orientation tests build on each other: picture turns are checked against the map,
 * QImage turns against picture turns, and combined turns against two QImage turns in a row.
 */
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/OrientationTransform.h"
#include "Platform/ImageIO/Picture.h"
#include "Platform/ImageIO/Resampler.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>

#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(Picture, RoundTripsThroughQImageAtBothDepths)
{
    const QImage eight = PictureFixtures::quadrants(6, 4, true);
    QImage sixteen = eight.convertToFormat(QImage::Format_RGBA64);
    // This is the green sample of the row's first pixel. Widening an 8-bit value v gives v * 257,
    // and 0x0102 (258) is no multiple of 257, so a trip through 8 bits would change it.
    reinterpret_cast<quint16*>(sixteen.scanLine(1))[1] = 0x0102; // a value 8 bits cannot hold
    for (const QImage& image : { eight.convertToFormat(QImage::Format_RGBA8888), sixteen,
             eight.convertToFormat(QImage::Format_RGBA8888_Premultiplied) }) {
        const Picture picture = Picture::fromQImage(image);
        // QImage's depth counts bits per pixel, so four 16-bit channels make 64 and both 8-bit
        // formats make 32.
        EXPECT_EQ(picture.depth, image.depth() == 64 ? Picture::Depth::sixteen : Picture::Depth::eight);
        EXPECT_EQ(picture.premultiplied, image.format() == QImage::Format_RGBA8888_Premultiplied);
        QImage expected = image;
        expected.setColorSpace(QColorSpace::SRgb); // an image without a space is read as sRGB
        EXPECT_EQ(picture.toQImage(), expected);
    }
}

TEST(Picture, AllocationIsBoundedBeforeAnythingIsReserved)
{
    EXPECT_FALSE(Picture::allocate(0, 10, Picture::Depth::eight));
    // Only 65536 pixels in all, so it is the length of the side that is refused here, not the
    // area.
    EXPECT_FALSE(Picture::allocate(65536, 1, Picture::Depth::eight));
    EXPECT_FALSE(Picture::allocate(20000, 20000, Picture::Depth::eight)); // 4e8 pixels > 2^28
    EXPECT_TRUE(Picture::allocate(16384, 4, Picture::Depth::sixteen));
}

TEST(Picture, PremultiplyAndBack)
{
    auto picture = *Picture::allocate(1, 1, Picture::Depth::eight);
    uchar* p = picture.row(0);
    // Half-transparent: 200 * 128 / 255 = 100.4 is stored as 100, and 100 * 128 / 255 = 50.2 as
    // 50.
    p[0] = 200, p[1] = 100, p[2] = 0, p[3] = 128;
    const Picture pre = picture.premultipliedCopy();
    EXPECT_EQ(pre.row(0)[0], 100);
    EXPECT_EQ(pre.row(0)[1], 50);
    const Picture back = pre.unpremultipliedCopy();
    // The rounding on the way in cannot be undone: 100 * 255 / 128 = 199.2, not 200, hence the
    // tolerance of one.
    EXPECT_NEAR(back.row(0)[0], 200, 1);
    EXPECT_NEAR(back.row(0)[1], 100, 1);
}

// The copy changes only rows holding a see-through pixel, and never the picture it came from
// (whose pixels it shares until then); an opaque picture is not copied at all. At 16 bits the
// largest products still come out exact.
TEST(Picture, PremultiplyingLeavesTheOriginalAndOpaqueRowsAlone)
{
    for (const Picture::Depth depth : { Picture::Depth::eight, Picture::Depth::sixteen }) {
        const quint32 max = depth == Picture::Depth::eight ? 0xff : 0xffff;
        Picture picture = *Picture::allocate(3, 3, depth);
        const auto at = [&](Picture& p, int x, int y, int c) -> quint32 {
            return depth == Picture::Depth::eight ? p.row(y)[4 * x + c] : p.row16(y)[4 * x + c];
        };
        const auto set = [&](int x, int y, int c, quint32 v) {
            if (depth == Picture::Depth::eight)
                picture.row(y)[4 * x + c] = uchar(v);
            else
                picture.row16(y)[4 * x + c] = quint16(v);
        };
        // Colours run from max down to max - 4, close to the top of the range, so that the
        // products with alpha are about as large as they get.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < 4; ++c)
                    set(x, y, c, c == 3 ? max : max - quint32(x + c));
        // Equal data pointers show that the opaque picture's copy still shares its buffer; equal
        // bytes alone would not. constData() is used because it does not detach.
        const Picture opaque = picture;
        EXPECT_EQ(opaque.premultipliedCopy().pixels.constData(), opaque.pixels.constData()) << int(depth);

        // At 8 bits these are 0, 127 and 254. They go into the middle row only, which leaves an
        // opaque row above and below it.
        const quint32 alphas[] = { 0, max / 2, max - 1 };
        for (int x = 0; x < 3; ++x)
            set(x, 1, 3, alphas[x]);
        const QByteArray before = picture.pixels;
        Picture pre = picture.premultipliedCopy();
        EXPECT_EQ(picture.pixels, before) << int(depth);
        for (int x = 0; x < 3; ++x) {
            for (int c = 0; c < 3; ++c) {
                const quint64 v = max - quint32(x + c);
                // Adding max / 2 before the integer division rounds to nearest. At 8 bits, x = 1
                // and c = 0 give v = 254 and alpha 127: (32258 + 127) / 255 = 127, where the bare
                // quotient 126.5 would be cut to 126.
                EXPECT_EQ(at(pre, x, 1, c), (v * alphas[x] + max / 2) / max) << int(depth) << " " << x << " " << c;
                EXPECT_EQ(at(pre, x, 0, c), v);
                EXPECT_EQ(at(pre, x, 2, c), v);
            }
            EXPECT_EQ(at(pre, x, 1, 3), alphas[x]);
        }
    }
}

// One pixel a shade short of opaque, anywhere in the picture and at either depth, makes it
// see-through; a picture opaque to the last pixel does not.
TEST(Picture, TransparencyIsFoundInAnyPixel)
{
    for (const Picture::Depth depth : { Picture::Depth::eight, Picture::Depth::sixteen }) {
        const int opaque = depth == Picture::Depth::eight ? 0xff : 0xffff;
        // The four corners of the 37 x 23 picture and one pixel inside it, so the first and last
        // pixels of both the first and the last row are covered.
        const QPoint places[] = { { 0, 0 }, { 36, 0 }, { 17, 11 }, { 0, 22 }, { 36, 22 } };
        for (const QPoint place : places) {
            // A fresh picture for each place, so that a pixel changed for an earlier place cannot
            // answer for this one.
            Picture picture = *Picture::allocate(37, 23, depth);
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    for (int c = 0; c < 4; ++c) {
                        // Colour stays at 249 or less, below full alpha at either depth, so a scan
                        // that took a colour sample for alpha would report transparency in the
                        // opaque picture.
                        const int value = c == 3 ? opaque : (x * 7 + y * 3 + c) % 250;
                        if (depth == Picture::Depth::eight)
                            picture.row(y)[4 * x + c] = uchar(value);
                        else
                            picture.row16(y)[4 * x + c] = quint16(value);
                    }
            EXPECT_FALSE(picture.hasTransparency()) << int(depth);
            if (depth == Picture::Depth::eight)
                picture.row(place.y())[4 * place.x() + 3] = 0xfe;
            else
                picture.row16(place.y())[4 * place.x() + 3] = 0xfffe;
            EXPECT_TRUE(picture.hasTransparency()) << int(depth) << " at " << place.x() << "," << place.y();
        }
    }
}

TEST(Resampler, FittedSizeRoundsHalvesAwayAndNeverEnlarges)
{
    struct Case { int w, h, max, ew, eh; };
    // A limit of 0 means no limit. A side never shrinks to nothing: 1 x 5000 to 100 would be 0.02
    // wide and becomes 1. For 5 x 3 to 2, the short side is 3 * 2 / 5 = 1.2, so 1.
    const Case cases[] = { { 4000, 3000, 2560, 2560, 1920 }, { 5120, 2880, 2048, 2048, 1152 }, { 1000, 800, 2000, 1000, 800 },
        { 1, 5000, 100, 1, 100 }, { 3, 2, 2, 2, 1 }, { 5, 3, 2, 2, 1 }, { 400, 300, 0, 400, 300 } };
    for (const Case& c : cases)
        EXPECT_EQ(Resampler::fittedSize(c.w, c.h, c.max), std::make_pair(c.ew, c.eh)) << c.w << "x" << c.h << " to " << c.max;
}

TEST(Resampler, FlatColourStaysFlatAndTransparentPixelsDoNotBleed)
{
    QImage image(64, 64, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    for (int y = 0; y < 64; ++y)
        for (int x = 32; x < 64; ++x)
            image.setPixelColor(x, y, QColor(0, 0, 255));
    // The transparent half holds red colour values under alpha 0: they must not tint the blue.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixelColor(x, y, QColor(255, 0, 0, 0));
    // A reduction by 4 widens the filter to 12 source pixels each side of its centre. Output
    // column 8 is centred on source 34 and reaches back to 22, well into the transparent red;
    // columns 0 and 15 (centres 2 and 62) see one half only.
    const auto small = Resampler::resize(Picture::fromQImage(image), 16, 16);
    ASSERT_TRUE(small);
    const QImage out = small->toQImage();
    for (int y = 0; y < 16; ++y) {
        const QColor edge = out.pixelColor(8, y); // first column of the blue half
        EXPECT_EQ(edge.red(), 0);
        EXPECT_EQ(edge.blue(), 255);
        EXPECT_EQ(out.pixelColor(15, y), QColor(0, 0, 255));
        EXPECT_EQ(out.pixelColor(0, y).alpha(), 0);
    }
}

TEST(Resampler, SixteenBitPicturesStaySixteenBit)
{
    auto picture = *Picture::allocate(10, 10, Picture::Depth::sixteen);
    // Forty samples are ten pixels of four channels, every fourth one being alpha.
    for (int y = 0; y < 10; ++y)
        for (int i = 0; i < 40; ++i)
            picture.row16(y)[i] = i % 4 == 3 ? 0xffff : 0x1234;
    const auto small = Resampler::resize(picture, 3, 3);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->depth, Picture::Depth::sixteen);
    // 0x1234 is 4660, which is not a multiple of 257, so it could not come back from an 8-bit
    // step. The weights have to sum to 1 for a flat colour to stay put.
    EXPECT_EQ(small->row16(1)[0], 0x1234);
}

TEST(BoundedDecode, LongEdgeIsMetWithoutEnlarging)
{
    struct Case { QByteArray bytes; int max; int w, h; };
    const QImage image = PictureFixtures::quadrants(400, 300);
    // The short side follows the long one: 300 * 250 / 400 = 187.5 is expected as 188, and a limit
    // of 1000 leaves 400 x 300 alone.
    const Case cases[] = {
        { PictureFixtures::jpeg(image), 100, 100, 75 },  // DCT scaling, then the resampler
        { PictureFixtures::jpeg(image), 250, 250, 188 },
        { PictureFixtures::png(image), 100, 100, 75 },
        { PictureFixtures::webp(image, false), 120, 120, 90 },
        { PictureFixtures::jpeg(image), 1000, 400, 300 },
    };
    for (const Case& c : cases) {
        const auto picture = ImageSource::fromData(c.bytes)->decode({ c.max, true });
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, c.w);
        EXPECT_EQ(picture->height, c.h);
    }
}

TEST(OrientationTransform, ContainerTransformsAsExifOrientations)
{
    using namespace OrientationTransform;
    // The first argument counts anticlockwise quarter turns, so one turn is EXIF 8 and three are
    // EXIF 6. The mirror comes on top: a half turn mirrored left to right is a top-to-bottom flip,
    // 4.
    EXPECT_EQ(fromContainer(0, std::nullopt), 1);
    EXPECT_EQ(fromContainer(1, std::nullopt), 8);
    EXPECT_EQ(fromContainer(2, std::nullopt), 3);
    EXPECT_EQ(fromContainer(3, std::nullopt), 6);
    EXPECT_EQ(fromContainer(0, MirrorLeftRight), 2);
    EXPECT_EQ(fromContainer(0, MirrorTopBottom), 4);
    EXPECT_EQ(fromContainer(2, MirrorLeftRight), 4);
}

// Every pixel different, and larger than one tile of the QImage walk in both directions.
QImage numbered(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // Red holds x and green holds y, which keeps pixels distinct only while both sides are at most
    // 256.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x, y, (x * 7 + y) & 0xff, 255 - (x & 0x0f)));
    image.setColorSpace(QColorSpace::SRgb); // as a Picture comes back from toQImage()
    return image;
}

// Where EXIF orientation o puts source pixel (x, y) of a w x h picture, written out case by case.
QPoint exifTarget(int o, int x, int y, int w, int h)
{
    // Orientations 5 to 8 give an h x w result. For o = 6 in a 4 x 3 picture, (0, 0) goes to (2,
    // 0), the top right corner: a clockwise quarter turn.
    switch (o) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {h - 1 - y, x};
    case 7: return {h - 1 - y, w - 1 - x};
    case 8: return {y, w - 1 - x};
    default: return {x, y};
    }
}

TEST(OrientationTransform, PicturesLandWhereEachOrientationSaysAtBothDepths)
{
    // Odd sides, neither a whole number of tiles, so partial tiles at both edges are walked.
    const QImage image = numbered(131, 67);
    for (const Picture& picture : {Picture::fromQImage(image), Picture::fromQImage(image.convertToFormat(QImage::Format_RGBA64))}) {
        const int bpp = picture.bytesPerPixel();
        for (int o = 1; o <= 8; ++o) {
            const Picture out = OrientationTransform::apply(picture, o);
            ASSERT_EQ(out.depth, picture.depth);
            const bool swap = OrientationTransform::swapsSides(o);
            // The sizes must stop the test when wrong, because the loop below reads the output at
            // positions worked out from them.
            ASSERT_EQ(out.width, swap ? picture.height : picture.width) << o;
            ASSERT_EQ(out.height, swap ? picture.width : picture.height) << o;
            // Mismatches are counted and reported once, as each orientation compares 8777 pixels.
            int wrong = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const QPoint t = exifTarget(o, x, y, picture.width, picture.height);
                    wrong += std::memcmp(out.row(t.y()) + t.x() * bpp, picture.row(y) + x * bpp, size_t(bpp)) != 0;
                }
            EXPECT_EQ(wrong, 0) << "orientation " << o << " at " << bpp << " bytes a pixel";
        }
        EXPECT_FALSE(OrientationTransform::oriented(picture, 1));
        EXPECT_FALSE(OrientationTransform::oriented(picture, 9));
    }
}

TEST(OrientationTransform, QImageTurnsMoveThePixelsThePicturesDo)
{
    const QImage image = numbered(70, 45);
    const Picture picture = Picture::fromQImage(image);
    // 0 and 9 lie outside the EXIF range; both overloads must treat them alike.
    for (int orientation = 0; orientation <= 9; ++orientation) {
        const QImage turned = OrientationTransform::apply(image, orientation);
        // Brought to the source's format, since QImages of different formats do not compare equal.
        const QImage expected = OrientationTransform::apply(picture, orientation).toQImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(turned.format(), QImage::Format_ARGB32) << orientation;
        EXPECT_EQ(turned, expected) << orientation;
    }
}

TEST(OrientationTransform, CombinedIsBothInOnePass)
{
    // Unequal sides, so a combination that wrongly swaps them already differs in size.
    const QImage image = numbered(5, 3);
    for (int first = 1; first <= 8; ++first)
        for (int second = 1; second <= 8; ++second) {
            const QImage twice = OrientationTransform::apply(OrientationTransform::apply(image, first), second);
            // For example 6 then 6, two clockwise quarter turns, must equal 3, the half turn.
            EXPECT_EQ(OrientationTransform::apply(image, OrientationTransform::combined(first, second)), twice)
                << first << " then " << second;
        }
    // A value outside 1 to 8 counts as no turn, on either side.
    EXPECT_EQ(OrientationTransform::combined(0, 6), 6);
    EXPECT_EQ(OrientationTransform::combined(6, 9), 6);
}

}
