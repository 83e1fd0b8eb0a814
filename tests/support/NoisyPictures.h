#pragma once
// Seeded noise pictures for tests that compare two forms of a per-pixel loop (samples often at 0
// and at the channel's maximum, the rest anywhere between), and the check that two forms agree.

#include "Platform/ImageIO/Picture.h"

#include <QImage>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <random>

namespace NoisyPictures {

enum class Alpha { opaque, extremes, any }; // alpha at the maximum, only 0 or the maximum, or anything

inline Picture noise(int width, int height, Picture::Depth depth, Alpha alpha, quint32 seed)
{
    Picture picture = *Picture::allocate(width, height, depth);
    std::mt19937 random(seed);
    const quint32 max = depth == Picture::Depth::sixteen ? 65535 : 255;
    const auto sample = [&] {
        const quint32 r = random() % 8;
        return r == 0 ? 0 : r == 1 ? max : quint32(random()) % (max + 1);
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                quint32 v = sample();
                if (c == 3)
                    v = alpha == Alpha::opaque ? max : alpha == Alpha::extremes ? (random() % 2 ? max : 0) : v;
                if (depth == Picture::Depth::sixteen)
                    picture.row16(y)[4 * x + c] = quint16(v);
                else
                    picture.row(y)[4 * x + c] = uchar(v);
            }
    return picture;
}

// A photograph's stand-in for codec tests: gradients across and down with `noise` added to each
// pixel (seeded), in colour or grey.
inline QImage noisyGradient(int width, int height, bool grey, quint32 seed, int noise)
{
    QImage image(width, height, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int n = int(random.bounded(noise));
            const int r = (x * 255 / std::max(1, width - 1) + n) % 256, g = (y * 255 / std::max(1, height - 1) + n) % 256;
            if (grey)
                image.scanLine(y)[x] = uchar((r + g) / 2);
            else
                image.setPixel(x, y, qRgb(r, g, (r ^ g) & 0xff));
        }
    }
    return image;
}

// Whether two 8-bit pictures have the same sides and every sample the same.
inline bool samePixels(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height)
        return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.row(y), b.row(y), size_t(a.width) * 4) != 0)
            return false;
    return true;
}

}
