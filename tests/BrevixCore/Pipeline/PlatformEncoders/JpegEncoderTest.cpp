#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"

#include "BrevixCore/Pipeline/Codec.h"

#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Threads/SpareCores.h"
#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>

namespace {

// The frame header's marker (C0, C1 or C2) and the luma component's sampling byte.
std::pair<int, int> frameHeader(const QByteArray& jpeg)
{
    qsizetype p = 2;
    while (p + 4 <= jpeg.size() && uchar(jpeg[p]) == 0xFF) {
        const int marker = uchar(jpeg[p + 1]);
        const int length = uchar(jpeg[p + 2]) << 8 | uchar(jpeg[p + 3]);
        if (marker >= 0xC0 && marker <= 0xC2 && p + 11 < jpeg.size())
            return { marker, uchar(jpeg[p + 11]) };
        p += 2 + length;
    }
    return { 0, 0 };
}

TEST(JpegEncoder, ProgressionAndChroma)
{
    const Picture picture = Picture::fromQImage(PictureFixtures::quadrants(64, 48));
    const struct {
        bool progressive;
        ChromaSubsampling chroma;
        double quality;
        int marker, sampling;
    } cases[] = {
        { true, ChromaSubsampling::half, 0.4, 0xC2, 0x22 },
        { false, ChromaSubsampling::half, 0.4, 0xC1, 0x22 }, // optimised tables, sequential
        { false, ChromaSubsampling::full, 0.4, 0xC1, 0x11 },
        { false, ChromaSubsampling::horizontal, 0.4, 0xC1, 0x21 },
        { false, ChromaSubsampling::automatic, 0.4, 0xC1, 0x22 },
        { false, ChromaSubsampling::automatic, 0.95, 0xC1, 0x11 },
    };
    for (const auto& c : cases) {
        const QByteArray jpeg = JpegEncoder::encode(picture, { c.quality, c.progressive, c.chroma }, {});
        ASSERT_FALSE(jpeg.isEmpty());
        const auto [marker, sampling] = frameHeader(jpeg);
        EXPECT_TRUE(marker == c.marker || (c.marker == 0xC1 && marker == 0xC0)) << std::hex << marker;
        EXPECT_EQ(sampling, c.sampling) << int(c.chroma) << " " << c.quality;
    }
}

TEST(JpegEncoder, QualityScale)
{
    const struct {
        double quality;
        int libjpeg;
    } cases[] = { { 0.4, 70 }, { 0.45, 78 }, { 0.67, 92 }, { 0.95, 99 }, { 0.2, 29 }, { 0.05, 5 }, { 0, 5 }, { -3, 5 },
        { 2, 99 }, { std::nan(""), 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(JpegEncoder::libjpegQuality(c.quality), c.libjpeg) << c.quality;
    // The target-size search bisects on the setting: a higher setting never encodes lower.
    int previous = 0;
    for (int i = 0; i <= 1000; ++i) {
        const int q = JpegEncoder::libjpegQuality(Codec::imageIOQuality(i / 1000.0));
        EXPECT_GE(q, previous) << i;
        previous = q;
    }
}

// The quantisation tables of the file, by table number, in natural (row-major) order.
std::map<int, std::array<int, 64>> quantTables(const QByteArray& jpeg)
{
    static constexpr int natural[64] = { 0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48,
        41, 34, 27, 20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52,
        45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63 };
    std::map<int, std::array<int, 64>> tables;
    qsizetype p = 2;
    while (p + 4 <= jpeg.size() && uchar(jpeg[p]) == 0xFF && uchar(jpeg[p + 1]) != 0xDA) {
        const int length = uchar(jpeg[p + 2]) << 8 | uchar(jpeg[p + 3]);
        if (uchar(jpeg[p + 1]) == 0xDB) {
            for (qsizetype t = p + 4; t + 65 <= p + 2 + length && t + 65 <= jpeg.size(); t += 65) {
                std::array<int, 64> table {};
                for (int k = 0; k < 64; ++k)
                    table[natural[k]] = uchar(jpeg[t + 1 + k]);
                tables[uchar(jpeg[t]) & 0x0F] = table;
            }
        }
        p += 2 + length;
    }
    return tables;
}

// At libjpeg quality 50 the base tables are written as they are (capped at 255 for baseline
// files), in their own order.
TEST(JpegEncoder, WritesTheBaseTablesInTheirOrder)
{
    const Picture picture = Picture::fromQImage(PictureFixtures::quadrants(64, 48));
    for (const QuantTables::Set set : QuantTables::all) {
        JpegEncoder::Options options { 0.4, false, ChromaSubsampling::half };
        options.fixedLibjpegQuality = 50;
        options.tables = set;
        const auto tables = quantTables(JpegEncoder::encode(picture, options, {}));
        ASSERT_EQ(tables.size(), 2u) << QuantTables::name(set);
        const QuantTables::Pair base = QuantTables::of(set);
        for (int k = 0; k < 64; ++k) {
            EXPECT_EQ(tables.at(0)[k], std::min<int>(int(base.luma[k]), 255)) << QuantTables::name(set) << " " << k;
            EXPECT_EQ(tables.at(1)[k], std::min<int>(int(base.chroma[k]), 255)) << QuantTables::name(set) << " " << k;
        }
    }
}

// A greyscale picture from libjpeg quality 85 up is written with the finer MS-SSIM luma table;
// colour pictures, and greyscale ones below it, keep the standard pair.
TEST(JpegEncoder, GreyscalePicturesTakeFinerLumaTablesAtHighQuality)
{
    QImage greyImage = PictureFixtures::quadrants(64, 48).convertToFormat(QImage::Format_Grayscale8);
    const Picture grey = Picture::fromQImage(greyImage.convertToFormat(QImage::Format_RGB32));
    const Picture colour = Picture::fromQImage(PictureFixtures::quadrants(64, 48));
    const struct {
        const Picture* picture;
        int quality;
        QuantTables::Set luma;
    } cases[] = {
        { &grey, 90, QuantTables::Set::msSsim },
        { &grey, 85, QuantTables::Set::msSsim },
        { &grey, 84, QuantTables::standard },
        { &colour, 90, QuantTables::standard },
    };
    for (const auto& c : cases) {
        JpegEncoder::Options options { 0.6, false, ChromaSubsampling::half };
        options.fixedLibjpegQuality = c.quality;
        const auto tables = quantTables(JpegEncoder::encode(*c.picture, options, {}));
        ASSERT_FALSE(tables.empty());
        const int scale = 200 - 2 * c.quality;
        const unsigned int* base = QuantTables::of(c.luma).luma;
        for (int k = 0; k < 64; ++k)
            EXPECT_EQ(tables.at(0)[k], std::clamp(int((base[k] * scale + 50) / 100), 1, 255)) << c.quality << " " << k;
        EXPECT_EQ(tables.size(), c.picture == &grey ? 1u : 2u);
    }
}

TEST(JpegEncoder, SeeThroughPixelsAreFlattenedOntoWhite)
{
    Picture picture = *Picture::allocate(16, 16, Picture::Depth::eight);
    picture.pixels.fill('\0'); // fully transparent black
    const QByteArray jpeg = JpegEncoder::encode(picture, { 0.95, false, ChromaSubsampling::full }, {});
    const auto decoded = ImageSource::fromData(jpeg)->decode();
    ASSERT_TRUE(decoded);
    EXPECT_GE(decoded->row(8)[4 * 8], 250);
}

// An opaque 8-bit picture is read in place; a 16-bit one goes through the row conversion. The same
// pixels must make the very same file either way, premultiplied or not.
TEST(JpegEncoder, AnOpaquePictureMakesOneFileWhicheverWayItIsRead)
{
    const Picture eight = Picture::fromQImage(PictureFixtures::quadrants(64, 48));
    ASSERT_EQ(eight.depth, Picture::Depth::eight);
    ASSERT_FALSE(eight.hasTransparency());
    Picture sixteen = *Picture::allocate(eight.width, eight.height, Picture::Depth::sixteen);
    for (int y = 0; y < eight.height; ++y)
        for (int x = 0; x < 4 * eight.width; ++x)
            sixteen.row16(y)[x] = quint16(eight.row(y)[x] * 257);
    Picture premultiplied = eight;
    premultiplied.premultiplied = true;
    for (const bool progressive : { false, true }) {
        const JpegEncoder::Options options { 0.6, progressive, ChromaSubsampling::half };
        const QByteArray fromEight = JpegEncoder::encode(eight, options, {});
        ASSERT_FALSE(fromEight.isEmpty());
        EXPECT_EQ(JpegEncoder::encode(sixteen, options, {}), fromEight) << progressive;
        EXPECT_EQ(JpegEncoder::encode(premultiplied, options, {}), fromEight) << progressive;
    }
}

// A stopped picture's file ends at libjpeg's next row, or at its next block row of the passes it
// makes once every row is in (gathering the tables, writing the progressive scans), as no file;
// also once the file has outgrown its first buffers, which are all freed (the sanitizer build
// checks that).
TEST(JpegEncoder, AStopEndsTheEncodeAtItsNextRowOrPass)
{
    const Picture picture = NoisyPictures::noise(320, 480, Picture::Depth::eight, NoisyPictures::Alpha::opaque, 3);
    int asked = 0;
    int stopFrom = 0; // 0: never
    const std::function<bool()> question = [&] { return ++asked >= stopFrom && stopFrom > 0; };
    const SpareCores::StopWhen stopWhen(question);
    for (const bool progressive : { false, true }) {
        SCOPED_TRACE(progressive);
        const JpegEncoder::Options options { 0.6, progressive, ChromaSubsampling::half };
        asked = stopFrom = 0;
        ASSERT_GT(JpegEncoder::encode(picture, options, {}).size(), 4 * 16384);
        const int all = asked;
        EXPECT_GT(all, picture.height) << "nothing asked once every row was in";
        for (const int k : { 1, picture.height, picture.height + 1, all }) {
            asked = 0;
            stopFrom = k;
            EXPECT_TRUE(JpegEncoder::encode(picture, options, {}).isEmpty()) << k;
            EXPECT_EQ(asked, k) << "the encode went on past its stop";
        }
    }
}

TEST(JpegEncoder, NothingForANullPicture)
{
    EXPECT_TRUE(JpegEncoder::encode(Picture {}, {}, {}).isEmpty());
}

}
