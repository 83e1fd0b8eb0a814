/*
 * Checks how a picture file becomes a thumbnail, from the crop arithmetic up to the cache that
 * asks for the decode. The framing test works on a size alone and needs no file. The decoder tests
 * write small files into a temporary folder, build a request for each path and look at the size,
 * the format and a few pixels of what comes back. The last test goes through the cache with an
 * executor run by hand, so the decode happens between two asks for the same picture.
 */
#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "BrevixUI/Thumbnails/ThumbnailFraming.h"
#include "ThumbnailTestDoubles.h"
#include "support/PictureFixtures.h"

#include <QColorSpace>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Asks for at most 512 pixels on the longer side and leaves the box, the crop and the orientation
// at their defaults, for a test to change.
ThumbnailRequest request(const QString& path, bool appliesEdits = true)
{
    ThumbnailRequest r;
    r.path = path;
    r.maxPixel = 512;
    r.appliesEdits = appliesEdits;
    return r;
}

TEST(ThumbnailFraming, CutsOnlyAFillCropThatTrimsAtLeastAPixel)
{
    // A 4:3 picture already reduced to 512 pixels, as the 4000 x 3000 photo below will be; the
    // rectangles are in these reduced pixels.
    const QSize landscape(512, 384);
    CropChoice left = CropChoice::centred();
    left.anchorX = 0;
    CropChoice fit = CropChoice::centred();
    fit.fit = CropChoice::Fit::fit;
    CropChoice zoomed = CropChoice::centred();
    zoomed.scale = 0.5;
    CropChoice beyond = CropChoice::centred(); // as read from a file: taller than the picture
    beyond.scale = 1.2;
    // A missing box means that no output shape is asked for, and a missing cut means that the
    // whole picture stays.
    struct Case {
        const char* what;
        CropChoice crop;
        std::optional<QSize> box;
        std::optional<QRect> cut;
    };
    // The box gives only proportions. A square one keeps 384 of 512 columns, so a centred cut
    // starts at 128 / 2 = 64. Half scale without a box keeps 256 x 192 from (128, 96). A 513 x 384
    // box would trim 384 - 383.25 = 0.75 of a row, too little to cut. Scale 1.2 makes the square
    // 460.8 a side: the height is held to 384, the width rounds to 461 and the left edge, 25.6, to
    // 26.
    const Case cases[] {
        {"square box, centred", CropChoice::centred(), QSize(1080, 1080), QRect(64, 0, 384, 384)},
        {"square box, left", left, QSize(1080, 1080), QRect(0, 0, 384, 384)},
        {"fit cuts nothing", fit, QSize(1080, 1080), std::nullopt},
        {"no box, unzoomed", CropChoice::centred(), std::nullopt, std::nullopt},
        {"no box, zoomed", zoomed, std::nullopt, QRect(128, 96, 256, 192)},
        {"box with an empty side", CropChoice::centred(), QSize(0, 1080), std::nullopt},
        {"same proportions as the picture", CropChoice::centred(), QSize(1024, 768), std::nullopt},
        {"under a pixel of trim", CropChoice::centred(), QSize(513, 384), std::nullopt},
        {"kept inside the picture", beyond, QSize(1, 1), QRect(26, 0, 461, 384)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailFraming::cropRect(landscape, c.crop, c.box), c.cut) << c.what;
}

// The quadrant pattern of PictureFixtures, filled by the painter: a 12-megapixel one pixel by
// pixel takes too long for a test.
QImage paintedQuadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // Right and lower parts take what the halves leave, so an odd size has no unpainted strip: a
    // width of 5 splits into 2 and 3.
    painter.fillRect(0, 0, width / 2, height / 2, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    painter.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::white);
    return image;
}

class PictureThumbnailDecoderTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) { return PictureFixtures::write(dir.filePath(name), bytes); }

    // Each test has a folder of its own, removed with everything in it when the fixture goes.
    QTemporaryDir dir;
    PictureThumbnailDecoder decoder;
};

TEST_F(PictureThumbnailDecoderTest, ALargePhotoInASquareBoxComesBackSquareAfterAdmission)
{
    const QString path = write("photo.jpg", PictureFixtures::jpeg(paintedQuadrants(4000, 3000), 80));
    ThumbnailRequest asked = request(path);
    asked.box = QSize(1080, 1080);
    asked.crop.anchorX = 0;
    // Stays at -1 if the decoder never declares a size.
    qint64 declared = -1;
    const QImage image = decoder.decode(asked, [&](qint64 bytes) { declared = bytes; });
    // The declared cost is that of the full picture at 4 bytes a pixel, 48000000 bytes, not that
    // of the small thumbnail.
    EXPECT_EQ(declared, 4000 * 3000 * 4);
    // The photo is reduced to 512 x 384, and the square box then keeps 384 columns from the left
    // edge. Red ends at column 256, so column 10 is red and column 300 green.
    EXPECT_EQ(image.size(), QSize(384, 384));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_GT(image.pixelColor(10, 10).red(), 200);   // from the left edge: red...
    EXPECT_GT(image.pixelColor(300, 10).green(), 200); // ...then green past the picture's middle

    asked.appliesEdits = false; // a result file already has its crop
    EXPECT_EQ(decoder.decode(asked, {}).size(), QSize(512, 384));
}

TEST_F(PictureThumbnailDecoderTest, AWideGamutPictureComesBackInSRGB)
{
    QImage p3(64, 64, QImage::Format_RGB32);
    p3.fill(QColor(200, 60, 60));
    const QString path = write("p3.jpg", PictureFixtures::jpeg(p3, 95, PictureFixtures::displayP3Profile()));
    const QImage image = decoder.decode(request(path), {});
    ASSERT_FALSE(image.isNull());
    // Display P3's red is deeper than sRGB's: the same numbers in sRGB need more red, less green.
    const QColor colour = image.pixelColor(32, 32);
    // If the profile were ignored, red would stay near 200 and green near 60; both limits lie
    // beyond those values, with room for JPEG's small losses.
    EXPECT_GT(colour.red(), 210);
    EXPECT_LT(colour.green(), 52);
    // A picture without a colour space passes too, as untagged pixels are taken as sRGB.
    EXPECT_TRUE(!image.colorSpace().isValid() || image.colorSpace() == QColorSpace(QColorSpace::SRgb));
}

TEST_F(PictureThumbnailDecoderTest, BadFilesGiveNoPicture)
{
    const QByteArray jpeg = PictureFixtures::jpeg(PictureFixtures::quadrants(64, 64));
    QByteArray hugeClaim = PictureFixtures::png(PictureFixtures::quadrants(8, 8));
    // In a PNG, 8 bytes of signature, 4 of length and 4 of chunk type come before the width and
    // height, so these 8 bytes at offset 16 replace both. At 4 bytes a pixel the claim comes to
    // 14.4 GB.
    hugeClaim.replace(16, 8, QByteArray::fromHex("0000EA600000EA60")); // IHDR: 60000 x 60000
    const QString fifo = dir.filePath("fifo.jpg");
    // An ordinary open for reading waits on a pipe that has no writer, so a decoder that did not
    // turn it away would hang here instead of failing. The check makes sure the pipe exists and is
    // not just another missing file.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString paths[] {
        dir.filePath("gone.jpg"),
        fifo,
        dir.path(),
        write("truncated.jpg", jpeg.left(120)),
        write("words.jpg", "not a picture at all"),
        write("huge.png", hugeClaim),
    };
    for (const QString& path : paths)
        EXPECT_TRUE(decoder.decode(request(path), [](qint64) {}).isNull()) << qPrintable(path);
}

TEST_F(PictureThumbnailDecoderTest, AWatermarkedResultShowsTheTurnedSource)
{
    BatchItem item;
    item.id = 1;
    // The source and the result differ in size and shape, so the size of the thumbnail alone tells
    // which file was read.
    item.sourceURL = write("source.png", PictureFixtures::png(PictureFixtures::quadrants(200, 100)));
    item.stagedURL = write("marked.png", PictureFixtures::png(PictureFixtures::quadrants(20, 20)));
    item.compressedBytes = 500;
    item.wearsWatermark = true;
    item.orientation = Orientation(1, false);
    auto executor = std::make_shared<ManualExecutor>();
    ThumbnailCache cache(std::make_shared<PictureThumbnailDecoder>(), executor);
    // This first ask only queues the decode; its answer is ignored. The picture is there for the
    // second ask, after the work has run.
    cache.image(item, ThumbnailTier::thumb);
    executor->run(0);
    const QImage image = cache.image(item, ThumbnailTier::thumb);
    // A quarter turn swaps the source's 200 x 100; the result file would have come back square.
    ASSERT_EQ(image.size(), QSize(100, 200));
    EXPECT_GT(image.pixelColor(10, 10).blue(), 200); // the bottom-left quadrant, turned to the top left
    // White is high in blue as well, so low red is needed to tell the blue quadrant from the white
    // one.
    EXPECT_LT(image.pixelColor(10, 10).red(), 50);
}

}
