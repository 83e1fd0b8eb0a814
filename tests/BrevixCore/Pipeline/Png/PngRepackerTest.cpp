/*
 * Checks that a PNG's image data can be compressed again without touching its pixels or its other
 * chunks. split() cuts a file into the bytes before the image data, the joined data and the bytes
 * after it; recompress() returns a file only when it is smaller, and nothing otherwise. Most
 * inputs are built with stored, uncompressed data, so there is room to shrink. The last test
 * covers the choice of chunks that may move into a newly written file.
 */
#include "BrevixCore/Pipeline/Png/PNGRepacker.h"

#include "PngFixtures.h"

#include <gtest/gtest.h>

using namespace PngFixtures;

namespace {

// Two texts with the same keyword around a tIME chunk reveal any merging, sorting or loss. The
// lengths are explicit because the keyword ends in a zero byte, which would otherwise end the
// string.
const std::vector<Chunk> textAfter{{"tEXt", QByteArray("Comment\0one", 11)}, {"tIME", QByteArray(7, '\1')},
                                   {"tEXt", QByteArray("Comment\0two", 11)}};

}

TEST(PngRepacker, SplitJoinsTheImageDataAndKeepsEveryOtherChunkInPlace)
{
    const QByteArray png = storedRgbaFile(20, 10, 3, {{"gAMA", QByteArray(4, '\1')}}, textAfter);
    const auto parts = PNGRepacker::split(png);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->imageData, deflate(rgbaRaw(20, 10), 0));
    // The leading part begins with the signature but stops before the image data, so an empty IEND
    // chunk is added to close it.
    EXPECT_EQ(chunkTypes(parts->leading + QByteArray::fromHex("0000000049454e44ae426082")),
              (std::vector<QByteArray>{"IHDR", "gAMA", "IEND"}));
    // The trailing part is the reverse: it lacks the signature but already ends with IEND.
    EXPECT_EQ(chunkTypes(QByteArray(PngChunks::signature, 8) + parts->trailing),
              (std::vector<QByteArray>{"tEXt", "tIME", "tEXt", "IEND"}));
}

TEST(PngRepacker, RecompressionKeepsPixelsAndChunksInOneSmallerImageChunk)
{
    const QByteArray png = storedRgbaFile(40, 30, 3, {}, textAfter);
    const QImage before = decoded(png);
    ASSERT_FALSE(before.isNull());
    for (EncoderEffort effort : {EncoderEffort::fast, EncoderEffort::balanced, EncoderEffort::thorough}) {
        const auto out = PNGRepacker::recompress(png, effort);
        ASSERT_TRUE(out);
        EXPECT_LT(out->size(), png.size());
        EXPECT_EQ(chunkTypes(*out), (std::vector<QByteArray>{"IHDR", "IDAT", "tEXt", "tIME", "tEXt", "IEND"}));
        EXPECT_EQ(decoded(*out), before);
        // chunkData() joins chunks of one type in file order, so 22 bytes are the two 11-byte
        // texts, the first one still in front.
        EXPECT_EQ(chunkData(*out, "tEXt"), QByteArray("Comment\0oneComment\0two", 22));
    }
}

TEST(PngRepacker, EffortChoosesTheDeflater)
{
    const QByteArray raw = rgbaRaw(64, 64);
    const QByteArray png = storedRgbaFile(64, 64, 1);
    const QByteArray fast = chunkData(*PNGRepacker::recompress(png, EncoderEffort::fast), "IDAT");
    const QByteArray balanced = chunkData(*PNGRepacker::recompress(png, EncoderEffort::balanced), "IDAT");
    const QByteArray thorough = chunkData(*PNGRepacker::recompress(png, EncoderEffort::thorough), "IDAT");
    // Fast and balanced are zlib at levels 6 and 9, byte for byte. Thorough must produce a
    // different stream that is no larger and still inflates to the same filtered rows.
    EXPECT_EQ(fast, deflate(raw, 6));
    EXPECT_EQ(balanced, deflate(raw, 9));
    EXPECT_NE(thorough, balanced);
    EXPECT_LE(thorough.size(), balanced.size());
    EXPECT_EQ(inflated(thorough, raw.size()), raw);
}

TEST(PngRepacker, AFileNothingShrinksIsLeftAlone)
{
    const QByteArray png = storedRgbaFile(40, 30, 1);
    const auto once = PNGRepacker::recompress(png, EncoderEffort::balanced);
    ASSERT_TRUE(once);
    // The same effort can only reach the same size again, and an equal size does not count as
    // smaller.
    EXPECT_FALSE(PNGRepacker::recompress(*once, EncoderEffort::balanced));
    EXPECT_FALSE(PNGRepacker::recompress(*once, EncoderEffort::fast));
}

TEST(PngRepacker, HostileFilesGiveNothing)
{
    const QByteArray good = storedRgbaFile(8, 8, 2, {}, textAfter);
    QByteArray badCrc = good;
    // The type takes 4 bytes, so offset 10 from its start is the seventh data byte.
    badCrc[badCrc.indexOf("IDAT") + 10] ^= 0x55; // inside the data: its CRC no longer matches
    QByteArray hugeLength = good;
    // Offset 33 is the 8-byte signature plus the 25-byte IHDR chunk, 13 of data and 12 of framing.
    // The length written there reaches far past the end of the file.
    hugeLength.replace(33, 4, QByteArray::fromHex("ffffffff")); // the first chunk after IHDR
    // Here the chunks and their CRCs are valid, but 0x33 names compression method 3 where zlib
    // requires 8.
    QByteArray notZlib = file({{"IHDR", ihdr(8, 8, 8, 6)}, {"IDAT", QByteArray(50, '\x33')}, {"IEND", {}}});
    QByteArray emptyData = file({{"IHDR", ihdr(8, 8, 8, 6)}, {"IDAT", {}}, {"IEND", {}}});

    struct Case { const char* name; QByteArray png; bool splits; };
    // split() looks only at the chunk structure, so the last three cases pass it and have to be
    // stopped by recompress().
    const Case cases[] = {
        {"empty", {}, false},
        {"signature only", QByteArray(PngChunks::signature, 8), false},
        {"bad signature", QByteArray("\x89PNG\r\n\x1a\x0b") + good.mid(8), false},
        {"truncated chunk", good.first(good.size() - 3), false},
        {"bytes after the last chunk", good + "xyz", false},
        {"huge declared length", hugeLength, false},
        {"no image data", file({{"IHDR", ihdr(8, 8, 8, 6)}, {"IEND", {}}}), false},
        {"bad CRC", badCrc, true},
        {"not a zlib stream", notZlib, true},
        {"empty image data", emptyData, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PNGRepacker::split(c.png).has_value(), c.splits) << c.name;
        EXPECT_FALSE(PNGRepacker::recompress(c.png, EncoderEffort::fast)) << c.name;
    }

    // Every cut of a good file is handled without reading past it. A cut on a chunk boundary
    // splits cleanly but has lost its IEND, which decoders insist on.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_FALSE(PNGRepacker::recompress(good.first(n), EncoderEffort::fast)) << n;
}

TEST(PngRepacker, InflateGrowsItsBufferWithinTheBounds)
{
    const QByteArray raw(3 * 1024 * 1024, '\0'); // a few KiB of stream, far past the first buffer
    const QByteArray stream = deflate(raw, 9);
    EXPECT_EQ(PNGRepacker::inflate(stream), raw);
    // The bound is inclusive: 3145728 bytes are accepted under a limit of 3145728 and refused
    // under 3145727.
    EXPECT_EQ(PNGRepacker::inflate(stream, raw.size()), raw);
    // More than the header promises is damage, whatever the bound would allow.
    EXPECT_FALSE(PNGRepacker::inflate(stream, raw.size() - 1));
    EXPECT_FALSE(PNGRepacker::inflate({}));
    EXPECT_FALSE(PNGRepacker::inflate(QByteArray(PNGRepacker::maximumImageDataBytes + 1, '\0')));
}

TEST(PngRepacker, RecompressionReadsTheExpectedSizeFromTheHeader)
{
    // An interlaced file: seven passes of rows, not height × (1 + row bytes).
    const int width = 5, height = 3;
    QByteArray raw;
    // Width and height of each pass for 5 × 3 pixels. The seven rows hold 15 pixels of 3 bytes
    // plus 7 filter bytes, 52 in all; the plain formula gives 3 × 16 = 48 and would reject the
    // stream as too long.
    const int passes[7][2] = {{1, 1}, {1, 1}, {2, 0}, {1, 1}, {3, 1}, {2, 2}, {5, 1}};
    for (auto [w, h] : passes)
        for (int y = 0; y < (w ? h : 0); ++y)
            raw += QByteArray(1, '\0') + QByteArray(3 * w, '\x40');
    const QByteArray png = file({{"IHDR", ihdr(width, height, 8, 2, 1)}, {"IDAT", deflate(raw, 0)}, {"IEND", {}}});
    const auto out = PNGRepacker::recompress(png, EncoderEffort::fast);
    ASSERT_TRUE(out);
    EXPECT_EQ(decoded(*out), decoded(png));
    EXPECT_EQ(decoded(*out).pixelColor(4, 2), QColor(0x40, 0x40, 0x40));
}

TEST(PngRepacker, CarriedChunksAreTheColourAndMetadataChunksWithIntactCrcs)
{
    // A PNG may hold one eXIf, before its image data: a second one, or one after the data, stays
    // behind.
    QByteArray png = file({{"IHDR", ihdr(2, 2, 8, 6)}, {"iCCP", QByteArray("p\0\0xyz", 6)}, {"pHYs", QByteArray(9, '\1')},
                           {"bKGD", QByteArray(6, '\0')}, {"tEXt", QByteArray("a\0b", 3)}, {"eXIf", QByteArray("MM\0*", 4)},
                           {"eXIf", QByteArray("II*\0", 4)}, {"IDAT", deflate(rgbaRaw(2, 2), 9)},
                           {"tIME", QByteArray(7, '\1')}, {"zTXt", QByteArray("c\0\0x", 4)}, {"eXIf", QByteArray("MM\0*", 4)},
                           {"IEND", {}}});
    const auto carried = PNGRepacker::carriedChunks(png);
    EXPECT_EQ(chunkTypes(QByteArray(PngChunks::signature, 8) + carried.beforePalette), (std::vector<QByteArray>{"iCCP"}));
    // bKGD is dropped because its layout depends on the colour type: six bytes here, but a single
    // palette index in an indexed file.
    EXPECT_EQ(chunkTypes(QByteArray(PngChunks::signature, 8) + carried.beforeData),
              (std::vector<QByteArray>{"pHYs", "tEXt", "eXIf"}));
    EXPECT_TRUE(carried.beforeData.contains("MM\0*")) << "the first eXIf is the one kept";
    EXPECT_EQ(chunkTypes(QByteArray(PngChunks::signature, 8) + carried.afterData),
              (std::vector<QByteArray>{"zTXt"}));

    png[png.indexOf("tEXt") + 5] ^= 1; // damaged text is left behind
    // pHYs takes 9 + 12 bytes and eXIf 4 + 12. The 15 bytes of the text chunk are gone, and the
    // damage costs its neighbours nothing.
    EXPECT_EQ(PNGRepacker::carriedChunks(png).beforeData.size(), 21 + 16);
    // A file whose last chunk is cut short yields no chunks at all, not even the intact ones ahead
    // of the cut.
    EXPECT_TRUE(PNGRepacker::carriedChunks(png.first(png.size() - 2)).isEmpty());
}
