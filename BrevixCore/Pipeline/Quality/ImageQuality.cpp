#include "BrevixCore/Pipeline/Quality/ImageQuality.h"

#include "BrevixCore/Pipeline/Quality/SRGBBitmap.h"

namespace {

constexpr int blockSide = 8;
constexpr double c1 = (0.01 * 255) * (0.01 * 255);
constexpr double c2 = (0.03 * 255) * (0.03 * 255);

double blockValue(const std::vector<double>& x, const std::vector<double>& y, int width, int left, int top)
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
    constexpr double n = blockSide * blockSide;
    const double mx = sx / n, my = sy / n;
    const double vx = sxx / n - mx * mx, vy = syy / n - my * my, cxy = sxy / n - mx * my;
    const double denominator = (mx * mx + my * my + c1) * (vx + vy + c2);
    if (denominator == 0)
        return 1.0;
    return ((2 * mx * my + c1) * (2 * cxy + c2)) / denominator;
}

}

std::optional<std::vector<double>> ImageQuality::luma(const Picture& picture)
{
    const std::optional<Picture> drawn = SRGBBitmap::flattened(picture, SRGBBitmap::Background::black);
    if (!drawn)
        return std::nullopt;
    // Written in place rather than appended, so that the loops run on vector registers.
    std::vector<double> out(size_t(drawn->width) * size_t(drawn->height));
    for (int y = 0; y < drawn->height; ++y) {
        double* to = out.data() + size_t(y) * size_t(drawn->width);
        if (drawn->depth == Picture::Depth::sixteen) {
            const quint16* p = drawn->row16(y);
            for (int x = 0; x < drawn->width; ++x, p += 4)
                to[x] = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 257.0;
        } else {
            const uchar* p = drawn->row(y);
            for (int x = 0; x < drawn->width; ++x, p += 4)
                to[x] = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        }
    }
    return out;
}

double ImageQuality::ssimOfLuma(const std::vector<double>& x, const std::vector<double>& y, int width, int height)
{
    double sum = 0;
    int blocks = 0;
    for (int top = 0; top + blockSide <= height; top += blockSide) {
        for (int left = 0; left + blockSide <= width; left += blockSide) {
            sum += blockValue(x, y, width, left, top);
            ++blocks;
        }
    }
    return blocks == 0 ? 0.0 : sum / blocks;
}

std::optional<double> ImageQuality::ssim(const Picture& first, const Picture& second)
{
    if (first.width != second.width || first.height != second.height)
        return std::nullopt;
    if (first.width < blockSide || first.height < blockSide)
        return std::nullopt;
    const std::optional<std::vector<double>> x = luma(first);
    const std::optional<std::vector<double>> y = luma(second);
    if (!x || !y)
        return std::nullopt;
    return ssimOfLuma(*x, *y, first.width, first.height);
}
