/*
 * Draws test pictures from formulas alone, so the same arguments give the same pixels on each run.
 * photo, flat and filled allocate a picture and hand every pixel to put as fractions of full
 * scale, which put turns into eight- or sixteen-bit channels.
 */
#include "SyntheticPhoto.h"

#include <algorithm>
#include <cmath>

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Values are clamped to 0 to 1 before scaling, because texture and grain can push a channel past
// either end and the narrow channel type could not hold the result.
void put(Picture& p, int x, int y, double r, double g, double b, double a = 1.0)
{
    if (p.depth == Picture::Depth::sixteen) {
        quint16* px = p.row16(y) + 4 * x;
        px[0] = quint16(std::lround(clamp01(r) * 65535));
        px[1] = quint16(std::lround(clamp01(g) * 65535));
        px[2] = quint16(std::lround(clamp01(b) * 65535));
        px[3] = quint16(std::lround(clamp01(a) * 65535));
    } else {
        uchar* px = p.row(y) + 4 * x;
        px[0] = uchar(std::lround(clamp01(r) * 255));
        px[1] = uchar(std::lround(clamp01(g) * 255));
        px[2] = uchar(std::lround(clamp01(b) * 255));
        px[3] = uchar(std::lround(clamp01(a) * 255));
    }
}

}

Picture SyntheticPhoto::photo(int width, int height, quint32 seed, Picture::Depth depth)
{
    Picture p = *Picture::allocate(width, height, depth);
    quint32 state = seed * 2654435761u + 1;
    const auto noise = [&state] {
        // Unsigned overflow wraps and is part of the generator. The low 8 bits are dropped, and
        // the other 24 give a value from −0.5 up to but not including 0.5.
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1 << 24) - 0.5;
    };
    const double cx = 0.62 * width, cy = 0.45 * height, radius = 0.28 * std::min(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            // Sky-to-ground light, a soft round object with a hard rim, and foliage-like texture.
            double r = 0.35 + 0.35 * v + 0.08 * std::sin(x * 0.05 + seed);
            double g = 0.45 + 0.2 * std::sin(u * 3.1 + v * 2.3);
            double b = 0.75 - 0.45 * v;
            const double d = std::hypot(x - cx, y - cy);
            if (d < radius) {
                // 1.0 at the centre, falling to 0.6 at the rim.
                const double shade = 0.6 + 0.4 * (1 - d / radius);
                r = 0.85 * shade, g = 0.4 * shade, b = 0.2 * shade;
            }
            const double texture = 0.06 * std::sin(x * 0.9 + std::sin(y * 0.31) * 3) * std::sin(y * 0.7);
            const double grain = 0.025 * noise();
            put(p, x, y, r + texture + grain, g + texture + grain, b + texture + grain);
        }
    }
    return p;
}

Picture SyntheticPhoto::flat(int width, int height, const QList<QRgb>& colours)
{
    Picture p = *Picture::allocate(width, height, Picture::Depth::eight);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each stripe is 5 pixels wide, and every 7 rows the colours move along by one, so the
            // stripes step sideways. The list must not be empty, as its size is the divisor.
            const QRgb c = colours[(x / 5 + y / 7) % colours.size()];
            put(p, x, y, qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0);
        }
    return p;
}

Picture SyntheticPhoto::filled(int width, int height, QRgb colour, Picture::Depth depth)
{
    Picture p = *Picture::allocate(width, height, depth);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(p, x, y, qRed(colour) / 255.0, qGreen(colour) / 255.0, qBlue(colour) / 255.0, qAlpha(colour) / 255.0);
    return p;
}
