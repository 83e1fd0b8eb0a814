#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"

#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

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
    } cases[] = { { 0.4, 60 }, { 0.45, 75 }, { 0.95, 100 }, { 0.2, 30 }, { 0.05, 1 }, { 0, 1 }, { -3, 1 }, { 2, 100 },
        { std::nan(""), 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(JpegEncoder::libjpegQuality(c.quality), c.libjpeg) << c.quality;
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

TEST(JpegEncoder, NothingForANullPicture)
{
    EXPECT_TRUE(JpegEncoder::encode(Picture {}, {}, {}).isEmpty());
}

}
