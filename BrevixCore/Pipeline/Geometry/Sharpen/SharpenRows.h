#pragma once
// What each form of the sharpen's row loops offers the bands that run them (Sharpen.cpp), and what
// they all share: the ring that keeps a band's rows blurred across, and a see-through pixel's
// premultiplying and straightening. The plain form (SharpenPlain.cpp) is the reference; the 256-bit
// (SharpenWide.cpp) and 512-bit (SharpenWidest.cpp) forms give the same bytes, each sample the
// same products and sums in the same order.

#include "Platform/ImageIO/PixelLanes.h"
#include "Platform/ImageIO/Picture.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace Sharpen {

// Rows [firstRow, firstRow + rowCount) of `in` sharpened into the same rows of `out` (the same
// size; `in` itself when sharpened over its own memory) with the blur taps `kernel`.
using SharpenRows = void (*)(const Picture& in, Picture& out, const std::vector<float>& kernel, float intensity,
                             int firstRow, int rowCount);

// Each form's loops for pictures of the given depth. The vector forms may be asked for only where
// the processor runs them (PixelLanes::wide(), PixelLanes::widest()).
SharpenRows plainRows(Picture::Depth depth);
SharpenRows wideRows(Picture::Depth depth);
SharpenRows widestRows(Picture::Depth depth);

// A colour sample premultiplied by its pixel's alpha, and back, as Picture's copies do it: a
// see-through pixel is sharpened premultiplied and comes back straight, an opaque one is its own
// premultiplied form. Each pixel is handled by its own alpha, so no pass over the whole picture
// has to ask first whether any pixel is see-through.
template <typename Channel>
TESSARY_LANES Channel premultipliedSample(quint32 sample, quint32 alpha)
{
    constexpr quint32 max = std::numeric_limits<Channel>::max();
    return Channel((sample * alpha + max / 2) / max);
}

template <typename Channel>
TESSARY_LANES void straighten(Channel* pixel)
{
    constexpr quint64 max = std::numeric_limits<Channel>::max();
    const quint64 alpha = pixel[3];
    for (int c = 0; c < 3; ++c)
        pixel[c] = alpha == 0 ? Channel(0) : Channel(std::min<quint64>(max, (pixel[c] * max + alpha / 2) / alpha));
}

// Which source row each place of a ring of rows holds; rows are asked for in rising order, each
// at the place of its number modulo the ring's size.
class RingPlaces {
public:
    explicit RingPlaces(int size)
        : m_held(size_t(size), -1)
    {
    }

    // The place for source row `row`, and whether it still has to be filled.
    int place(int row, bool& toFill)
    {
        const size_t at = size_t(row) % m_held.size();
        toFill = m_held[at] != row;
        m_held[at] = row;
        return int(at);
    }

private:
    std::vector<int> m_held;
};

}
