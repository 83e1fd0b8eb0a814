/*
 * Each output pixel is mapped back to a source point and blended from the 4 × 4 source pixels
 * around it. draw premultiplies a see-through source first and picks the channel type by depth;
 * sample weighs the pixels with cubicWeights and brings the sum to the 0 to 255 scale. draw then
 * clamps and rounds, and straightens the result if it had premultiplied.
 */
#include "BrevixCore/Pipeline/Geometry/PictureSampling.h"

#include <algorithm>
#include <cmath>

namespace {

// Keys' cubic with a = -0.5: sharp without ringing much.
void cubicWeights(double t, float w[4])
{
    const double a = -0.5;
    const auto near = [a](double x) { return ((a + 2) * x - (a + 3)) * x * x + 1; };
    const auto far = [a](double x) { return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a; };
    // Distances from the point to the pixels at offsets -1, 0, 1 and 2. Halfway, t = 0.5, gives
    // -0.0625, 0.5625, 0.5625, -0.0625, which sum to 1.
    w[0] = float(far(1 + t));
    w[1] = float(near(t));
    w[2] = float(near(1 - t));
    w[3] = float(far(2 - t));
}

template <typename Channel>
void sample(const Picture& p, double x, double y, float scale, float out[4])
{
    // Floor, not truncation: x = -0.5 must give -1 with t = 0.5, since the weights need t from 0
    // up to 1.
    const int ix = int(std::floor(x));
    const int iy = int(std::floor(y));
    float wx[4];
    float wy[4];
    cubicWeights(x - ix, wx);
    cubicWeights(y - iy, wy);
    int cols[4];
    // Columns past an edge repeat the edge pixel, as rows do below.
    for (int k = 0; k < 4; ++k)
        cols[k] = std::clamp(ix - 1 + k, 0, p.width - 1);
    float acc[4] = { 0, 0, 0, 0 };
    for (int j = 0; j < 4; ++j) {
        const auto* row = reinterpret_cast<const Channel*>(p.row(std::clamp(iy - 1 + j, 0, p.height - 1)));
        float line[4] = { 0, 0, 0, 0 };
        for (int k = 0; k < 4; ++k) {
            const Channel* px = row + 4 * cols[k];
            for (int c = 0; c < 4; ++c)
                line[c] += wx[k] * float(px[c]);
        }
        for (int c = 0; c < 4; ++c)
            acc[c] += wy[j] * line[c];
    }
    for (int c = 0; c < 4; ++c)
        out[c] = acc[c] * scale;
}

}

std::optional<Picture> PictureSampling::draw(const Picture& source, int width, int height, const Mapping& m)
{
    if (source.isNull())
        return std::nullopt;
    auto out = Picture::allocate(width, height, Picture::Depth::eight);
    if (!out)
        return std::nullopt;
    out->iccProfile = source.iccProfile;
    const bool seeThrough = source.hasTransparency();
    const Picture work = seeThrough ? source.premultipliedCopy() : source;
    const bool deep = work.depth == Picture::Depth::sixteen;
    const float scale = deep ? 255.f / 65535.f : 1.f;
    for (int v = 0; v < height; ++v) {
        uchar* dst = out->row(v);
        for (int u = 0; u < width; ++u, dst += 4) {
            const double x = m.xx * u + m.xy * v + m.x0;
            const double y = m.yx * u + m.yy * v + m.y0;
            // Pixel centres are whole numbers, so the picture reaches half a pixel beyond the
            // outer ones.
            if (x < -0.5 || y < -0.5 || x > work.width - 0.5 || y > work.height - 0.5) {
                dst[0] = dst[1] = dst[2] = dst[3] = 0;
                continue;
            }
            float px[4];
            if (deep)
                sample<quint16>(work, x, y, scale, px);
            else
                sample<uchar>(work, x, y, scale, px);
            const float alpha = std::clamp(px[3], 0.f, 255.f);
            dst[3] = uchar(std::lround(alpha));
            // The negative weights can overshoot; premultiplied colour above its alpha would not
            // be a valid pixel.
            for (int c = 0; c < 3; ++c)
                dst[c] = uchar(std::lround(std::clamp(px[c], 0.f, seeThrough ? alpha : 255.f)));
        }
    }
    out->premultiplied = seeThrough;
    return seeThrough ? out->unpremultipliedCopy() : *out;
}
