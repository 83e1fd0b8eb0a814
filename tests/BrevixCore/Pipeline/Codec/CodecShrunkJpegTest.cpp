// A JPEG photo shrunk on its way in (its inverse DCT in bands on spare cores) comes out as the very
// file the decode row by row makes: the same bytes, the same encoder kept by the look check.
#include "BrevixCore/Pipeline/Codec.h"

#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/Threads/SpareCores.h"
#include "support/PictureFixtures.h"
#include "../Quality/SyntheticPhoto.h"

#include <gtest/gtest.h>

#include <QColorSpace>

namespace {

// The switch for bands is not part of the settings, so it is set around the one encode and put
// back to true afterwards, also when the encode returns an error. Both calls of a pair share all
// other inputs, which leaves the decode path as the only difference.
CodecOutcome<Codec::Result> shrunkToWeb(const QByteArray& file, int longEdge, bool bands)
{
    CompressionSettings settings;
    settings.format = OutputFormat::jpeg;
    settings.quality = 0.75;
    settings.maxLongEdge = longEdge;
    Decoders::allowJpegBands(bands);
    auto result = Codec::encodeOnce(file, settings, CropChoice::centred(), {}, Codec::Stamp{}, 0);
    Decoders::allowJpegBands(true);
    return result;
}

TEST(CodecShrunkJpeg, GivesTheBytesAndTheLookCheckOutcomeOfTheDecodeRowByRow)
{
    {
        // The spare cores are counted while this object is alive, and the inner scope ends it
        // before the first encode. With no core to spare the comparison would prove nothing about
        // bands, so the test is skipped.
        const SpareCores::PictureWork working;
        if (SpareCores::spare() < 1)
            GTEST_SKIP() << "no spare core on this machine";
    }
    const auto photo = [](int width, int height, bool progressive, int lumaH, int lumaV) {
        return PictureFixtures::jpegLaidOut(SyntheticPhoto::photo(width, height, quint32(width + height)).toQImage(), progressive, lumaH, lumaV);
    };
    const auto grey = [](int width, int height) {
        return PictureFixtures::jpeg(SyntheticPhoto::photo(width, height).toQImage().convertToFormat(QImage::Format_Grayscale8), 90);
    };
    // The eighth is the smallest one that still covers the long edge: 900 of 1280 needs 6/8, which
    // gives 960, as 5/8 would give only 800. In the same way 560 of 1600 is met by 3/8, which
    // gives 600.
    const struct {
        const char* name;
        QByteArray file;
        int longEdge; // decoded at 3, 5, 6 or 7 eighths, then resized
    } cases[] = {
        {"4:2:0 at 6/8", photo(1280, 853, false, 2, 2), 900},
        {"4:2:0 at 7/8", photo(1203, 802, false, 2, 2), 1040},
        {"4:4:4 at 5/8", photo(1000, 750, false, 1, 1), 600},
        {"4:2:2 at 5/8", photo(1000, 750, false, 2, 1), 600},
        {"progressive at 6/8", photo(1000, 700, true, 2, 2), 700},
        {"grey at 3/8", grey(1600, 1000), 560},
        {"with a colour profile at 6/8",
         PictureFixtures::jpeg(SyntheticPhoto::photo(960, 640).toQImage(), 90, QColorSpace(QColorSpace::DisplayP3).iccProfile()), 720},
        {"wide at 6/8", photo(2400, 96, false, 2, 2), 1700},
        {"tall at 7/8", photo(80, 1500, false, 2, 2), 1300},
        {"too small for a patch at 5/8", photo(24, 20, false, 2, 2), 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.isEmpty());
        const auto rowByRow = shrunkToWeb(c.file, c.longEdge, false);
        const auto inBands = shrunkToWeb(c.file, c.longEdge, true);
        ASSERT_TRUE(rowByRow && inBands);
        EXPECT_EQ(inBands.value().data, rowByRow.value().data);
        EXPECT_EQ(inBands.value().usedJpegli, rowByRow.value().usedJpegli);
        // Makes sure the picture really was shrunk to the limit; two equal files at full size
        // would pass the checks above.
        EXPECT_EQ(std::max(inBands.value().pixelWidth, inBands.value().pixelHeight), c.longEdge);
    }
}

} // namespace
