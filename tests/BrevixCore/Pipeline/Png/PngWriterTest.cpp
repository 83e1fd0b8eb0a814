/*
 * Checks the writer that turns a palette and one index per pixel into a complete indexed PNG,
 * along with the CRC and chunk helpers beneath it. Output is examined twice: chunk by chunk, for
 * exact headers, packed rows and chunk order, and through Qt's decoder, for the pixels a reader
 * gets. Input that cannot form a valid file has to give no result.
 */
#include "BrevixCore/Pipeline/Png/PNGWriter.h"
#include "BrevixCore/Pipeline/Png/PngChunks.h"

#include "PngFixtures.h"

#include <gtest/gtest.h>

#include <zlib.h>

using PNGWriter::Colour;
using namespace PngFixtures;

namespace {

const Colour red{255, 0, 0, 255};
const Colour blue{0, 0, 255, 255};

}

TEST(PngChunks, CrcMatchesZlibAndChunksCarryIt)
{
    for (const QByteArray& bytes : {QByteArray(), QByteArray("IEND"), QByteArray(1000, '\xA5')})
        EXPECT_EQ(PngChunks::crc32(bytes), quint32(::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()),
                                                            uInt(bytes.size()))));

    QByteArray out;
    ASSERT_TRUE(PngChunks::appendChunk(out, "IEND", {}));
    // Length 0, the type, then the CRC. The CRC covers the type and data but not the length, so
    // even an empty chunk has a non-zero one.
    EXPECT_EQ(out, QByteArray::fromHex("0000000049454e44ae426082"));
}

TEST(PngWriter, TwoColoursArePackedOneBitPerPixelAndDecodeToThePixels)
{
    // 10 pixels a row: 1 filter byte and 2 data bytes, the last 6 bits zero.
    const std::vector<quint8> indices{1, 0, 1, 1, 0, 0, 0, 0, 1, 1,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    const auto png = PNGWriter::write(10, 2, {red, blue}, indices);
    ASSERT_TRUE(png);

    EXPECT_EQ(chunkTypes(*png), (std::vector<QByteArray>{"IHDR", "PLTE", "IDAT", "IEND"}));
    EXPECT_EQ(chunkData(*png, "IHDR"), ihdr(10, 2, 1, 3));
    // The leftmost pixel goes into the highest bit. In the first row 10110000 is b0 and the
    // remaining 11 is padded to c0; in the second, eight zeros give 00 and 01 is padded to 40.
    // Each row starts with filter byte 00.
    EXPECT_EQ(inflated(chunkData(*png, "IDAT"), 64), QByteArray::fromHex("00b0c0" "000040"));
    EXPECT_EQ(chunkData(*png, "PLTE"), QByteArray::fromHex("ff0000" "0000ff"));

    const QImage image = decoded(*png);
    ASSERT_EQ(image.size(), QSize(10, 2));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(image.pixelColor(i % 10, i / 10), indices[i] ? QColor(Qt::blue) : QColor(Qt::red)) << i;
}

TEST(PngWriter, BitDepthFollowsThePaletteSize)
{
    // The sizes sit on both sides of each limit: the depth is the smallest of 1, 2, 4 and 8 whose
    // two-to-the-depth values cover the palette, so 16 entries fit in 4 bits and 17 need 8.
    const std::pair<qsizetype, int> cases[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 4}, {16, 4}, {17, 8}, {256, 8}};
    for (auto [size, depth] : cases)
        EXPECT_EQ(PNGWriter::bitDepth(size), depth) << size;
}

TEST(PngWriter, AnEightBitPaletteDecodesToEveryEntry)
{
    std::vector<Colour> palette;
    std::vector<quint8> indices;
    for (int i = 0; i < 256; ++i) {
        palette.push_back({quint8(i), quint8(255 - i), quint8(i * 3), 255});
        // Indices run backwards so that a pixel's position never equals its index. The first pixel
        // uses entry 255, which is (255, 0, 253) because 765 wraps in a byte.
        indices.push_back(quint8(255 - i));
    }
    const auto png = PNGWriter::write(16, 16, palette, indices);
    ASSERT_TRUE(png);
    EXPECT_EQ(chunkData(*png, "IHDR"), ihdr(16, 16, 8, 3));
    const QImage image = decoded(*png);
    for (int i = 0; i < 256; ++i) {
        const Colour& c = palette[indices[i]];
        EXPECT_EQ(image.pixelColor(i % 16, i / 16), QColor(c.r, c.g, c.b)) << i;
    }
}

TEST(PngWriter, TransparencyChunkEndsWithTheLastTranslucentEntry)
{
    const std::vector<quint8> indices{0, 1, 2, 1};
    struct Case { std::vector<Colour> palette; QByteArray trns; };
    // An opaque palette gets no chunk; otherwise there is one alpha byte per entry up to the last
    // translucent one, and decoders treat the entries beyond as opaque.
    const Case cases[] = {
        {{red, blue, {0, 255, 0, 255}}, {}},
        {{{10, 20, 30, 128}, red, blue}, QByteArray::fromHex("80")},
        {{{0, 0, 0, 0}, {1, 2, 3, 40}, red}, QByteArray::fromHex("0028")},
    };
    for (const Case& c : cases) {
        const auto png = PNGWriter::write(2, 2, c.palette, indices);
        ASSERT_TRUE(png);
        EXPECT_EQ(chunkData(*png, "tRNS"), c.trns);
        const auto types = chunkTypes(*png);
        // chunkData() returns the same empty array for a missing chunk and an empty one, so the
        // chunk itself is counted.
        EXPECT_EQ(std::count(types->begin(), types->end(), "tRNS"), c.trns.isEmpty() ? 0 : 1);
    }

    const QImage image = decoded(*PNGWriter::write(2, 2, cases[1].palette, indices));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(10, 20, 30, 128));
    EXPECT_EQ(image.pixelColor(1, 0), QColor(Qt::red));
}

TEST(PngWriter, RefusesWhatCannotBeAFile)
{
    const std::vector<Colour> two{red, blue};
    const std::vector<Colour> tooMany(257, red);
    struct Case { const char* name; qint64 width, height; std::vector<Colour> palette; std::vector<quint8> indices; };
    // With a zero width, or sides of 2^32 whose product is 2^64 and wraps to 0, an empty index
    // list matches the pixel count. The sides therefore have to be checked before the product is
    // trusted. The 257 entries are all red: the length of the palette counts, not its distinct
    // colours.
    const Case cases[] = {
        {"zero width", 0, 1, two, {}},
        {"negative height", 1, -1, two, {}},
        {"sides whose product wraps to zero", 1LL << 32, 1LL << 32, two, {}},
        {"too few indices", 2, 2, two, {0, 1, 0}},
        {"too many indices", 1, 1, two, {0, 1}},
        {"empty palette", 1, 1, {}, {0}},
        {"257 entries", 1, 1, tooMany, {0}},
        {"index past the palette", 2, 1, two, {0, 2}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PNGWriter::write(c.width, c.height, c.palette, c.indices)) << c.name;
}

TEST(PngWriter, CarriedChunksKeepTheirPlaceAndEveryChunkHasItsCrc)
{
    // Each array holds complete chunks, with length and CRC, for one place: before the palette,
    // between palette and image data, and after the data. PNG requires gAMA ahead of PLTE, so the
    // first place is not interchangeable with the second.
    QByteArray profile, text, late;
    PngChunks::appendChunk(profile, "gAMA", QByteArray::fromHex("0000b18f"));
    PngChunks::appendChunk(text, "tEXt", QByteArray("Author\0Someone", 14));
    PngChunks::appendChunk(late, "tEXt", QByteArray("Comment\0late", 12));

    const auto png = PNGWriter::write(2, 1, {red, blue}, {0, 1}, {profile, text, late});
    ASSERT_TRUE(png);
    EXPECT_EQ(chunkTypes(*png),
              (std::vector<QByteArray>{"IHDR", "gAMA", "PLTE", "tEXt", "IDAT", "tEXt", "IEND"}));
    PngChunks::walk(*png, [](const PngChunks::Chunk& c) {
        EXPECT_TRUE(PngChunks::hasValidCrc(c)) << c.type.toByteArray().constData();
        // Returning true keeps the walk going, so a bad CRC in one chunk does not hide the chunks
        // after it.
        return true;
    });
    const QImage image = QImage::fromData(*png, "PNG");
    EXPECT_EQ(image.text("Author"), "Someone");
    EXPECT_EQ(image.text("Comment"), "late");
}
