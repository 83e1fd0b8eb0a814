#pragma once
// Unfiltered rows expanded to RGBA the way libpng's expand, grey-to-RGB, add-alpha and swap
// transforms expand them. The plain form (PngExpand.cpp) is the reference; the one vector form,
// opaque 8-bit RGB on 256-bit lanes (PngExpandWide.cpp), gives its bytes.

#include "Platform/ImageIO/Decoders/PngDirect/PngChunks.h"

namespace PngDirect {

// One unfiltered row expanded to RGBA, 8 bits (from 1 to 8 bits stored) or 16 (native order).
// The output may lie over the input, starting at or before it: each pixel is read whole before it
// is written, left to right.
class Expander {
public:
    explicit Expander(const Plan& plan)
        : m_plan(plan)
    {
    }

    // False for a palette index with no entry (libpng's business).
    bool operator()(const uchar* in, uchar* out) const;

private:
    const Plan& m_plan;
};

// The first pixels of an 8-bit RGB row made opaque RGBA, eight at a time on 256-bit vectors, as
// far as every read stays inside the row's 3 * width bytes; returns how many it made. For
// processors with AVX2 (PixelLanes::wide()). The output may lie over the input only when the input
// starts at least `width` bytes after it, as in the full-size layout: each step writes 32 bytes
// where it read 24, so the writes gain 8 bytes a step on the reads, and with that lead they never
// reach a byte still to be read. (Output right on the input, which Expander's own loop allows,
// would overwrite the next step's pixels.)
quint32 opaqueRgbWide(const uchar* in, quint32* out, quint32 width);

}
