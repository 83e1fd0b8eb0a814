#pragma once

// Writes indexed-colour PNG files from a palette and one index per pixel. Only the filter "None"
// is used: indices compress well as they are, and the recompressor runs afterwards anyway.

#include <QByteArray>
#include <QHashFunctions>

#include <optional>
#include <vector>

namespace PNGWriter {

// One palette entry, straight (not premultiplied) colour; alpha 0 is transparent.
struct Colour
{
    quint8 r = 0;
    quint8 g = 0;
    quint8 b = 0;
    quint8 a = 255;

    bool operator==(const Colour&) const = default;
};

inline size_t qHash(const Colour& colour, size_t seed = 0)
{
    return ::qHash(quint32(colour.r) << 24 | quint32(colour.g) << 16 | quint32(colour.b) << 8 | colour.a, seed);
}

// Whole chunks (length, type, data, CRC) taken over from another PNG of the same picture, so that
// an indexed rewrite keeps the colour profile and metadata the original file carried.
struct CarriedChunks
{
    QByteArray beforePalette; // colour description: iCCP, sRGB, gAMA, cHRM, cICP
    QByteArray beforeData;    // pHYs, eXIf and text chunks that stood before the image data
    QByteArray afterData;     // eXIf and text chunks that stood after it

    bool operator==(const CarriedChunks&) const = default;
    bool isEmpty() const { return beforePalette.isEmpty() && beforeData.isEmpty() && afterData.isEmpty(); }
};

// Bits per index for a palette of this many entries: 1, 2, 4 or 8.
int bitDepth(qsizetype paletteSize);

// A complete PNG file, or none when a side is below 1 or beyond the format's 2^31 - 1, the
// palette has no entries or more than 256, or the index count is not width × height. Indices
// beyond the palette are refused too: a file pointing past its palette would not decode.
std::optional<QByteArray> write(qint64 width, qint64 height, const std::vector<Colour>& palette,
                                const std::vector<quint8>& indices, const CarriedChunks& carried = {});

}
