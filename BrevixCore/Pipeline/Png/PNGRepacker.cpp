/*
 * Shrinks a PNG by compressing its image data again, leaving the pixels and even the row filters
 * as they were. recompress() splits the file around its IDAT chunks, checks that it is intact,
 * inflates the joined data within the size its header promises, deflates it with zopfli or zlib,
 * and puts the file together again if that saved bytes. carriedChunks() is separate: it sorts the
 * colour and metadata chunks of a file by where they belong in a newly written one.
 */
#include "BrevixCore/Pipeline/Png/PNGRepacker.h"

#include "BrevixCore/Pipeline/Png/PngChunks.h"
#include "bridges/zlib_bridge.h"

#include <zopfli.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace PNGRepacker {

namespace {

// Bytes of filtered image data a header promises: one filter byte per row plus the packed
// samples, summed over the seven passes for an interlaced file. None for a header we cannot read.
std::optional<qint64> expectedRawBytes(const QByteArray& leading)
{
    // The signature takes 8 bytes, the chunk's length and type 8 more, and the IHDR data 13, so
    // the type sits at 12 and the data starts at 16.
    if (leading.size() < 8 + 8 + 13 || leading.mid(12, 4) != "IHDR")
        return std::nullopt;
    const char* ihdr = leading.constData() + 16;
    const qint64 width = PngChunks::readBigEndian32(ihdr);
    const qint64 height = PngChunks::readBigEndian32(ihdr + 4);
    const int depth = quint8(ihdr[8]);
    const int colourType = quint8(ihdr[9]);
    const int interlace = quint8(ihdr[12]);
    const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 3 ? 1
                       : colourType == 4 ? 2 : colourType == 6 ? 4 : 0;
    if (width < 1 || height < 1 || channels == 0 || !(depth == 1 || depth == 2 || depth == 4
        || depth == 8 || depth == 16) || interlace > 1)
        return std::nullopt;
    const qint64 bits = qint64(channels) * depth;
    // Saturates just above the inflate bound, so a header of absurd size cannot overflow the sum.
    auto passBytes = [bits](qint64 w, qint64 h) -> qint64 {
        if (w < 1 || h < 1)
            return 0;
        // Samples are packed and each row is rounded up to whole bytes: 10 pixels of 1 bit need 2
        // bytes, 3 with the filter byte.
        const qint64 row = 1 + (w * bits + 7) / 8;
        return row > (maximumInflatedBytes + 1) / h ? maximumInflatedBytes + 1 : h * row;
    };
    if (interlace == 0)
        return passBytes(width, height);
    // The Adam7 passes as x and y pairs. The counts below round up, so a picture 5 wide has (5 - 4
    // + 7) / 8 = 1 column in the second pass, while one 4 wide has none; an empty pass adds
    // nothing, not even filter bytes.
    static constexpr int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    static constexpr int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    qint64 total = 0;
    for (int p = 0; p < 7; ++p)
        total += passBytes((width - start[p][0] + step[p][0] - 1) / step[p][0],
                           (height - start[p][1] + step[p][1] - 1) / step[p][1]);
    return total;
}

std::optional<QByteArray> zopfliStream(const QByteArray& raw)
{
    ZopfliOptions options;
    ZopfliInitOptions(&options);
    unsigned char* out = nullptr;
    size_t outSize = 0;
    ZopfliCompress(&options, ZOPFLI_FORMAT_ZLIB, reinterpret_cast<const unsigned char*>(raw.constData()),
                   size_t(raw.size()), &out, &outSize);
    std::optional<QByteArray> stream;
    if (out && outSize > 0)
        stream = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
    // Zopfli allocates the output with malloc and leaves it to the caller, so it is freed here
    // once copied.
    std::free(out);
    return stream;
}

std::optional<QByteArray> zlibStream(const QByteArray& raw, int level)
{
    // Goes in as the room available and comes back as the bytes written, which is why the buffer
    // is cut to it afterwards.
    uint64_t capacity = zlib_bridge_compress_bound(uint64_t(raw.size()));
    if (capacity == 0 || capacity > uint64_t(std::numeric_limits<qsizetype>::max()))
        return std::nullopt;
    QByteArray stream(qsizetype(capacity), Qt::Uninitialized);
    if (!zlib_bridge_compress(reinterpret_cast<uint8_t*>(stream.data()), &capacity,
                              reinterpret_cast<const uint8_t*>(raw.constData()), uint64_t(raw.size()),
                              uint32_t(level)))
        return std::nullopt;
    stream.truncate(qsizetype(capacity));
    return stream;
}

// A chunk that fails its CRC, or a file that stops before IEND, was damaged on its way here:
// recompressing it would hand on the damage inside a file that looks sound.
bool isIntact(const QByteArray& png)
{
    bool valid = true;
    // A view into `png`, valid only while that array lives. It stays empty when no chunk is found,
    // so such a file does not count as intact.
    QByteArrayView lastType;
    PngChunks::walk(png, [&](const PngChunks::Chunk& chunk) {
        valid = PngChunks::hasValidCrc(chunk);
        lastType = chunk.type;
        return valid;
    });
    return valid && lastType == "IEND";
}

bool isColourChunk(QByteArrayView type)
{
    return type == "iCCP" || type == "sRGB" || type == "gAMA" || type == "cHRM" || type == "cICP";
}

bool isMetadataChunk(QByteArrayView type)
{
    return type == "eXIf" || type == "tEXt" || type == "zTXt" || type == "iTXt";
}

}

std::optional<Parts> split(const QByteArray& png)
{
    Parts parts;
    // Starts with the signature, which is not a chunk; the minimum keeps a file shorter than 8
    // bytes from being read past its end.
    parts.leading = png.first(std::min<qsizetype>(8, png.size()));
    bool seenImageData = false;
    const bool clean = PngChunks::walk(png, [&](const PngChunks::Chunk& chunk) {
        if (chunk.type == "IDAT") {
            // The IDAT chunks together hold one zlib stream that may be cut anywhere, so they have
            // to be joined before inflating.
            parts.imageData.append(chunk.data.data(), chunk.data.size());
            seenImageData = true;
        } else {
            (seenImageData ? parts.trailing : parts.leading).append(chunk.whole.data(), chunk.whole.size());
        }
        return true;
    });
    if (!clean || !seenImageData)
        return std::nullopt;
    return parts;
}

std::optional<QByteArray> inflate(const QByteArray& imageData, std::optional<qint64> expectedBytes)
{
    if (imageData.isEmpty() || imageData.size() > maximumImageDataBytes)
        return std::nullopt;
    // A stream that does not fit the header's own size is damaged: growing further would only
    // spend memory on it.
    const qint64 limit = expectedBytes ? std::min(*expectedBytes, maximumInflatedBytes) : maximumInflatedBytes;
    // Starts from a guess of eight times the compressed size and at least 65536, the two meeting
    // at 8192 bytes.
    qint64 capacity = imageData.size() <= 8192 ? 65536 : 8 * qint64(imageData.size());
    capacity = std::min(capacity, limit);
    while (capacity > 0) {
        QByteArray out(qsizetype(capacity), Qt::Uninitialized);
        uint64_t written = uint64_t(capacity);
        if (zlib_bridge_uncompress(reinterpret_cast<uint8_t*>(out.data()), &written,
                                   reinterpret_cast<const uint8_t*>(imageData.constData()),
                                   uint64_t(imageData.size()))) {
            out.truncate(qsizetype(written));
            return out;
        }
        // The bridge reports only failure, so a damaged stream looks like a buffer too small and
        // is retried until the limit. Each try starts over with a new buffer: 10000 bytes of input
        // get 80000, then 320000, and with a known size the last try is cut to exactly that size.
        if (capacity >= limit)
            break;
        capacity = expectedBytes ? std::min(4 * capacity, limit) : 4 * capacity;
        if (capacity > maximumInflatedBytes)
            break;
    }
    return std::nullopt;
}

int zlibLevel(EncoderEffort effort)
{
    // Level 9 also serves the thorough effort when zopfli returned nothing.
    return effort == EncoderEffort::fast ? 6 : 9;
}

std::optional<QByteArray> recompress(const QByteArray& png, EncoderEffort effort)
{
    const auto parts = split(png);
    if (!parts || !isIntact(png))
        return std::nullopt;
    const auto raw = inflate(parts->imageData, expectedRawBytes(parts->leading));
    if (!raw)
        return std::nullopt;

    std::optional<QByteArray> stream;
    if (effort == EncoderEffort::thorough)
        stream = zopfliStream(*raw);
    if (!stream)
        stream = zlibStream(*raw, zlibLevel(effort));
    // Checked before the file is assembled; a stream of equal size is not worth a rewrite.
    if (!stream || stream->size() >= parts->imageData.size())
        return std::nullopt;

    // The other chunks are copied whole, CRCs included, in their old order; all the IDAT chunks
    // become one.
    QByteArray out = parts->leading;
    if (!PngChunks::appendChunk(out, "IDAT", *stream))
        return std::nullopt;
    out.append(parts->trailing);
    if (out.size() >= png.size())
        return std::nullopt;
    return out;
}

PNGWriter::CarriedChunks carriedChunks(const QByteArray& png)
{
    PNGWriter::CarriedChunks carried;
    bool seenImageData = false;
    bool seenExif = false;
    const bool clean = PngChunks::walk(png, [&](const PngChunks::Chunk& chunk) {
        if (chunk.type == "IDAT") {
            seenImageData = true;
            return true;
        }
        // A damaged chunk is skipped without ending the walk. This comes before the eXIf test, so
        // a damaged eXIf does not keep a later sound one from being taken.
        if (!PngChunks::hasValidCrc(chunk))
            return true;
        // A PNG holds at most one eXIf, and only before its image data: any other is left behind.
        if (chunk.type == "eXIf") {
            if (seenImageData || seenExif)
                return true;
            seenExif = true;
        }
        // Stays null for whatever is not to be carried, such as IHDR, PLTE or tRNS, which describe
        // the old file's samples and not the new one's.
        QByteArray* place = nullptr;
        // PNG requires the colour chunks ahead of PLTE, so they get a place of their own; one
        // found after the image data is dropped.
        if (!seenImageData && isColourChunk(chunk.type))
            place = &carried.beforePalette;
        else if (!seenImageData && (chunk.type == "pHYs" || isMetadataChunk(chunk.type)))
            place = &carried.beforeData;
        else if (seenImageData && isMetadataChunk(chunk.type))
            place = &carried.afterData;
        if (place)
            place->append(chunk.whole.data(), chunk.whole.size());
        return true;
    });
    // When the walk fails, what was gathered so far is dropped too, so the caller gets all the
    // chosen chunks or none.
    return clean ? carried : PNGWriter::CarriedChunks{};
}

}
