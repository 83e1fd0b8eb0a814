// A picture brought down as it is decoded (its rows handed to the resize one by one, never held
// whole at the decoded size) gives exactly what the whole decode and its resize give: the same
// pixels, the same failure, and a stop or a failure while the rows stream ends it with nothing left.
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/ImageSource.h"
#include "Platform/Process/FaultPoints.h"
#include "Platform/Threads/SpareCores.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>

namespace {

// Noise over gradients, so that every resize tap and every row matters; alpha anywhere from 0 to 255.
QImage noisy(int width, int height, bool alpha = false)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    QRandomGenerator random(uint(width * 7919 + height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(96));
            const int r = (x * 255 / qMax(1, width - 1) + noise) % 256, g = (y * 255 / qMax(1, height - 1) + noise) % 256;
            const int a = !alpha ? 255 : x % 7 == 0 ? 0 : x % 5 == 0 ? 255 : int(random.bounded(256));
            image.setPixel(x, y, qRgba(r, g, (r ^ g) & 0xff, a));
        }
    return image;
}

QByteArray qtPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage paletted(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorTable({ qRgb(200, 10, 10), qRgb(10, 200, 10), qRgb(10, 10, 200), qRgb(250, 250, 250), qRgb(0, 0, 0) });
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar((x / 9 + y / 5 + int(random.bounded(2))) % 5);
    return image;
}

QByteArray withOrientation(const QByteArray& file, int orientation)
{
    PictureFixtures::Metadata metadata;
    metadata.orientation = orientation;
    return PictureFixtures::withMetadata(file, metadata);
}

void put32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

QByteArray chunk(QByteArrayView type, QByteArrayView data)
{
    const QByteArray body = type.toByteArray() + data.toByteArray();
    QByteArray out;
    put32(out, quint32(data.size()));
    out += body;
    put32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return out;
}

// An 8-bit RGB (or, with a palette of `paletteSize`, paletted) PNG of unfiltered noise rows, whose
// row `badRow` holds what the file may not: a filter type that does not exist, or for a paletted
// file indexes past its palette.
QByteArray pngWithABadRow(int width, int height, int badRow, int paletteSize = 0)
{
    const int channels = paletteSize > 0 ? 1 : 3;
    QByteArray raw;
    QRandomGenerator random(3);
    for (int y = 0; y < height; ++y) {
        raw.append(char(paletteSize == 0 && y == badRow ? 7 : 0));
        for (int i = 0; i < width * channels; ++i)
            raw.append(char(paletteSize == 0 ? random.bounded(256) : y == badRow ? paletteSize + 3 : random.bounded(paletteSize)));
    }
    QByteArray stream(int(compressBound(uLong(raw.size()))), '\0');
    uLongf streamBytes = uLongf(stream.size());
    compress2(reinterpret_cast<Bytef*>(stream.data()), &streamBytes, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 6);
    stream.resize(qsizetype(streamBytes));
    QByteArray header;
    put32(header, quint32(width));
    put32(header, quint32(height));
    header.append(char(8)).append(char(paletteSize > 0 ? 3 : 2)).append('\0').append('\0').append('\0');
    QByteArray palette;
    for (int i = 0; i < paletteSize; ++i)
        palette.append(char(i * 40)).append(char(255 - i * 40)).append(char(90));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + (paletteSize > 0 ? chunk("PLTE", palette) : QByteArray())
        + chunk("IDAT", stream) + chunk("IEND", {});
}

std::atomic<int> rowsFed { 0 };

struct Outcome {
    std::optional<Picture> picture;
    ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
    bool operator==(const Outcome&) const = default;
};

// The source's decode brought down to maxPixelSize (turned upright) on the given road; rowsFed
// counts the rows the resize was handed as they were decoded.
Outcome decodeBy(Decoders::FittedRoad road, const QByteArray& file, int maxPixelSize)
{
    const std::optional<ImageSource> source = ImageSource::fromData(file);
    if (!source)
        return { std::nullopt, ImageSource::DecodeFailure::undecodable };
    rowsFed = 0;
    FaultPoints::setHandler([](const char* site) {
        if (std::strcmp(site, "resample.feed") == 0)
            ++rowsFed;
    });
    Decoders::setFittedRoad(road);
    Outcome outcome;
    outcome.picture = source->decode({ maxPixelSize, true }, &outcome.failure);
    Decoders::setFittedRoad(Decoders::FittedRoad::onOneCore);
    FaultPoints::setHandler(nullptr);
    return outcome;
}

class FittedDecode : public ::testing::Test
{
protected:
    void TearDown() override
    {
        Decoders::setFittedRoad(Decoders::FittedRoad::onOneCore);
        FaultPoints::setHandler(nullptr);
    }
};

TEST_F(FittedDecode, GivesThePixelsOfTheWholeDecodeAndItsResize)
{
    const QImage photo = noisy(333, 211);
    const struct {
        const char* name;
        QByteArray file;
        int maxPixelSize;
        bool fed; // the rows go to the resize as they are decoded
    } cases[] = {
        { "PNG, RGB", PictureFixtures::png(photo), 200, true },
        { "PNG, RGB averaged down by 2 first", PictureFixtures::png(noisy(1000, 121)), 400, true },
        { "PNG, RGB averaged down by 3 first", PictureFixtures::png(noisy(700, 1000)), 300, true },
        { "PNG, image data in many small chunks", qtPng(noisy(400, 300)), 150, true },
        { "PNG, RGBA", PictureFixtures::png(noisy(301, 190, true)), 120, true },
        { "PNG, 16-bit RGBA", PictureFixtures::png(noisy(257, 130, true), true), 100, true },
        { "PNG, 16-bit RGBA averaged down by 2 first", PictureFixtures::png(noisy(513, 260, true), true), 200, true },
        { "PNG, grey", PictureFixtures::png(photo.convertToFormat(QImage::Format_Grayscale8)), 170, true },
        { "PNG, palette", qtPng(paletted(290, 150)), 111, true },
        { "PNG, one pixel high", PictureFixtures::png(noisy(900, 1)), 500, true },
        { "PNG, three pixels wide", PictureFixtures::png(noisy(3, 700)), 300, true },
        { "PNG, interlaced: decoded whole", PictureFixtures::png(photo, false, {}, true), 200, false },
        { "PNG, its whole factor is the size asked: decoded whole", PictureFixtures::png(noisy(800, 600)), 400, false },
        { "JPEG, 4:2:0 of odd sides", PictureFixtures::jpegLaidOut(photo, false, 2, 2), 150, true },
        { "JPEG, 4:2:0 at full size then resized", PictureFixtures::jpegLaidOut(photo, false, 2, 2), 330, true },
        { "JPEG, 4:4:4", PictureFixtures::jpegLaidOut(noisy(301, 190), false, 1, 1), 170, true },
        { "JPEG, progressive", PictureFixtures::jpegLaidOut(photo, true, 2, 2), 222, true },
        { "JPEG, grey", PictureFixtures::jpeg(photo.convertToFormat(QImage::Format_Grayscale8), 90), 190, true },
        { "JPEG, CMYK", PictureFixtures::jpegCmyk(170, 90, 40, 120, 200, 10), 100, true },
        { "JPEG, tall", PictureFixtures::jpegLaidOut(noisy(9, 1100), false, 2, 2), 301, true },
        { "JPEG, turned upright after its resize", withOrientation(PictureFixtures::jpeg(photo, 90), 6), 160, true },
        { "JPEG, mirrored", withOrientation(PictureFixtures::jpeg(photo, 90), 2), 160, true },
        { "JPEG, its scale is the size asked: decoded whole", PictureFixtures::jpeg(noisy(800, 600), 90), 400, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.isEmpty());
        const Outcome whole = decodeBy(Decoders::FittedRoad::never, c.file, c.maxPixelSize);
        ASSERT_TRUE(whole.picture);
        ASSERT_EQ(rowsFed.load(), 0);
        const Outcome fitted = decodeBy(Decoders::FittedRoad::always, c.file, c.maxPixelSize);
        EXPECT_EQ(rowsFed.load() > 0, c.fed);
        ASSERT_TRUE(fitted.picture);
        EXPECT_EQ(fitted.picture->width, whole.picture->width);
        EXPECT_EQ(fitted.picture->height, whole.picture->height);
        EXPECT_TRUE(fitted == whole);
    }
    // It is the road taken with no core to spare (as outside a picture's work), and not where the
    // whole picture's resize can spread over spare cores.
    const QByteArray file = PictureFixtures::png(photo);
    decodeBy(Decoders::FittedRoad::onOneCore, file, 200);
    EXPECT_GT(rowsFed.load(), 0);
    const SpareCores::PictureWork working;
    if (SpareCores::spare() > 0) {
        decodeBy(Decoders::FittedRoad::onOneCore, file, 200);
        EXPECT_EQ(rowsFed.load(), 0);
    }
}

TEST_F(FittedDecode, AFileThatTurnsOutBadWhileItsRowsStreamEndsAsTheWholeDecodeEnds)
{
    const QByteArray jpeg = PictureFixtures::jpegLaidOut(noisy(640, 480), false, 2, 2);
    const QByteArray progressive = PictureFixtures::jpegLaidOut(noisy(640, 480), true, 2, 2);
    const QByteArray png = PictureFixtures::png(noisy(640, 480));
    const struct {
        const char* name;
        QByteArray file;
        bool fed; // some rows reach the resize before the fault shows
    } files[] = {
        { "JPEG cut in the middle", jpeg.left(jpeg.size() / 2), true },
        { "JPEG cut before its end marker", jpeg.left(jpeg.size() - 2), true },
        { "progressive JPEG cut in its scans", progressive.left(progressive.size() * 2 / 3), true },
        { "PNG cut in its image data", png.left(png.size() / 2), false },
        { "PNG with a filter that does not exist in a late row", pngWithABadRow(300, 200, 170), true },
        { "PNG with indexes past its palette in a late row", pngWithABadRow(300, 200, 170, 4), true },
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const Outcome whole = decodeBy(Decoders::FittedRoad::never, f.file, 200);
        const Outcome fitted = decodeBy(Decoders::FittedRoad::always, f.file, 200);
        EXPECT_EQ(rowsFed.load() > 0, f.fed);
        EXPECT_TRUE(fitted == whole);
    }
}

// Memory that runs out while the rows stream, or a stop, ends the decode as that failure or as
// stopped; nothing of it is left, and the next decode of the same file gives the whole road's picture.
TEST_F(FittedDecode, AFailureOrAStopWhileTheRowsStreamEndsTheDecodeAlone)
{
    const std::pair<const char*, QByteArray> files[] = {
        { "PNG", PictureFixtures::png(noisy(500, 400)) },
        { "PNG averaged down first", PictureFixtures::png(noisy(1000, 800)) },
        { "JPEG", PictureFixtures::jpegLaidOut(noisy(500, 400), false, 2, 2) },
    };
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const std::optional<ImageSource> source = ImageSource::fromData(file);
        ASSERT_TRUE(source);
        const ImageSource::DecodeOptions shrunk { 300, true };
        Decoders::setFittedRoad(Decoders::FittedRoad::always);

        rowsFed = 0;
        FaultPoints::setHandler([](const char* site) {
            if (std::strcmp(site, "resample.feed") == 0 && ++rowsFed == 40)
                throw std::bad_alloc();
        });
        ImageSource::DecodeFailure failure = ImageSource::DecodeFailure::none;
        EXPECT_FALSE(source->decode(shrunk, &failure));
        EXPECT_EQ(failure, ImageSource::DecodeFailure::outOfMemory);
        EXPECT_EQ(rowsFed.load(), 40);
        FaultPoints::setHandler(nullptr);

        int asked = 0;
        const std::function<bool()> stopsAtTheSecondQuestion = [&] { return ++asked >= 2; };
        {
            const SpareCores::StopWhen stopWhen(stopsAtTheSecondQuestion);
            EXPECT_THROW((void)source->decode(shrunk), SpareCores::Stopped);
        }
        EXPECT_EQ(asked, 2) << "nothing more is asked once it is stopped";

        const std::optional<Picture> again = source->decode(shrunk);
        Decoders::setFittedRoad(Decoders::FittedRoad::never);
        const std::optional<Picture> whole = source->decode(shrunk);
        ASSERT_TRUE(again && whole);
        EXPECT_TRUE(*again == *whole);
    }
}

} // namespace
