#include "Platform/ImageIO/ImageSource.h"
#include "support/PictureFixtures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <random>

namespace {

// Fine detail everywhere, so that a row decoded without the right neighbours (chroma upsampling
// blends rows across block edges) comes out different.
QImage noisy(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> value(0, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            image.scanLine(y)[x] = uchar(value(random));
    return image;
}

void expectBandsAreTheRowsOfAWholeDecode(const QByteArray& file, const QList<RowRange>& ranges, const char* name)
{
    SCOPED_TRACE(name);
    const auto source = ImageSource::fromData(file);
    ASSERT_TRUE(source);
    ImageSource::DecodeOptions asStored;
    asStored.applyOrientation = false;
    const auto whole = source->decode(asStored);
    const auto bands = source->decodeRows(ranges);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(bands);
    ASSERT_EQ(bands->size(), ranges.size());
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const Picture& band = (*bands)[i];
        EXPECT_EQ(band.width, whole->width);
        ASSERT_EQ(band.height, ranges[i].count);
        EXPECT_EQ(band.depth, whole->depth);
        EXPECT_EQ(band.iccProfile, whole->iccProfile);
        for (int y = 0; y < band.height; ++y)
            ASSERT_EQ(QByteArrayView(band.row(y), band.bytesPerLine()),
                      QByteArrayView(whole->row(ranges[i].first + y), whole->bytesPerLine()))
                << "band " << i << ", row " << ranges[i].first + y;
    }
}

} // namespace

// Rows between and after the bands are skipped, not decoded; the bands must still hold exactly the
// pixels of a whole decode, whatever the sampling, progression or band edges.
TEST(ImageSourceRows, BandsHoldTheRowsOfAWholeDecode)
{
    const QImage picture = noisy(61, 97);
    const QList<RowRange> ranges { { 0, 5 }, { 19, 13 }, { 47, 1 }, { 66, 31 } };
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, false, 2, 2), ranges, "baseline 2x2");
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, true, 2, 2), ranges, "progressive 2x2");
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, true, 2, 1), ranges, "progressive 2x1");
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, false, 1, 1), ranges, "baseline 1x1");
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpeg(PictureFixtures::quadrants(61, 97), 90, PictureFixtures::displayP3Profile()),
                                        ranges, "with a colour profile");
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegCmyk(61, 97, 40, 80, 120, 10), ranges, "CMYK");
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::png(picture), ranges, "PNG, decoded whole and cut");
    expectBandsAreTheRowsOfAWholeDecode(PictureFixtures::jpegLaidOut(picture, true, 2, 2), { { 0, 97 } }, "all rows");
}

TEST(ImageSourceRows, RangesOutOfOrderOrOutsideThePictureGiveNone)
{
    const auto source = ImageSource::fromData(PictureFixtures::jpegLaidOut(noisy(16, 40), false, 2, 2));
    ASSERT_TRUE(source);
    const QList<QList<RowRange>> refused {
        { { 10, 5 }, { 0, 5 } }, // out of order
        { { 0, 10 }, { 9, 5 } }, // overlapping
        { { 35, 6 } },           // past the last row
        { { -1, 3 } },
        { { 5, 0 } },
    };
    for (const QList<RowRange>& ranges : refused)
        EXPECT_FALSE(source->decodeRows(ranges)) << ranges.first().first << "+" << ranges.first().count;
    const auto junk = ImageSource::fromData(QByteArray("not a picture"));
    EXPECT_TRUE(!junk || !junk->decodeRows({ { 0, 1 } }));
}
