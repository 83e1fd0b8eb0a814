// A shrunk JPEG decode whose inverse DCT runs in bands on spare cores gives the very pixels of the
// decode row by row, at every scale and layout, and ends as that decode ends when it fails or is
// stopped.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "support/NoisyPictures.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <cstring>
#include <functional>

namespace {

// Detail everywhere (noise over gradients), so that every block carries high frequencies.
QImage noisyPhoto(int width, int height, bool grey = false)
{
    // The number passed here comes from the size alone, so a picture of a given size is asked for
    // with the same arguments on every run.
    return NoisyPictures::noisyGradient(width, height, grey, uint(width * 7919 + height), 96);
}

// Both ways share the probe and the target size, so the switch is the only difference between the
// two results. An empty result means that the probe or the decode failed.
std::optional<Picture> bandOrRowDecode(const QByteArray& file, int scale, bool inBands)
{
    const std::optional<SourceInfo> info = Decoders::probeJpeg(file);
    if (!info)
        return std::nullopt;
    const int longSide = std::max(info->width, info->height);
    Decoders::allowJpegBands(inBands);
    // The target is rounded up because libjpeg rounds a scaled side up: 333 at 5/8 is 208.125, and
    // (1665 + 7) / 8 gives 209. Rounded down it would be 208, one pixel too small for that scale.
    // A side of one pixel gives 1 at every scale, not 0.
    std::optional<Picture> picture = Decoders::decodeJpeg(file, *info, (longSide * scale + 7) / 8);
    // The switch outlives this call, so it goes back on here whichever way was asked for;
    // otherwise a row by row decode would leave bands off for whatever decodes next.
    Decoders::allowJpegBands(true);
    return picture;
}

class JpegBandDecode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a spare core there is nothing to run bands on, and comparing the two ways would
        // prove little. A skip in SetUp keeps the test body from running.
        if (SpareCores::spare() < 1)
            GTEST_SKIP() << "no spare core on this machine";
    }
    // Built before SetUp runs and destroyed after the test body, so it is in force both when the
    // spare cores are counted and during every decode.
    const SpareCores::PictureWork working;
};

TEST_F(JpegBandDecode, GivesThePixelsOfTheDecodeRowByRowAtEveryScale)
{
    // The sizes aim at edges: 17 rows are one row more than a 16-row MCU of 4:2:0, and three
    // pixels across leave two chroma samples. The layouts marked as decoded row by row must come
    // out equal with the switch on, too.
    const struct {
        const char* name;
        QByteArray file;
    } files[] = {
        {"4:2:0", PictureFixtures::jpegLaidOut(noisyPhoto(334, 212), false, 2, 2)},
        {"4:2:0 of odd sides", PictureFixtures::jpegLaidOut(noisyPhoto(333, 211), false, 2, 2)},
        {"4:2:0 three pixels wide", PictureFixtures::jpegLaidOut(noisyPhoto(3, 40), false, 2, 2)},
        {"4:4:4", PictureFixtures::jpegLaidOut(noisyPhoto(301, 190), false, 1, 1)},
        {"4:2:2 (upsampled: decoded row by row)", PictureFixtures::jpegLaidOut(noisyPhoto(250, 170), false, 2, 1)},
        {"4:4:0", PictureFixtures::jpegLaidOut(noisyPhoto(170, 250), false, 1, 2)},
        {"progressive (decoded row by row)", PictureFixtures::jpegLaidOut(noisyPhoto(260, 180), true, 2, 2)},
        {"grey", PictureFixtures::jpeg(noisyPhoto(217, 129, true), 90)},
        {"wide", PictureFixtures::jpegLaidOut(noisyPhoto(1203, 17), false, 2, 2)},
        {"tall", PictureFixtures::jpegLaidOut(noisyPhoto(9, 1100), false, 2, 2)},
        {"one block", PictureFixtures::jpegLaidOut(noisyPhoto(8, 8), false, 2, 2)},
        {"one pixel", PictureFixtures::jpegLaidOut(noisyPhoto(1, 1), false, 2, 2)},
        {"smooth", PictureFixtures::jpeg(PictureFixtures::quadrants(413, 275), 75)},
    };
    for (const auto& file : files) {
        ASSERT_FALSE(file.file.isEmpty()) << file.name;
        for (int scale = 1; scale <= 8; ++scale) {
            SCOPED_TRACE(testing::Message() << file.name << " at " << scale << "/8");
            const std::optional<Picture> rowByRow = bandOrRowDecode(file.file, scale, false);
            const std::optional<Picture> inBands = bandOrRowDecode(file.file, scale, true);
            ASSERT_TRUE(rowByRow && inBands);
            EXPECT_TRUE(NoisyPictures::samePixels(*rowByRow, *inBands));
        }
    }
}

TEST_F(JpegBandDecode, AFileCutShortEndsAsTheDecodeRowByRowEnds)
{
    const QByteArray whole = PictureFixtures::jpegLaidOut(noisyPhoto(640, 480), false, 2, 2);
    // One cut loses most of the picture's data, the other only the last two bytes, where a JPEG
    // has its end marker.
    for (const qsizetype kept : {whole.size() / 3, whole.size() - 2}) {
        SCOPED_TRACE(kept);
        const QByteArray cut = whole.left(kept);
        const std::optional<Picture> rowByRow = bandOrRowDecode(cut, 6, false);
        const std::optional<Picture> inBands = bandOrRowDecode(cut, 6, true);
        // Whether a cut file still gives a picture is left open; the two ways only have to agree,
        // and two failures count as agreement.
        ASSERT_EQ(bool(rowByRow), bool(inBands));
        if (rowByRow) {
            EXPECT_TRUE(NoisyPictures::samePixels(*rowByRow, *inBands));
        }
    }
}

// A band that fails (here: memory that runs out) fails the decode as memory that ran out, whichever
// thread it ran on; a stop ends it as stopped.
TEST_F(JpegBandDecode, AFailingOrStoppedBandEndsTheDecodeAlone)
{
    const auto source = ImageSource::fromData(PictureFixtures::jpegLaidOut(noisyPhoto(1024, 768), false, 2, 2));
    ASSERT_TRUE(source);
    ImageSource::DecodeOptions shrunk;
    shrunk.maxPixelSize = 768; // decoded at 6/8
    // Throws at the one named site and lets any other fault point pass.
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "jpeg.bands") == 0)
            throw std::bad_alloc();
    });
    // Starts as none, so outOfMemory below can only have been set by the decode.
    ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
    EXPECT_FALSE(source->decode(shrunk, &failure));
    EXPECT_EQ(failure, ImageSource::DecodeFailure::outOfMemory);
    // Removed before the decodes below, which would otherwise run out of memory again. The checks
    // above are EXPECTs, so this line is reached even when they fail.
    FaultPoints::setHandler(nullptr);

    int asked = 0;
    const std::function<bool()> stopsAtTheThirdQuestion = [&] { return ++asked >= 3; };
    {
        // Lives only in this block: the counter stays at 3 or more, so the question would go on
        // answering stopped and end the last decode as well.
        const SpareCores::StopWhen stopWhen(stopsAtTheThirdQuestion);
        EXPECT_THROW((void)source->decode(shrunk), SpareCores::Stopped);
    }
    const std::optional<Picture> again = source->decode(shrunk, &failure);
    ASSERT_TRUE(again) << "nothing of the failed decodes is left behind";
    // 1024 * 6 / 8 = 768, exactly the edge asked for.
    EXPECT_EQ(again->width, 768);
}

} // namespace
