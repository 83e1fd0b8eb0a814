#pragma once
// Copies for the clipboard tests: photo-like noise, which PNG cannot shrink but JPEG can.

#include "support/PictureFixtures.h"

#include <QRandomGenerator>

namespace ClipboardFixtures {

inline QByteArray noisePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    }
    return PictureFixtures::png(image);
}

// Above the default floor of 1000000 bytes.
inline const QByteArray& bigPhotoPng()
{
    static const QByteArray bytes = noisePng(620, 560);
    return bytes;
}

inline const QByteArray& smallPhotoPng()
{
    static const QByteArray bytes = noisePng(120, 90);
    return bytes;
}

}
