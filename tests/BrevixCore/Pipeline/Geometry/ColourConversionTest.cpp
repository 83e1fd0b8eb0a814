/*
 * Flat pictures and a row of test colours are converted to sRGB by ColourConversion, once as a
 * copy with toSRGB and once inside a QImage with toSRGBInPlace. toSRGB returns an empty optional
 * when there is nothing to convert or the profile cannot be used, and toSRGBInPlace returns false.
 * The copy is checked first against known colours and then serves as the reference for the
 * in-place version.
 */
#include "BrevixCore/Pipeline/Geometry/ColourConversion.h"

#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

// Colours are given on the 0 to 255 scale for both depths. Multiplying by 257 maps that range
// exactly onto sixteen bits: 255 becomes 65535 and 200 becomes 51400.
Picture filled(Picture::Depth depth, int r, int g, int b, int a, const QByteArray& icc)
{
    Picture p = *Picture::allocate(4, 3, depth);
    p.iccProfile = icc;
    const int scale = depth == Picture::Depth::sixteen ? 257 : 1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int v[4] = { r, g, b, a };
            for (int c = 0; c < 4; ++c) {
                if (depth == Picture::Depth::sixteen)
                    p.row16(y)[4 * x + c] = quint16(v[c] * scale);
                else
                    p.row(y)[4 * x + c] = uchar(v[c]);
            }
        }
    return p;
}

// No profile counts as sRGB. The empty result tells the caller to go on with the picture it
// already has.
TEST(ColourConversion, SRGBPicturesNeedNothing)
{
    EXPECT_FALSE(ColourConversion::toSRGB(filled(Picture::Depth::eight, 10, 20, 30, 255, {})));
    EXPECT_FALSE(ColourConversion::toSRGB(Picture {}));
}

TEST(ColourConversion, DisplayP3BecomesEightBitSRGB)
{
    // Sixteen-bit input must come out at eight bits as well, with alpha 51400 back at exactly 200.
    for (const auto depth : { Picture::Depth::eight, Picture::Depth::sixteen }) {
        const auto converted = ColourConversion::toSRGB(filled(depth, 255, 0, 0, 200, PictureFixtures::displayP3Profile()));
        ASSERT_TRUE(converted);
        EXPECT_EQ(converted->depth, Picture::Depth::eight);
        EXPECT_EQ(QSize(converted->width, converted->height), QSize(4, 3));
        EXPECT_TRUE(converted->iccProfile.isEmpty());
        // The second pixel of the second row, so a mistake in stepping through rows or pixels can
        // show.
        const uchar* px = converted->row(1) + 4;
        // P3's red lies outside sRGB: it lands on sRGB's own red, not on a duller one.
        EXPECT_GE(px[0], 250);
        EXPECT_LE(px[1], 10);
        EXPECT_LE(px[2], 10);
        EXPECT_EQ(px[3], 200);
    }
    // Grey stays grey.
    const auto grey = ColourConversion::toSRGB(filled(Picture::Depth::eight, 128, 128, 128, 255, PictureFixtures::displayP3Profile()));
    ASSERT_TRUE(grey);
    EXPECT_NEAR(grey->row(0)[0], 128, 2);
    EXPECT_NEAR(grey->row(0)[1], 128, 2);
}

// The result is the same as for a picture that needs no conversion, so a caller cannot tell the
// two apart by it.
TEST(ColourConversion, UnreadableProfileGivesNothing)
{
    EXPECT_FALSE(ColourConversion::toSRGB(filled(Picture::Depth::eight, 1, 2, 3, 255, QByteArray(200, 'x'))));
}

TEST(ColourConversion, InPlaceOnAnOpaqueImageGivesTheCopysColours)
{
    // Five columns, one for each colour below. They are opaque, so the premultiplied format holds
    // them unchanged.
    QImage image(5, 2, QImage::Format_ARGB32_Premultiplied);
    const QRgb colours[] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(250, 240, 10), qRgb(30, 60, 90) };
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[x]);
    Picture picture = Picture::fromQImage(image);
    picture.iccProfile = PictureFixtures::displayP3Profile();
    const std::optional<Picture> copied = ColourConversion::toSRGB(picture);
    ASSERT_TRUE(copied);
    // QImage shares its pixels until one copy is written to; image has to keep the old colours for
    // the comparisons below.
    QImage inPlace = image;
    ASSERT_TRUE(ColourConversion::toSRGBInPlace(inPlace, PictureFixtures::displayP3Profile()));
    // Brought to the format of the in-place image so that the pixels compare like for like.
    const QImage expected = copied->toQImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_EQ(inPlace.pixel(x, 1), expected.pixel(x, 1)) << x;
    // P3's pure primaries clip to sRGB's; its mixtures move.
    EXPECT_NE(inPlace.pixel(3, 0), image.pixel(3, 0));
    EXPECT_NE(inPlace.pixel(4, 0), image.pixel(4, 0));

    // A grey profile's levels go through its curve, channel by channel.
    QImage levels = image;
    ASSERT_TRUE(ColourConversion::toSRGBInPlace(levels, PictureFixtures::greyProfile(1.6)));
    // This pixel is pure red, so its channels are 255 and 0, the two ends of the curve, and may
    // stay where they are. That the conversion did something is seen from the whole image, which
    // also has levels in between.
    const QRgb before = image.pixel(0, 1), after = levels.pixel(0, 1);
    EXPECT_GE(qRed(after), qRed(before));
    EXPECT_GE(qBlue(after), qBlue(before));
    EXPECT_NE(levels, image);

    // Nothing to do, or nothing lcms2 can use as an RGB or grey profile: the image stays as it was.
    for (const QByteArray& profile : { QByteArray(), QByteArray(200, 'x') }) {
        // A fresh copy each time; a refusal must leave it equal to the original, with no
        // half-converted rows.
        QImage same = image;
        EXPECT_FALSE(ColourConversion::toSRGBInPlace(same, profile));
        EXPECT_EQ(same, image);
    }
}

}
