#pragma once
// What the direct road knows of a plain PNG file once its chunks are walked (PngChunks.cpp): the
// header's layout of the rows, the palette and transparency the expansion reads, and where the image
// data lies. Every later step reads this plan and nothing else of the file.

#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace PngDirect {

enum ColourType { grey = 0, rgb = 2, palette = 3, greyAlpha = 4, rgba = 6 };

// Bytes after each buffer of rows the filters read: see loadBytes (PngUnfilter.cpp).
constexpr size_t kSpareBytes = 8;

inline quint16 bigEndian16(const uchar* p)
{
    return quint16((p[0] << 8) | p[1]);
}

struct Layout {
    quint32 width = 0;
    quint32 height = 0;
    int depth = 0;
    int colourType = 0;
    int channels = 0;
    size_t rowBytes = 0;     // without the filter byte
    int pixelBytes = 0;      // the filters' distance to the left neighbour: at least 1
    size_t rawBytes = 0;     // height * (1 + rowBytes)

    bool sixteen() const { return depth == 16; }
};

struct Plan {
    Layout layout;
    std::vector<QByteArrayView> data; // the IDAT chunks' contents, in order
    size_t dataBytes = 0;
    int paletteSize = 0;
    std::array<quint32, 256> palette {}; // RGBA as a little-endian word (R in the low byte)
    std::optional<std::array<quint16, 3>> transparentColour; // grey (first sample) or RGB
};

// Walks every chunk from the signature to IEND, checking each one's checksum; false for a file
// this road does not take or finds the least fault with.
bool readChunks(QByteArrayView bytes, Plan* plan);

}
