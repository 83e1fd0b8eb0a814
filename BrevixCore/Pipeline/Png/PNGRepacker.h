#pragma once

// Lossless recompression of a PNG file: its image data is inflated and deflated again (zopfli at
// effort thorough, zlib otherwise) and put back as one IDAT chunk; every other chunk is reused
// byte for byte.

#include "BrevixCore/Pipeline/Png/PNGWriter.h"
#include "BrevixCore/Settings/EncoderEffort.h"

#include <QByteArray>

#include <optional>

namespace PNGRepacker {

struct Parts
{
    QByteArray leading;   // the signature and every whole chunk before the first IDAT
    QByteArray imageData; // the data of all IDAT chunks joined: the zlib stream
    QByteArray trailing;  // every whole non-IDAT chunk after the first IDAT (IEND among them)

    bool operator==(const Parts&) const = default;
};

// Bounds on what one picture may take while its image data is inflated.
inline constexpr qint64 maximumImageDataBytes = 64LL * 1024 * 1024;
inline constexpr qint64 maximumInflatedBytes = 512LL * 1024 * 1024;

// None for a file that does not split cleanly: no signature, a chunk running past the end, bytes
// left over after the last chunk, or no IDAT chunk. CRCs are not checked.
std::optional<Parts> split(const QByteArray& png);

// The inflated image data, or none when it is empty, beyond the bounds above, or not a zlib
// stream. `expectedBytes`, when known from the header, caps the output buffer further.
std::optional<QByteArray> inflate(const QByteArray& imageData, std::optional<qint64> expectedBytes = {});

// The zlib level used for an effort when zopfli is not: 6 at fast, 9 otherwise.
int zlibLevel(EncoderEffort effort);

// The same picture in fewer bytes, or none when the file cannot be taken apart, is damaged (a
// chunk fails its CRC, or the file ends before IEND), or nothing shorter comes out. Pixels are untouched: the inflated data is deflated again unchanged.
std::optional<QByteArray> recompress(const QByteArray& png, EncoderEffort effort);

// The chunks of `png` that describe its colour or carry its metadata (iCCP, sRGB, gAMA, cHRM,
// cICP, pHYs, eXIf, tEXt, zTXt, iTXt) with an intact CRC, grouped by where an indexed rewrite of
// the same picture must place them. Empty for a file that does not walk cleanly.
PNGWriter::CarriedChunks carriedChunks(const QByteArray& png);

}
