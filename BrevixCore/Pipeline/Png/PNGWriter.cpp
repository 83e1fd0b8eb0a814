/*
 * Turns a palette and one index per pixel into a complete indexed PNG held in memory. The write
 * function checks its arguments before anything else, since the row packing reads width × height
 * indices without a bound of its own. The packed rows are deflated into one zlib stream, and the
 * chunks are then appended in the order the format demands, with the carried ones slotted between.
 */
#include "BrevixCore/Pipeline/Png/PNGWriter.h"

#include "BrevixCore/Pipeline/Png/PngChunks.h"
#include "bridges/zlib_bridge.h"

#include <algorithm>

namespace PNGWriter {

namespace {

constexpr qint64 maximumSide = 0x7FFFFFFF;
// The indices are few distinct bytes; the best zlib level costs little here and gives the
// palette file its fairest chance against the platform file.
constexpr uint32_t deflateLevel = 9;

// Rows of one filter byte (None) followed by the row's indices, packed most significant bits
// first below 8 bits.
QByteArray rawImageData(qint64 width, qint64 height, int depth, const std::vector<quint8>& indices)
{
    // Rounded up to whole bytes: 5 pixels at depth 2 are 10 bits and take 2 bytes.
    const qint64 rowBytes = (width * depth + 7) / 8;
    // The zero fill matters: it supplies each row's filter byte 0 and the clear bits that the
    // packing ORs into.
    QByteArray raw(height * (rowBytes + 1), '\0');
    auto* out = reinterpret_cast<quint8*>(raw.data());
    const quint8 mask = quint8((1u << depth) - 1);
    const quint8* in = indices.data();
    for (qint64 y = 0; y < height; ++y) {
        quint8* row = out + y * (rowBytes + 1) + 1;
        if (depth == 8) {
            std::copy(in, in + width, row);
        } else {
            for (qint64 x = 0; x < width; ++x) {
                const qint64 bit = x * depth;
                // Depths 1, 2 and 4 divide 8, so an index stays within one byte. At depth 2, pixel
                // 1 starts at bit 2 and shifts by 8 - 2 - 2 = 4, so index 3 becomes 0x30.
                row[bit / 8] |= quint8((in[x] & mask) << (8 - depth - bit % 8));
            }
        }
        in += width;
    }
    return raw;
}

std::optional<QByteArray> zlibStream(const QByteArray& raw)
{
    uint64_t capacity = zlib_bridge_compress_bound(uint64_t(raw.size()));
    // The cap equals the longest data a chunk may hold, so the stream fits into one IDAT.
    if (capacity == 0 || capacity > uint64_t(maximumSide))
        return std::nullopt;
    QByteArray stream(qsizetype(capacity), Qt::Uninitialized);
    if (!zlib_bridge_compress(reinterpret_cast<uint8_t*>(stream.data()), &capacity,
                              reinterpret_cast<const uint8_t*>(raw.constData()), uint64_t(raw.size()),
                              deflateLevel)
        || capacity == 0)
        return std::nullopt;
    stream.truncate(qsizetype(capacity));
    return stream;
}

QByteArray header(qint64 width, qint64 height, int depth)
{
    QByteArray ihdr;
    PngChunks::appendBigEndian32(ihdr, quint32(width));
    PngChunks::appendBigEndian32(ihdr, quint32(height));
    const char rest[5] = {char(depth), 3 /* indexed */, 0, 0, 0};
    ihdr.append(rest, 5);
    return ihdr;
}

}

int bitDepth(qsizetype paletteSize)
{
    if (paletteSize <= 2)
        return 1;
    if (paletteSize <= 4)
        return 2;
    if (paletteSize <= 16)
        return 4;
    return 8;
}

std::optional<QByteArray> write(qint64 width, qint64 height, const std::vector<Colour>& palette,
                                const std::vector<quint8>& indices, const CarriedChunks& carried)
{
    if (width < 1 || height < 1 || width > maximumSide || height > maximumSide)
        return std::nullopt;
    if (palette.empty() || palette.size() > 256 || quint64(indices.size()) != quint64(width * height))
        return std::nullopt;
    // The count check above leaves at least one index, so the dereference is valid.
    if (*std::max_element(indices.begin(), indices.end()) >= palette.size())
        return std::nullopt;

    const int depth = bitDepth(qsizetype(palette.size()));
    const auto stream = zlibStream(rawImageData(width, height, depth, indices));
    if (!stream)
        return std::nullopt;

    QByteArray plte, trns;
    for (const Colour& c : palette) {
        const char rgb[3] = {char(c.r), char(c.g), char(c.b)};
        plte.append(rgb, 3);
    }
    // tRNS may stop early, entries beyond it being opaque: alphas 0, 255, 128, 255 store three
    // bytes, and an all-opaque palette stores none.
    const auto lastTranslucent = std::find_if(palette.rbegin(), palette.rend(),
                                              [](const Colour& c) { return c.a != 255; });
    for (auto it = palette.begin(); it != lastTranslucent.base(); ++it)
        trns.append(char(it->a));

    QByteArray file(PngChunks::signature, sizeof PngChunks::signature);
    PngChunks::appendChunk(file, "IHDR", header(width, height, depth));
    file.append(carried.beforePalette);
    PngChunks::appendChunk(file, "PLTE", plte);
    if (!trns.isEmpty())
        PngChunks::appendChunk(file, "tRNS", trns);
    file.append(carried.beforeData);
    // Only this chunk's length grows with the picture; PLTE holds at most 768 bytes.
    if (!PngChunks::appendChunk(file, "IDAT", *stream))
        return std::nullopt;
    file.append(carried.afterData);
    PngChunks::appendChunk(file, "IEND", {});
    return file;
}

}
