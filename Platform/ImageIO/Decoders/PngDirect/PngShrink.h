#pragma once
// A PNG picture shrunk by a whole factor while its rows are read, by both roads of the decoder (the
// direct one, PngDirect.cpp, and libpng's, PngDecoder.cpp): each k x k block of pixels averaged
// into one. The loops here are the plain form, the reference; the 8-bit sums in 32 bits also come
// in a 256-bit form (PngShrinkWide.cpp) that gives their bytes.

#include "Platform/ImageIO/Picture.h"
#include "Platform/ImageIO/PixelLanes.h"

#include <algorithm>
#include <vector>

namespace PngDirect {

// The largest whole factor that keeps the long edge at least minLongEdge; 1 for full size.
inline int shrinkFactor(int width, int height, int minLongEdge)
{
    const int longSide = qMax(width, height);
    if (minLongEdge < 1 || minLongEdge >= longSide)
        return 1;
    return longSide / minLongEdge;
}

// The 8-bit forms of shrinkRowsSummingIn's two loops on 256-bit vectors, for processors with AVX2
// (PixelLanes::wide()): one source row added into the sums (four per output pixel: colour times
// alpha, then alpha), and the averages of finished sums, `rows` source rows deep, written out.
// Whole numbers, so they come out exactly as the loops below make them.
void addRowWide(const uchar* row, int width, int k, quint32* sums, int outWidth);
void averageRowWide(const quint32* sums, int width, int k, int rows, uchar* out, int outWidth);

// Averages each k x k block of a width x height picture into one pixel of `picture` (already sized
// to the blocks; those at the right and bottom edges may be smaller): its rows first, first + 1, ...,
// first + count - 1, taking the RGBA source rows from row first * k on, one by one, from
// nextRow(Sample* row), which returns false to give up. Colour is averaged weighted by alpha, so
// transparent pixels lend no colour.
template<typename Sample, typename Sum, typename NextRow>
bool shrinkRowsSummingIn(int width, int height, int k, Picture* picture, int first, int count, NextRow& nextRow)
{
    std::vector<Sample> row(size_t(width) * 4);
    std::vector<Sum> sums(size_t(picture->width) * 4);
    constexpr Sum max = sizeof(Sample) == 2 ? 65535 : 255;
    constexpr bool mayBeWide = sizeof(Sample) == 1 && sizeof(Sum) == 4;
    const bool wide = mayBeWide && PixelLanes::wide();
    for (int outY = first; outY < first + count; ++outY) {
        std::fill(sums.begin(), sums.end(), 0);
        const int rows = qMin(k, height - outY * k);
        for (int r = 0; r < rows; ++r) {
            if (!nextRow(row.data()))
                return false;
            if constexpr (mayBeWide) {
                if (wide) {
                    addRowWide(row.data(), width, k, sums.data(), picture->width);
                    continue;
                }
            }
            const Sample* p = row.data();
            for (int outX = 0, x = 0; outX < picture->width; ++outX) {
                Sum* sum = &sums[size_t(outX) * 4];
                for (const int end = qMin(x + k, width); x < end; ++x, p += 4) {
                    const Sum a = p[3];
                    sum[0] += p[0] * a;
                    sum[1] += p[1] * a;
                    sum[2] += p[2] * a;
                    sum[3] += a;
                }
            }
        }
        auto* out = reinterpret_cast<Sample*>(picture->row(outY));
        if constexpr (mayBeWide) {
            if (wide) {
                averageRowWide(sums.data(), width, k, rows, out, picture->width);
                continue;
            }
        }
        for (int outX = 0; outX < picture->width; ++outX) {
            const Sum* sum = &sums[size_t(outX) * 4];
            const Sum pixels = Sum(rows) * Sum(qMin(k, width - outX * k));
            Sample* p = out + 4 * outX;
            p[3] = Sample((sum[3] + pixels / 2) / pixels);
            for (int c = 0; c < 3; ++c)
                p[c] = sum[3] == 0 ? 0 : Sample(qMin<Sum>(max, (sum[c] + sum[3] / 2) / sum[3]));
        }
    }
    return true;
}

// The same sums in 32 bits where they cannot overflow them (8-bit samples, blocks of up to 16 x 16:
// at most 255 * 255 * 256), which divide faster.
template<typename Sample, typename NextRow>
bool shrinkRows(int width, int height, int k, Picture* picture, int first, int count, NextRow nextRow)
{
    if (sizeof(Sample) == 1 && k <= 16)
        return shrinkRowsSummingIn<Sample, quint32>(width, height, k, picture, first, count, nextRow);
    return shrinkRowsSummingIn<Sample, quint64>(width, height, k, picture, first, count, nextRow);
}

}
