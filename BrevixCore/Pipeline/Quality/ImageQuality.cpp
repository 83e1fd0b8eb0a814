#include "BrevixCore/Pipeline/Quality/ImageQuality.h"

#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"

#include "Platform/ImageIO/PixelLanes.h"

#include <immintrin.h>

namespace {

constexpr int blockSide = 8;
constexpr double c1 = (0.01 * 255) * (0.01 * 255);
constexpr double c2 = (0.03 * 255) * (0.03 * 255);

// The SSIM of one block from its sums of x, y, x², y² and xy.
double blockScore(double sx, double sy, double sxx, double syy, double sxy)
{
    constexpr double n = blockSide * blockSide;
    const double mx = sx / n, my = sy / n;
    const double vx = sxx / n - mx * mx, vy = syy / n - my * my, cxy = sxy / n - mx * my;
    const double denominator = (mx * mx + my * my + c1) * (vx + vy + c2);
    if (denominator == 0)
        return 1.0;
    return ((2 * mx * my + c1) * (2 * cxy + c2)) / denominator;
}

double blockValue(const double* x, const double* y, int width, int left, int top)
{
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int row = top; row < top + blockSide; ++row) {
        const size_t start = size_t(row) * size_t(width) + size_t(left);
        for (size_t i = start; i < start + blockSide; ++i) {
            sx += x[i];
            sy += y[i];
            sxx += x[i] * x[i];
            syy += y[i] * y[i];
            sxy += x[i] * y[i];
        }
    }
    return blockScore(sx, sy, sxx, syy, sxy);
}

// Four 4-sample rows as four columns: out[i] holds element i of each of the rows, in their order.
TESSARY_WIDE inline void transposed(const double* a, const double* b, const double* c, const double* d, __m256d out[4])
{
    const __m256d ab0 = _mm256_unpacklo_pd(_mm256_loadu_pd(a), _mm256_loadu_pd(b));
    const __m256d ab1 = _mm256_unpackhi_pd(_mm256_loadu_pd(a), _mm256_loadu_pd(b));
    const __m256d cd0 = _mm256_unpacklo_pd(_mm256_loadu_pd(c), _mm256_loadu_pd(d));
    const __m256d cd1 = _mm256_unpackhi_pd(_mm256_loadu_pd(c), _mm256_loadu_pd(d));
    out[0] = _mm256_permute2f128_pd(ab0, cd0, 0x20);
    out[1] = _mm256_permute2f128_pd(ab1, cd1, 0x20);
    out[2] = _mm256_permute2f128_pd(ab0, cd0, 0x31);
    out[3] = _mm256_permute2f128_pd(ab1, cd1, 0x31);
}

// The blocks of one band of rows (from `top`, eight deep) added to `sum`, four neighbouring blocks
// at a time on 256-bit vectors: one block per lane, each lane adding its block's values in the
// order blockValue does; the blocks' scores are then added one by one, left to right.
TESSARY_WIDE void addBandWide(const double* x, const double* y, int width, int top, double& sum, int& blocks)
{
    int left = 0;
    for (; left + 4 * blockSide <= width; left += 4 * blockSide) {
        __m256d sx = _mm256_setzero_pd(), sy = sx, sxx = sx, syy = sx, sxy = sx;
        for (int row = top; row < top + blockSide; ++row) {
            const size_t start = size_t(row) * size_t(width) + size_t(left);
            for (int half = 0; half < blockSide; half += 4) {
                __m256d xs[4], ys[4];
                const double* px = x + start + size_t(half);
                const double* py = y + start + size_t(half);
                transposed(px, px + blockSide, px + 2 * blockSide, px + 3 * blockSide, xs);
                transposed(py, py + blockSide, py + 2 * blockSide, py + 3 * blockSide, ys);
                for (int i = 0; i < 4; ++i) {
                    sx = _mm256_add_pd(sx, xs[i]);
                    sy = _mm256_add_pd(sy, ys[i]);
                    sxx = _mm256_add_pd(sxx, _mm256_mul_pd(xs[i], xs[i]));
                    syy = _mm256_add_pd(syy, _mm256_mul_pd(ys[i], ys[i]));
                    sxy = _mm256_add_pd(sxy, _mm256_mul_pd(xs[i], ys[i]));
                }
            }
        }
        double lanes[5][4];
        _mm256_storeu_pd(lanes[0], sx);
        _mm256_storeu_pd(lanes[1], sy);
        _mm256_storeu_pd(lanes[2], sxx);
        _mm256_storeu_pd(lanes[3], syy);
        _mm256_storeu_pd(lanes[4], sxy);
        for (int b = 0; b < 4; ++b)
            sum += blockScore(lanes[0][b], lanes[1][b], lanes[2][b], lanes[3][b], lanes[4][b]);
        blocks += 4;
    }
    for (; left + blockSide <= width; left += blockSide) {
        sum += blockValue(x, y, width, left, top);
        ++blocks;
    }
}

// Luma of one row, four pixels at a time on 256-bit vectors: each lane the same products and sums,
// in the same order, as the scalar loop below.
template <typename Channel>
TESSARY_WIDE void lumaRowWide(const Channel* p, int width, double* to)
{
    const __m256d red = _mm256_set1_pd(0.299), green = _mm256_set1_pd(0.587), blue = _mm256_set1_pd(0.114);
    int x = 0;
    for (; x + 4 <= width; x += 4, p += 16) {
        __m128i r, g, b;
        if constexpr (sizeof(Channel) == 1) {
            // The four pixels' reds, greens and blues each gathered into four bytes.
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i planes = _mm_shuffle_epi8(pixels, _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
            r = _mm_cvtepu8_epi32(planes);
            g = _mm_cvtepu8_epi32(_mm_srli_si128(planes, 4));
            b = _mm_cvtepu8_epi32(_mm_srli_si128(planes, 8));
        } else {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
            const __m128i order = _mm_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
            // Per half: R0 R1 G0 G1 B0 B1 A0 A1 as 16-bit samples.
            const __m128i a = _mm_shuffle_epi8(low, order), c = _mm_shuffle_epi8(high, order);
            r = _mm_cvtepu16_epi32(_mm_unpacklo_epi32(a, c));
            g = _mm_cvtepu16_epi32(_mm_srli_si128(_mm_unpacklo_epi32(a, c), 8));
            b = _mm_cvtepu16_epi32(_mm_unpackhi_epi32(a, c));
        }
        __m256d y = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(red, _mm256_cvtepi32_pd(r)),
                                                _mm256_mul_pd(green, _mm256_cvtepi32_pd(g))),
                                  _mm256_mul_pd(blue, _mm256_cvtepi32_pd(b)));
        if constexpr (sizeof(Channel) == 2)
            y = _mm256_div_pd(y, _mm256_set1_pd(257.0));
        _mm256_storeu_pd(to + x, y);
    }
    for (; x < width; ++x, p += 4) {
        const double y = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        to[x] = sizeof(Channel) == 2 ? y / 257.0 : y;
    }
}

// Luma of one row, eight pixels at a time on 512-bit vectors: each lane the same products and sums,
// in the same order, as the scalar loop (TESSARY_WIDEST fuses no product into its sum).
template <typename Channel>
TESSARY_WIDEST void lumaRowWidest(const Channel* p, int width, double* to)
{
    const __m512d red = _mm512_set1_pd(0.299), green = _mm512_set1_pd(0.587), blue = _mm512_set1_pd(0.114);
    constexpr __mmask8 every = 0xff;
    int x = 0;
    for (; x + 8 <= width; x += 8, p += 32) {
        __m256i r, g, b;
        if constexpr (sizeof(Channel) == 1) {
            // Eight pixels as 32-bit words, each channel taken out of its byte.
            const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i low = _mm256_set1_epi32(0xff);
            r = _mm256_and_si256(pixels, low);
            g = _mm256_and_si256(_mm256_srli_epi32(pixels, 8), low);
            b = _mm256_and_si256(_mm256_srli_epi32(pixels, 16), low);
        } else {
            // Eight pixels as 64-bit words, each channel taken out of its word and narrowed.
            const __m512i pixels = _mm512_loadu_si512(p);
            const __m512i low = _mm512_set1_epi64(0xffff);
            r = _mm512_maskz_cvtepi64_epi32(every, _mm512_and_si512(pixels, low));
            g = _mm512_maskz_cvtepi64_epi32(every, _mm512_and_si512(_mm512_maskz_srli_epi64(every, pixels, 16), low));
            b = _mm512_maskz_cvtepi64_epi32(every, _mm512_and_si512(_mm512_maskz_srli_epi64(every, pixels, 32), low));
        }
        __m512d y = _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(red, _mm512_maskz_cvtepi32_pd(every, r)),
                                                _mm512_mul_pd(green, _mm512_maskz_cvtepi32_pd(every, g))),
                                  _mm512_mul_pd(blue, _mm512_maskz_cvtepi32_pd(every, b)));
        if constexpr (sizeof(Channel) == 2)
            y = _mm512_div_pd(y, _mm512_set1_pd(257.0));
        _mm512_storeu_pd(to + x, y);
    }
    for (; x < width; ++x, p += 4) {
        const double y = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        to[x] = sizeof(Channel) == 2 ? y / 257.0 : y;
    }
}

// The blocks of the band of rows from `top` (eight deep), their scores added to sum one by one,
// left to right.
void addBand(const double* x, const double* y, int width, int top, double& sum, int& blocks, bool wide)
{
    if (wide) {
        addBandWide(x, y, width, top, sum, blocks);
        return;
    }
    for (int left = 0; left + blockSide <= width; left += blockSide) {
        sum += blockValue(x, y, width, left, top);
        ++blocks;
    }
}

// Luma of row y of a picture drawn in sRGB.
void lumaRow(const Picture& drawn, int y, double* to, bool wide)
{
    if (wide && PixelLanes::widest()) {
        if (drawn.depth == Picture::Depth::sixteen)
            lumaRowWidest(drawn.row16(y), drawn.width, to);
        else
            lumaRowWidest(drawn.row(y), drawn.width, to);
        return;
    }
    if (wide) {
        if (drawn.depth == Picture::Depth::sixteen)
            lumaRowWide(drawn.row16(y), drawn.width, to);
        else
            lumaRowWide(drawn.row(y), drawn.width, to);
        return;
    }
    if (drawn.depth == Picture::Depth::sixteen) {
        const quint16* p = drawn.row16(y);
        for (int x = 0; x < drawn.width; ++x, p += 4)
            to[x] = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 257.0;
    } else {
        const uchar* p = drawn.row(y);
        for (int x = 0; x < drawn.width; ++x, p += 4)
            to[x] = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
    }
}

}

std::optional<std::vector<double>> ImageQuality::luma(const Picture& picture)
{
    const std::optional<Picture> drawn = SRGBBitmap::flattened(picture, SRGBBitmap::Background::black);
    if (!drawn)
        return std::nullopt;
    // Written in place rather than appended, so that the loops run on vector registers.
    std::vector<double> out(size_t(drawn->width) * size_t(drawn->height));
    const bool wide = PixelLanes::wide();
    for (int y = 0; y < drawn->height; ++y)
        lumaRow(*drawn, y, out.data() + size_t(y) * size_t(drawn->width), wide);
    return out;
}

double ImageQuality::ssimOfLuma(const std::vector<double>& x, const std::vector<double>& y, int width, int height)
{
    double sum = 0;
    int blocks = 0;
    const bool wide = PixelLanes::wide();
    for (int top = 0; top + blockSide <= height; top += blockSide)
        addBand(x.data(), y.data(), width, top, sum, blocks, wide);
    return blocks == 0 ? 0.0 : sum / blocks;
}

std::optional<double> ImageQuality::ssim(const Picture& first, const Picture& second)
{
    if (first.width != second.width || first.height != second.height)
        return std::nullopt;
    if (first.width < blockSide || first.height < blockSide)
        return std::nullopt;
    const std::optional<Picture> x = SRGBBitmap::flattened(first, SRGBBitmap::Background::black);
    const std::optional<Picture> y = SRGBBitmap::flattened(second, SRGBBitmap::Background::black);
    if (!x || !y)
        return std::nullopt;
    // ssimOfLuma over luma(first) and luma(second), one band of eight rows of luma at a time: the
    // same values and sums, without two whole planes of doubles.
    const int width = first.width;
    std::vector<double> bandX(size_t(width) * blockSide), bandY(bandX.size());
    const bool wide = PixelLanes::wide();
    double sum = 0;
    int blocks = 0;
    for (int top = 0; top + blockSide <= first.height; top += blockSide) {
        for (int row = 0; row < blockSide; ++row) {
            lumaRow(*x, top + row, bandX.data() + size_t(row) * size_t(width), wide);
            lumaRow(*y, top + row, bandY.data() + size_t(row) * size_t(width), wide);
        }
        addBand(bandX.data(), bandY.data(), width, 0, sum, blocks, wide);
    }
    return blocks == 0 ? 0.0 : sum / blocks;
}
