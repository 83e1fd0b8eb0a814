#pragma once
// Seeded noise pictures for tests that compare two forms of a per-pixel loop: samples often at 0
// and at the channel's maximum, the rest anywhere between.

#include "Platform/ImageIO/Picture.h"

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

}
