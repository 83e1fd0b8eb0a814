/*
 * Checks how ICC profiles are told apart, converted and repaired. A table puts the same questions
 * to each profile, where an empty array stands for no profile on the way in and for nothing to
 * embed on the way out. One-pixel pictures then go through toSRGB, which gives a picture or
 * nothing. The mending tests patch single bytes and compare whole arrays, so a stray change
 * anywhere else in the profile fails too.
 */
#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/Decoders/ProfileMending.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <lcms2.h>

namespace {

// lcms2 is asked twice: with a null buffer it only reports the size, and the second call fills an
// array of that size. The handle must be closed by its creator.
QByteArray lcmsSRGBProfile()
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

Picture onePixel(uchar r, uchar g, uchar b, uchar a, const QByteArray& icc)
{
    Picture picture = *Picture::allocate(1, 1, Picture::Depth::eight);
    const char bytes[4] = { char(r), char(g), char(b), char(a) };
    // One eight-bit pixel is four bytes in the order red, green, blue, alpha, so this replaces the
    // whole pixel buffer.
    picture.pixels = QByteArray(bytes, 4);
    picture.iccProfile = icc;
    return picture;
}

}

TEST(ColourProfiles, SRGBWhoeverWroteItAndNothingElse)
{
    struct Case {
        const char* name;
        QByteArray icc;
        bool srgb;
        bool embedded;
    };
    const Case cases[] = {
        { "no profile", {}, true, false },
        { "Qt's sRGB", QColorSpace(QColorSpace::SRgb).iccProfile(), true, false },
        { "lcms2's sRGB", lcmsSRGBProfile(), true, false },
        { "Display P3", PictureFixtures::displayP3Profile(), false, true },
        { "linear sRGB", QColorSpace(QColorSpace::SRgbLinear).iccProfile(), false, true },
        { "a grey profile", PictureFixtures::greyProfile(), false, false },
        { "bytes that are no profile", QByteArray(300, 'x'), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fixture that failed to make its profile would be empty and count as sRGB. This stops
        // the run before such a case can mislead.
        ASSERT_TRUE(c.icc.isEmpty() == (QByteArrayView(c.name) == "no profile"));
        EXPECT_EQ(ColourProfiles::isSRGB(c.icc), c.srgb);
        // An sRGB profile gives nothing to embed although it is valid, since a picture without a
        // profile already counts as sRGB.
        EXPECT_EQ(ColourProfiles::embeddable(c.icc), c.embedded ? c.icc : QByteArray());
        // A grey profile is embedded only in a file written as one grey component.
        const bool grey = QByteArrayView(c.name) == "a grey profile";
        EXPECT_EQ(ColourProfiles::isGrey(c.icc), grey);
        EXPECT_EQ(ColourProfiles::embeddableGrey(c.icc), grey ? c.icc : QByteArray());
        EXPECT_EQ(ColourProfiles::isDamaged(c.icc), QByteArrayView(c.name) == "bytes that are no profile");
    }
}

TEST(ColourProfiles, ToSRGBConvertsColoursAndDropsTheProfile)
{
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    // Grey stays grey (both spaces share white and curve); P3's pure green lies beyond sRGB and
    // comes out as sRGB's strongest green; alpha is carried unchanged.
    const auto grey = ColourProfiles::toSRGB(onePixel(128, 128, 128, 255, p3));
    ASSERT_TRUE(grey);
    EXPECT_TRUE(grey->iccProfile.isEmpty());
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(uchar(grey->pixels[c]), 128, 2);

    const auto green = ColourProfiles::toSRGB(onePixel(0, 255, 0, 77, p3));
    ASSERT_TRUE(green);
    EXPECT_LT(uchar(green->pixels[0]), 20);
    EXPECT_GT(uchar(green->pixels[1]), 240);
    EXPECT_EQ(uchar(green->pixels[3]), 77);

    const Picture srgb = onePixel(10, 200, 30, 255, {});
    EXPECT_EQ(ColourProfiles::toSRGB(srgb), srgb);
    EXPECT_FALSE(ColourProfiles::toSRGB(Picture {}));
    // Damaged bytes are refused, not taken for sRGB as a missing profile is.
    EXPECT_FALSE(ColourProfiles::toSRGB(onePixel(1, 2, 3, 255, QByteArray(300, 'x'))));
}

TEST(ColourProfiles, ToSRGBTakesDeepAndPremultipliedPictures)
{
    Picture deep = *Picture::allocate(1, 1, Picture::Depth::sixteen);
    deep.premultiplied = true;
    quint16* p = deep.row16(0);
    p[0] = 16448, p[1] = 0, p[2] = 0, p[3] = 32896; // straight red 128/255 at half alpha
    const auto out = ColourProfiles::toSRGB(deep);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->depth, Picture::Depth::eight);
    EXPECT_FALSE(out->premultiplied);
    // Undoing the premultiplication gives 16448 / 32896 = 0.5, which is 127.5 of 255, hence the
    // tolerance of 1. Alpha is exact: 32896 / 257 = 128.
    EXPECT_NEAR(uchar(out->pixels[0]), 128, 1);
    EXPECT_EQ(uchar(out->pixels[3]), 128);
}

// Only the rendering intent is mended, and only when it is none of the four the ICC defines: a
// byte-swapped one is read the right way round, anything else becomes perceptual.
TEST(ProfileMending, AnUnknownRenderingIntentIsMendedAndNothingElse)
{
    const QByteArray grey = PictureFixtures::greyProfile(1.6);
    // Writes the intent big-endian into header bytes 64 to 67 of a copy, so grey itself stays as
    // it was. 0x01000000 is stored as 01 00 00 00, where a proper 1 is 00 00 00 01.
    const auto withIntent = [&](quint32 intent) {
        QByteArray icc = grey;
        for (int i = 0; i < 4; ++i)
            icc[64 + i] = char(intent >> (24 - 8 * i));
        return icc;
    };
    // Swapped round, 0x03000000 reads 3 and is accepted, but 0x04000000 reads 4, one past the last
    // defined intent, and becomes 0. The values 2 and 0 are valid already and stay.
    const std::pair<quint32, quint32> intents[] = {
        {0x01000000, 1}, {0x03000000, 3}, {0x04000000, 0}, {0x12345678, 0}, {0xFFFFFFFF, 0}, {2, 2}, {0, 0},
    };
    for (const auto& [stored, meant] : intents)
        EXPECT_EQ(ProfileMending::mended(withIntent(stored)), withIntent(meant)) << std::hex << stored;
    // What is no profile header comes back as it is.
    EXPECT_EQ(ProfileMending::mended(withIntent(0x01000000).left(100)), withIntent(0x01000000).left(100));
    // A profile header carries the signature acsp at bytes 36 to 39. With its first letter spoilt,
    // even a swapped intent is left alone.
    QByteArray noSignature = withIntent(0x01000000);
    noSignature[36] = 'x';
    EXPECT_EQ(ProfileMending::mended(noSignature), noSignature);
}

TEST(ProfileMending, APngsProfileIsReadFromItsChunkWholeOrNotAtAll)
{
    const QByteArray icc = PictureFixtures::greyProfile(1.6);
    QImage grey(4, 4, QImage::Format_Grayscale8);
    grey.fill(100);
    const QByteArray png = PictureFixtures::png(grey);
    const QByteArray with = PictureFixtures::withIccChunk(png, icc);
    EXPECT_EQ(ProfileMending::pngChunkProfile(with), icc);
    EXPECT_TRUE(ProfileMending::pngChunkProfile(png).isEmpty());
    // The chunk's stream cut short, or the chunk itself beyond the file's end.
    const qsizetype chunk = with.indexOf("iCCP") - 4;
    QByteArray cutStream = with;
    // Lowers the last length byte by 8, so the chunk claims to end before its compressed stream
    // does.
    cutStream[chunk + 3] = char(uchar(cutStream[chunk + 3]) - 8);
    EXPECT_TRUE(ProfileMending::pngChunkProfile(cutStream).isEmpty());
    // Keeps the length, the type and only 12 bytes of the chunk's data.
    EXPECT_TRUE(ProfileMending::pngChunkProfile(with.left(chunk + 20)).isEmpty());
}
