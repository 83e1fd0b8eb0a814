// The direct road's walk over a PNG file's chunks (see PngDirect.h): the header, palette and
// transparency read into the plan, the image data's chunks noted where they lie. Only a file libpng
// reads without complaint passes: anything it treats as an error or a warning (a checksum, a chunk
// out of order, a tRNS it would drop) sends the file back to libpng.
#include "Platform/ImageIO/Decoders/PngDirect/PngChunks.h"
#include "Platform/ImageIO/ImageLimits.h"

#include <libdeflate.h>

#include <cstring>

namespace PngDirect {

namespace {

// libpng refuses a chunk other than IDAT larger than this (png_set_chunk_malloc_max in PngDecoder.cpp).
constexpr quint32 kLargestChunk = 16 << 20;

quint32 bigEndian32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

bool isChunk(const uchar* type, const char (&name)[5])
{
    return std::memcmp(type, name, 4) == 0;
}

bool readHeader(const uchar* data, quint32 length, Layout* out)
{
    if (length != 13)
        return false;
    out->width = bigEndian32(data);
    out->height = bigEndian32(data + 4);
    out->depth = data[8];
    out->colourType = data[9];
    if (data[10] != 0 || data[11] != 0 || data[12] != 0) // deflate, adaptive filters, not interlaced
        return false;
    if (!ImageLimits::fits(out->width, out->height))
        return false;
    const int depth = out->depth;
    switch (out->colourType) {
    case grey: out->channels = 1; break;
    case rgb: out->channels = 3; break;
    case palette: out->channels = 1; break;
    case greyAlpha: out->channels = 2; break;
    case rgba: out->channels = 4; break;
    default: return false;
    }
    const bool bitDepthFits = out->colourType == grey ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
        : out->colourType == palette                  ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                                      : (depth == 8 || depth == 16);
    if (!bitDepthFits)
        return false;
    const size_t bitsPerPixel = size_t(out->channels) * size_t(depth);
    out->rowBytes = (size_t(out->width) * bitsPerPixel + 7) / 8;
    out->pixelBytes = int(qMax<size_t>(1, bitsPerPixel / 8));
    out->rawBytes = size_t(out->height) * (1 + out->rowBytes);
    return true;
}

bool readPalette(const uchar* data, quint32 length, Plan* plan)
{
    const Layout& layout = plan->layout;
    if (layout.colourType == grey || layout.colourType == greyAlpha || length == 0 || length % 3 != 0)
        return false;
    const int entries = int(length / 3);
    if (entries > 256 || (layout.colourType == palette && entries > (1 << layout.depth)))
        return false;
    plan->paletteSize = entries;
    for (int i = 0; i < entries; ++i)
        plan->palette[size_t(i)] = quint32(data[3 * i]) | quint32(data[3 * i + 1]) << 8 | quint32(data[3 * i + 2]) << 16 | 0xff000000u;
    return true;
}

// Only a tRNS that libpng keeps as it is: one that fits the colour type, after the palette, its
// samples within the bit depth.
bool readTransparency(const uchar* data, quint32 length, Plan* plan)
{
    const Layout& layout = plan->layout;
    const quint32 sampleMax = (1u << layout.depth) - 1;
    switch (layout.colourType) {
    case palette:
        if (plan->paletteSize == 0 || length == 0 || int(length) > plan->paletteSize)
            return false;
        for (quint32 i = 0; i < length; ++i)
            plan->palette[i] = (plan->palette[i] & 0x00ffffffu) | quint32(data[i]) << 24;
        return true;
    case grey:
    case rgb: {
        const quint32 samples = layout.colourType == grey ? 1 : 3;
        if (length != 2 * samples)
            return false;
        std::array<quint16, 3> colour {};
        for (quint32 i = 0; i < samples; ++i) {
            colour[i] = bigEndian16(data + 2 * i);
            if (colour[i] > sampleMax)
                return false;
        }
        plan->transparentColour = colour;
        return true;
    }
    default:
        return false;
    }
}

// The most IDAT data libpng takes in one chunk: what the rows hold, plus deflate's overhead for
// storing them raw as libpng reckons it (6 bytes, and 5 for each row or each 32,566 bytes), or
// less where it counts a row larger.
size_t largestDataChunk(const Layout& layout)
{
    const size_t rowFactor = qMin<size_t>(layout.rowBytes + 1, 32566);
    return layout.rawBytes + 6 + 5 * (layout.rawBytes / rowFactor + 1);
}

}

bool readChunks(QByteArrayView bytes, Plan* plan)
{
    const auto* file = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    if (size < 8 || std::memcmp(file, "\x89PNG\r\n\x1a\n", 8) != 0)
        return false;
    enum { header, beforeData, inData, afterData } stage = header;
    bool sawPalette = false, sawTransparency = false;
    for (qsizetype at = 8;;) {
        if (size - at < 12)
            return false;
        const quint32 length = bigEndian32(file + at);
        if (length > 0x7fffffffu || qsizetype(length) > size - at - 12)
            return false;
        const uchar* type = file + at + 4;
        const uchar* data = type + 4;
        for (int i = 0; i < 4; ++i)
            if (!((type[i] >= 'A' && type[i] <= 'Z') || (type[i] >= 'a' && type[i] <= 'z')))
                return false;
        if (libdeflate_crc32(0, type, length + 4) != bigEndian32(data + length))
            return false;
        at += 12 + qsizetype(length);
        if (stage == header) {
            if (!isChunk(type, "IHDR") || !readHeader(data, length, &plan->layout))
                return false;
            stage = beforeData;
            continue;
        }
        if (isChunk(type, "IDAT")) {
            if (stage == afterData || length > largestDataChunk(plan->layout))
                return false;
            if (stage == beforeData && plan->layout.colourType == palette && !sawPalette)
                return false;
            stage = inData;
            plan->data.emplace_back(reinterpret_cast<const char*>(data), qsizetype(length));
            plan->dataBytes += length;
            continue;
        }
        if (stage == inData)
            stage = afterData;
        if (isChunk(type, "IEND"))
            return stage == afterData && length == 0 && at == size;
        if (length > kLargestChunk)
            return false;
        if (isChunk(type, "PLTE")) {
            if (stage != beforeData || sawPalette || sawTransparency || !readPalette(data, length, plan))
                return false;
            sawPalette = true;
        } else if (isChunk(type, "tRNS")) {
            if (stage != beforeData || sawTransparency || !readTransparency(data, length, plan))
                return false;
            sawTransparency = true;
        } else if (isChunk(type, "IHDR") || isChunk(type, "acTL") || isChunk(type, "fcTL") || isChunk(type, "fdAT")) {
            return false; // a second header, or an animation: libpng's business
        } else if (!(type[0] & 0x20)) {
            return false; // a critical chunk libpng does not know stops it
        }
    }
}

}
