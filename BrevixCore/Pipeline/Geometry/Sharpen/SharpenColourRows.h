#pragma once
// The rows a band of the sharpen's vector forms works in, and the steps both forms take alike. Both
// keep only the colour: rows of three floats a pixel, blurred as one run of samples (a sample's
// neighbours across are three floats away on either side), a vector of samples whatever pixels
// they belong to, so that no lane is spent on alpha. Each sample gets the same products in the same
// order as in the plain form, so the pixels are the same to the bit.

#include "BrevixCore/Pipeline/Geometry/Sharpen/SharpenRows.h"

namespace Sharpen {

// The rows a band of either vector form works in. Each source row it reaches is read once: its colour,
// premultiplied, as floats with `radius` copies of its edge pixels on either side, and those
// blurred across, in rings indexed by row modulo their size (rows are asked for in rising order).
// Every buffer has a 512-bit vector's room past its samples, which the loops may read and write.
struct ColourRows {
    ColourRows(const Picture& in, const std::vector<float>& kernel)
        : width(in.width)
        , height(in.height)
        , radius(int(kernel.size() / 2))
        , samples(size_t(width) * 3)
        , lineFloats(size_t(width + 2 * radius) * 3 + 16)
        , blurredFloats(samples + 16)
        , ringRows(2 * radius + 1)
        , lines(lineFloats * size_t(ringRows))
        , blurred(blurredFloats * size_t(ringRows))
        , opaque(size_t(ringRows))
        , places(ringRows)
        , colour(samples + 32)
        , ceiling(blurredFloats)
        , taps(size_t(ringRows))
    {
    }

    float* line(int at) { return &lines[size_t(at) * lineFloats]; }
    float* blurredRow(int at) { return &blurred[size_t(at) * blurredFloats]; }

    int width;
    int height;
    int radius;
    size_t samples;
    size_t lineFloats;
    size_t blurredFloats;
    int ringRows;
    std::vector<float> lines;
    std::vector<float> blurred;
    std::vector<char> opaque;
    RingPlaces places;
    std::vector<quint16> colour; // a row's samples as Channels (bytes or 16-bit words)
    std::vector<float> ceiling;
    std::vector<const float*> taps;
};

// The colour samples of a straight row's see-through pixels premultiplied, as the plain form
// loads them (opaque pixels are their own premultiplied form).
template <typename Channel>
void premultiplySeeThrough(const Channel* s, int width, Channel* colour)
{
    constexpr quint32 max = std::numeric_limits<Channel>::max();
    for (int x = 0; x < width; ++x)
        if (const quint32 alpha = s[4 * x + 3]; alpha < max)
            for (int c = 0; c < 3; ++c)
                colour[3 * x + c] = premultipliedSample<Channel>(s[4 * x + c], alpha);
}

// The `r` pixels on either side of a line's n samples (which start 3 * r in) made copies of its
// edge pixels, for the blur across.
inline void padWithEdges(float* line, int r, size_t n)
{
    float* inside = line + 3 * r;
    for (int k = 0; k < r; ++k)
        for (int c = 0; c < 3; ++c) {
            line[3 * k + c] = inside[c];
            inside[n + 3 * size_t(k) + size_t(c)] = inside[n - 3 + size_t(c)];
        }
}

// The rows of row y's blur made ready, as both vector forms need them: every row of its reach in
// the ring (filled by `fill` where it is new there), the taps pointed at their blurred rows, and
// where row y is see-through, each sample's ceiling set to its pixel's alpha. Returns row y's place.
using FillRow = void (*)(ColourRows&, const Picture&, int, int, const std::vector<float>&);

template <typename Channel>
int takeRowsAround(ColourRows& rows, const Picture& in, int y, const std::vector<float>& kernel, FillRow fill)
{
    const int r = rows.radius;
    int own = 0;
    for (int k = -r; k <= r; ++k) {
        const int row = std::clamp(y + k, 0, rows.height - 1);
        bool toFill = false;
        const int at = rows.places.place(row, toFill);
        if (toFill)
            fill(rows, in, row, at, kernel);
        rows.taps[size_t(k + r)] = rows.blurredRow(at);
        if (k == 0)
            own = at;
    }
    if (!rows.opaque[size_t(own)]) {
        const auto* source = reinterpret_cast<const Channel*>(in.row(y));
        for (int x = 0; x < rows.width; ++x)
            for (int c = 0; c < 3; ++c)
                rows.ceiling[size_t(3 * x + c)] = float(source[4 * x + 3]);
    }
    return own;
}

}
