// Pictures for the encoder tests, and the way back: every output is decoded by our own image
// sources (which use the libraries' decoders, not the encoders under test) and compared.
#pragma once

#include "Platform/ImageIO/ImageSource.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace EncoderTestPictures {

// Smooth ramps with a soft ripple, like a photograph's low frequencies; with `alpha` the right
// half fades from opaque to fully transparent.
inline Picture ramps(int width, int height, bool alpha = false)
{
    Picture picture = *Picture::allocate(width, height, Picture::Depth::eight);
    for (int y = 0; y < height; ++y) {
        uchar* p = picture.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const double ripple = 20 * std::sin(x * 0.2) * std::cos(y * 0.15);
            p[0] = uchar(std::clamp(255.0 * x / std::max(1, width - 1) * 0.8 + ripple + 20, 0.0, 255.0));
            p[1] = uchar(std::clamp(255.0 * y / std::max(1, height - 1) * 0.8 + ripple + 20, 0.0, 255.0));
            p[2] = uchar(std::clamp(128 + ripple * 2, 0.0, 255.0));
            p[3] = alpha && x >= width / 2 ? uchar(255 - 255 * (x - width / 2) / std::max(1, width - width / 2 - 1)) : 255;
        }
    }
    return picture;
}

// One colour everywhere.
inline Picture flat(int width, int height, uchar r, uchar g, uchar b, uchar a = 255)
{
    Picture picture = *Picture::allocate(width, height, Picture::Depth::eight);
    for (qsizetype i = 0; i < picture.pixels.size(); i += 4) {
        picture.pixels[i] = char(r);
        picture.pixels[i + 1] = char(g);
        picture.pixels[i + 2] = char(b);
        picture.pixels[i + 3] = char(a);
    }
    return picture;
}

inline std::optional<Picture> decode(const QByteArray& file)
{
    const auto source = ImageSource::fromData(file);
    if (!source)
        return std::nullopt;
    auto picture = source->decode();
    if (!picture)
        return std::nullopt;
    return picture->unpremultipliedCopy().to8Bit();
}

struct Difference {
    double mean = 0;  // over every channel of every pixel
    int largest = 0;
};

// Colour channels only, or all four with `withAlpha`; colour is compared only where alpha > 0.
inline Difference difference(const Picture& a, const Picture& b, bool withAlpha = false)
{
    Difference d;
    qint64 sum = 0, count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uchar* p = a.row(y) + 4 * x;
            const uchar* q = b.row(y) + 4 * x;
            for (int c = 0; c < (withAlpha ? 4 : 3); ++c) {
                if (c < 3 && (p[3] == 0 || q[3] == 0))
                    continue;
                const int diff = std::abs(int(p[c]) - int(q[c]));
                d.largest = std::max(d.largest, diff);
                sum += diff;
                ++count;
            }
        }
    d.mean = count ? double(sum) / double(count) : 0;
    return d;
}

}
