// A JPEG kept as it is, encoded while it is decoded, comes out as the very file the road after the
// decode makes: the same bytes, the same encoder kept by the look check, whatever the rows decide
// on their way (a chroma choice the encoders guessed right or wrong, a grey picture).
#include "BrevixCore/Pipeline/Codec.h"

#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "support/PictureFixtures.h"
#include "support/SpareCoresSettled.h"
#include "../Quality/SyntheticPhoto.h"

#include <gtest/gtest.h>

#include <QColorSpace>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>
#include <cstring>

namespace {

// Goes up each time an encode passes the "jpeg.rows" fault point. The tests set it to zero just
// before the encode they judge, and a count above zero means that encode took the road that works
// during the decode. It is atomic so that a helper thread reaching the point can add to it without
// a race.
std::atomic<int> rowsSaid{0};

CodecOutcome<Codec::Result> encoded(const QByteArray& file, const CompressionSettings& settings, bool asDecoded)
{
    // The switch is global, not part of the settings, so it is put back to true right after the
    // encode. Otherwise every later encode in this process would keep the road chosen here.
    Codec::allowEncodingAsDecoded(asDecoded);
    auto result = Codec::encodeOnce(file, settings, CropChoice::centred(), {}, Codec::Stamp{}, 0);
    Codec::allowEncodingAsDecoded(true);
    return result;
}

// Exactly twelve distinct colours, from (0, 255, 0) at i = 0 to (220, 35, 79) at i = 11, where 11
// * 77 = 847 and 847 % 256 = 79.
QImage twelveColours(int width, int height)
{
    QList<QRgb> twelve;
    for (int i = 0; i < 12; ++i)
        twelve.append(qRgb(20 * i, 255 - 20 * i, (i * 77) % 256));
    return SyntheticPhoto::flat(width, height, twelve).toQImage();
}

TEST(CodecJpegAsDecoded, GivesTheBytesAndTheLookCheckOutcomeOfTheRoadAfterTheDecode)
{
    // The number of spare cores seen while a single picture is being worked on. The inner scope
    // ends that work before the cases run, and the number then serves as the level to wait for
    // between encodes.
    int spareAlone = 0;
    {
        const SpareCores::PictureWork working;
        spareAlone = SpareCores::spare();
        if (spareAlone < 1)
            GTEST_SKIP() << "no spare core on this machine";
    }
    // The seed comes from the size, so 800 by 600 gives seed 3000 and the same photograph in each
    // case that asks for it. The 2, 2 sampling is 4:2:0, against 1, 1 and 2, 1 in the cases named
    // 4:4:4 and 4:2:2.
    const auto photo = [](int width, int height, bool progressive = false) {
        return PictureFixtures::jpegLaidOut(SyntheticPhoto::photo(width, height, quint32(width * 3 + height)).toQImage(),
                                            progressive, 2, 2);
    };
    QImage busyBelow = twelveColours(640, 480);
    // Brought to the same format and size as busyBelow, so that whole rows can be copied with
    // memcpy. Rows 240 to 479 become photograph and the upper half stays flat.
    const QImage busy = SyntheticPhoto::photo(640, 480).toQImage().convertToFormat(busyBelow.format());
    for (int y = 240; y < 480; ++y)
        std::memcpy(busyBelow.scanLine(y), busy.constScanLine(y), size_t(busyBelow.bytesPerLine()));
    CompressionSettings web;
    web.format = OutputFormat::jpeg;
    web.quality = 0.75;
    web.maxLongEdge = 2560;
    CompressionSettings fullChroma = web;
    fullChroma.chromaSubsampling = ChromaSubsampling::full;
    CompressionSettings sequential = web;
    sequential.progressiveJPEG = false;
    CompressionSettings shrunk = web;
    // 800 by 600 has to shrink for this limit, while the 2560 of the other settings leaves every
    // picture here at its own size.
    shrunk.maxLongEdge = 500;
    // asDecoded is the road expected when the switch is on. The last three cases expect the road
    // after the decode even then, and their two results must still match.
    const struct {
        const char* name;
        QByteArray file;
        CompressionSettings settings;
        bool asDecoded;
    } cases[] = {
        {"a photograph", photo(800, 600), web, true},
        {"a progressive photograph", photo(720, 540, true), web, true},
        {"a photograph made sequential", photo(800, 600), sequential, true},
        {"4:4:4", PictureFixtures::jpegLaidOut(busy, false, 1, 1), web, true},
        {"4:2:2", PictureFixtures::jpegLaidOut(busy, false, 2, 1), web, true},
        {"CMYK", PictureFixtures::jpegCmyk(320, 240, 40, 80, 120, 10), web, true},
        {"an sRGB profile of its own", PictureFixtures::jpeg(busy, 90, QColorSpace(QColorSpace::SRgb).iccProfile()), web, true},
        {"twelve colours: the guess is wrong", PictureFixtures::jpeg(twelveColours(640, 480), 95), web, true},
        {"busy only in its bottom half", PictureFixtures::jpeg(busyBelow, 95), web, true},
        {"grey", PictureFixtures::jpeg(busy.convertToFormat(QImage::Format_Grayscale8), 90), web, true},
        {"full chroma asked", photo(800, 600), fullChroma, true},
        {"too small for a patch", photo(24, 12), web, true},
        {"a profile of its own", PictureFixtures::jpeg(busy, 90, PictureFixtures::displayP3Profile()), web, false},
        {"turned by its orientation", PictureFixtures::withMetadata(photo(640, 480), {6}), web, false},
        {"brought down", photo(800, 600), shrunk, false},
    };
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "jpeg.rows") == 0)
            ++rowsSaid;
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.isEmpty());
        const auto after = encoded(c.file, c.settings, false);
        // Helpers of the first encode may still hold cores when it returns. Without this wait the
        // second encode could find none spare, take the other road and fail the check on rowsSaid.
        ASSERT_GE(spareOnceSettled(spareAlone), spareAlone) << "the helpers kept their cores";
        rowsSaid = 0;
        const auto asDecoded = encoded(c.file, c.settings, true);
        EXPECT_EQ(rowsSaid.load() > 0, c.asDecoded) << "the road taken";
        ASSERT_TRUE(after && asDecoded);
        EXPECT_EQ(asDecoded.value().data, after.value().data);
        EXPECT_EQ(asDecoded.value().usedJpegli, after.value().usedJpegli);
        EXPECT_EQ(asDecoded.value().pixelWidth, after.value().pixelWidth);
        EXPECT_EQ(asDecoded.value().pixelHeight, after.value().pixelHeight);
    }
    FaultPoints::setHandler(nullptr);
}

// Encoding while decoding holds more of a picture's memory at once: a picture whose pool has every
// worker at a picture (the bulk of a batch) takes the road after the decode, and only one alone or
// among the last of a batch encodes as it decodes.
TEST(CodecJpegAsDecoded, IsTakenOnlyWhileThePicturesPoolHasAnIdleWorker)
{
    int spareAlone = 0;
    {
        const SpareCores::PictureWork working;
        spareAlone = SpareCores::spare();
        if (spareAlone < 1)
            GTEST_SKIP() << "no spare core on this machine";
    }
    const QByteArray file = PictureFixtures::jpegLaidOut(SyntheticPhoto::photo(800, 600).toQImage(), false, 2, 2);
    CompressionSettings web;
    web.format = OutputFormat::jpeg;
    web.maxLongEdge = 2560;
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "jpeg.rows") == 0)
            ++rowsSaid;
    });
    SpareCores::PicturePool pool;
    const SpareCores::InPool inPool(pool);
    const struct {
        int pictures, workers;
        // Encoding during the decode is expected only when pictures are fewer than workers: 13 of
        // 14 leaves one idle, 14 of 14 and 1 of 1 leave none.
        bool asDecoded;
    } cases[] = {{1, 1, false}, {14, 14, false}, {13, 14, true}, {1, 14, true}};
    for (const auto& c : cases) {
        // One pool serves all the cases, so each call has to replace the numbers of the case
        // before, and it must come before the encode that depends on them.
        pool.tell(c.pictures, c.workers);
        ASSERT_GE(spareOnceSettled(spareAlone), spareAlone) << "the helpers kept their cores";
        rowsSaid = 0;
        ASSERT_TRUE(encoded(file, web, true)) << c.pictures << " of " << c.workers;
        EXPECT_EQ(rowsSaid.load() > 0, c.asDecoded) << c.pictures << " of " << c.workers;
    }
    FaultPoints::setHandler(nullptr);
}

} // namespace
