/*
 * Checks that a picture with few colours can be turned into an indexed PNG with the same pixels,
 * and that the smallest candidate file is the one kept. Tests that produce files build a Picture
 * from a list of colours, encode it through Qt as the platform file, and pass both on: the
 * platform file sets the size to beat and supplies the chunks to carry over. Headers are then
 * compared as chunk bytes and pixels by decoding both files.
 */
#include "BrevixCore/Pipeline/Png/PNGPostSteps.h"
#include "BrevixCore/Pipeline/Png/PNGQuantiser.h"
#include "BrevixCore/Pipeline/Png/PNGRepacker.h"

#include "PngFixtures.h"

#include <QBuffer>
#include <QColorSpace>

#include <gtest/gtest.h>

#include <lcms2.h>

using PNGWriter::Colour;
using namespace PngFixtures;

namespace {

// A picture whose pixels take the colours in a scattered order that deflate cannot predict, and
// every colour at least once.
Picture picture(int width, int height, const std::vector<Colour>& colours, bool premultiplied = false)
{
    Picture p = *Picture::allocate(width, height, Picture::Depth::eight);
    p.premultiplied = premultiplied;
    // A fixed seed makes every run produce the same pixels, so size comparisons between files are
    // repeatable.
    quint32 state = 12345;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1664525u + 1013904223u;
        // The first colours.size() pixels take the colours in list order, so the picture needs at
        // least that many pixels to show them all, and the list must not be empty. Later picks
        // drop the low 8 bits of the state, because the low bits of a generator that wraps at a
        // power of two repeat after short cycles.
        const size_t pick = size_t(i) < colours.size() ? size_t(i) : (state >> 8) % colours.size();
        const Colour& c = colours[pick];
        uchar* px = p.row(i / width) + 4 * (i % width);
        // The bytes are stored as given. With premultiplied set, the caller must pass colours
        // already multiplied by their alpha.
        px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
    }
    return p;
}

// Red repeats after 256 entries, but blue, at half the speed, keeps them apart: entry 0 is (0, 0,
// 0, 200) and entry 256 is (0, 0, 128, 200). Even entries are translucent, so alpha takes part in
// the count.
std::vector<Colour> distinctColours(int count)
{
    std::vector<Colour> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back({quint8(i), quint8(i * 37), quint8(i / 2), quint8(i % 2 ? 255 : 200)});
    return colours;
}

// The platform file: what the PNG encoder writes for the picture, with optional text.
QByteArray platformPNG(const Picture& p, const QString& comment = {})
{
    QImage image = p.toQImage();
    if (!comment.isEmpty())
        image.setText("Comment", comment);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// Takes ownership of the profile and closes it, so a freshly created handle can be passed straight
// in. The first save, with no buffer, only asks for the size; the second fills the buffer.
QByteArray lcmsProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

}

TEST(PngQuantiser, TwoColourPictureBecomesAOneBitFileWithTheSamePixels)
{
    const Picture p = picture(40, 30, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    const QByteArray platform = platformPNG(p);
    const auto png = PNGQuantiser::palettePNG(p, platform);
    ASSERT_TRUE(png);
    EXPECT_LT(png->size(), platform.size());
    // Depth 1 and colour type 3, which is PNG's indexed type.
    EXPECT_EQ(chunkData(*png, "IHDR"), ihdr(40, 30, 1, 3));
    EXPECT_EQ(decoded(*png), decoded(platform));
}

TEST(PngQuantiser, AtMost256ColoursCountingAlpha)
{
    // 256 entries where half differ only in alpha.
    const auto exact = PNGQuantiser::palette(picture(64, 64, distinctColours(256)));
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->palette.size(), 256u);
    // One colour more than an 8-bit index can address gives no palette at all, rather than an
    // approximated one.
    EXPECT_FALSE(PNGQuantiser::palette(picture(64, 64, distinctColours(257))));

    const Picture p = picture(64, 64, distinctColours(256));
    const auto png = PNGQuantiser::palettePNG(p, platformPNG(p));
    ASSERT_TRUE(png);
    EXPECT_EQ(chunkData(*png, "IHDR"), ihdr(64, 64, 8, 3));
    EXPECT_EQ(decoded(*png), decoded(platformPNG(p)));
}

TEST(PngQuantiser, TransparentPixelsShareOneEntryAndTranslucentEntriesComeFirst)
{
    const Picture p = picture(30, 20, {{9, 9, 9, 255}, {1, 2, 3, 0}, {200, 100, 50, 128}, {7, 7, 7, 0}, {0, 0, 0, 255}});
    const auto indexed = PNGQuantiser::palette(p);
    ASSERT_TRUE(indexed);
    // Both colours with alpha 0 fold into (0, 0, 0, 0), while opaque black stays an entry of its
    // own. The opaque colours follow in the order in which the picture first shows them, 9, 9, 9
    // before black.
    EXPECT_EQ(indexed->palette, (std::vector<Colour>{{0, 0, 0, 0}, {200, 100, 50, 128}, {9, 9, 9, 255}, {0, 0, 0, 255}}));
    for (int i = 0; i < 600; ++i) {
        const uchar* px = p.row(i / 30) + 4 * (i % 30);
        const Colour& entry = indexed->palette[indexed->indices[size_t(i)]];
        // The colour hidden under alpha 0 is not kept, so those pixels are expected as all zeros
        // instead of their stored bytes.
        const Colour expected = px[3] == 0 ? Colour{0, 0, 0, 0} : Colour{px[0], px[1], px[2], px[3]};
        EXPECT_EQ(entry, expected) << i;
    }

    const auto png = PNGQuantiser::palettePNG(p, platformPNG(p));
    ASSERT_TRUE(png);
    // One alpha byte each for the first two entries, 0 and 128. The opaque entries need none,
    // which is what putting translucent entries first gains.
    EXPECT_EQ(chunkData(*png, "tRNS"), QByteArray::fromHex("0080"));
}

TEST(PngQuantiser, PremultipliedColourIsStraightenedWithRounding)
{
    // 64 at alpha 128 is 127.5 straight, which rounds away from zero.
    const auto indexed = PNGQuantiser::palette(picture(2, 2, {{64, 1, 128, 128}, {0, 0, 0, 255}}, true));
    ASSERT_TRUE(indexed);
    // Each channel is c × 255 / 128: 64 gives 127.5 and becomes 128, 1 gives 1.99 and becomes 2,
    // and 128 gives exactly 255.
    EXPECT_EQ(indexed->palette.front(), (Colour{128, 2, 255, 128}));
}

TEST(PngQuantiser, OnlyEightBitSRGBPicturesQualify)
{
    const Picture plain = picture(4, 4, {{1, 2, 3, 255}});
    auto withProfile = [&](const QByteArray& icc) {
        Picture p = plain;
        p.iccProfile = icc;
        return p;
    };
    Picture sixteen = *Picture::allocate(4, 4, Picture::Depth::sixteen);
    // One flat colour would fit any palette, which leaves the depth as the ground for refusing
    // this picture.
    sixteen.pixels.fill('\0');
    cmsCIExyY d65{0.3127, 0.3290, 1};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);

    struct Case { const char* name; Picture picture; bool qualifies; };
    // Linear sRGB has the primaries of sRGB with another tone curve and still qualifies; the wider
    // RGB spaces and grey do not. Bytes that do not parse as a profile are refused, not treated as
    // a missing profile.
    const Case cases[] = {
        {"no profile", plain, true},
        {"sRGB", withProfile(QColorSpace(QColorSpace::SRgb).iccProfile()), true},
        {"sRGB from lcms", withProfile(lcmsProfile(cmsCreate_sRGBProfile())), true},
        {"linear sRGB", withProfile(QColorSpace(QColorSpace::SRgbLinear).iccProfile()), true},
        {"Display P3", withProfile(QColorSpace(QColorSpace::DisplayP3).iccProfile()), false},
        {"Adobe RGB", withProfile(QColorSpace(QColorSpace::AdobeRgb).iccProfile()), false},
        {"grey", withProfile(lcmsProfile(cmsCreateGrayProfile(&d65, linear))), false},
        {"unreadable profile", withProfile("not a profile at all"), false},
        {"16-bit", sixteen, false},
        {"empty", Picture{}, false},
    };
    // The grey profile has already been saved to bytes in the table, so nothing below needs the
    // curve.
    cmsFreeToneCurve(linear);
    for (const Case& c : cases) {
        EXPECT_EQ(PNGQuantiser::qualifies(c.picture), c.qualifies) << c.name;
        // palette() has to apply the same test itself, so a caller that skips qualifies() gets no
        // palette for an unsuitable picture.
        EXPECT_EQ(PNGQuantiser::palette(c.picture).has_value(), c.qualifies) << c.name;
    }
}

TEST(PngQuantiser, PaletteFileKeepsTheProfileAndMetadataOfThePlatformFile)
{
    Picture p = picture(48, 48, {{10, 200, 30, 255}, {90, 90, 90, 255}, {0, 0, 0, 0}});
    p.iccProfile = lcmsProfile(cmsCreate_sRGBProfile());
    const QByteArray platform = platformPNG(p, "kept");
    // Without a profile in the platform file, the comparison below would pass by matching two
    // empty arrays.
    ASSERT_FALSE(chunkData(platform, "iCCP").isEmpty());

    const auto png = PNGQuantiser::palettePNG(p, platform);
    ASSERT_TRUE(png);
    EXPECT_EQ(chunkData(*png, "iCCP"), chunkData(platform, "iCCP"));
    const QImage image = QImage::fromData(*png, "PNG");
    EXPECT_EQ(image.text("Comment"), "kept");
    EXPECT_EQ(image.colorSpace(), QImage::fromData(platform, "PNG").colorSpace());
    EXPECT_EQ(decoded(*png), decoded(platform));
}

TEST(PngQuantiser, APaletteFileNoSmallerThanThePlatformFileIsNotOffered)
{
    const Picture p = picture(40, 30, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    const QByteArray platform = platformPNG(p);
    const auto png = PNGQuantiser::palettePNG(p, platform);
    ASSERT_TRUE(png);
    // Platform files around the palette file's size, with the same carried chunks.
    auto platformOfSize = [&](qsizetype size) {
        const auto parts = PNGRepacker::split(platform);
        QByteArray file = parts->leading;
        // The 12 bytes are the chunk's length, type and CRC, so the whole file comes out at
        // exactly the requested size. The filler is not a zlib stream: only the size and the
        // carried chunks of this file matter here.
        PngChunks::appendChunk(file, "IDAT", QByteArray(size - parts->leading.size() - parts->trailing.size() - 12, 'x'));
        return file + parts->trailing;
    };
    // A tie goes to the platform file; a single byte more is enough for the palette file to be
    // offered.
    EXPECT_FALSE(PNGQuantiser::palettePNG(p, platformOfSize(png->size())));
    EXPECT_EQ(PNGQuantiser::palettePNG(p, platformOfSize(png->size() + 1)), png);
}

TEST(PngPostSteps, KeepsTheSmallestFileWithTheSamePixels)
{
    const Picture twoColours = picture(64, 64, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    const Picture manyColours = picture(64, 64, distinctColours(300));
    for (EncoderEffort effort : {EncoderEffort::fast, EncoderEffort::balanced, EncoderEffort::thorough}) {
        // The loop variable hides the picture() helper, and its address tells below which of the
        // two pictures is being tried.
        for (const Picture* picture : {&twoColours, &manyColours}) {
            const Picture& p = *picture;
            const QByteArray platform = platformPNG(p);
            for (bool reduce : {false, true}) {
                const QByteArray out = PNGPostSteps::smallest(p, platform, reduce, effort);
                EXPECT_LE(out.size(), platform.size());
                EXPECT_EQ(decoded(out), decoded(platform));
                // Byte 9 of IHDR is the colour type, after four bytes each of width and height and
                // one of depth. The picture with 300 colours must stay unindexed even when
                // reduction is allowed.
                const bool indexed = chunkData(out, "IHDR").at(9) == 3;
                EXPECT_EQ(indexed, reduce && picture == &twoColours);
            }
        }
    }
}

TEST(PngPostSteps, APlatformFileNothingBeatsStaysByteForByte)
{
    // 300 colours rule out a palette, so only recompression can shrink this file.
    const Picture p = picture(40, 40, distinctColours(300));
    const QByteArray best = PNGPostSteps::smallest(p, platformPNG(p), true, EncoderEffort::thorough);
    EXPECT_EQ(PNGPostSteps::smallest(p, best, true, EncoderEffort::thorough), best);
    EXPECT_EQ(PNGPostSteps::smallest(p, best, true, EncoderEffort::fast), best);

    // The cut removes the last byte of the IEND chunk's CRC. A file that cannot be taken apart
    // comes back unchanged, not empty.
    const QByteArray damaged = best.first(best.size() - 1);
    EXPECT_EQ(PNGPostSteps::smallest(p, damaged, true, EncoderEffort::fast), damaged);
}
