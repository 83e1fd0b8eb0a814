/*
 * Draws sample images from constants and the arguments alone, so the same call gives the same
 * picture. The noise picture is computed pixel by pixel and encoded to PNG in memory, while the
 * other two are painted with gradients and returned as images.
 */
#include "BrevixUI/Snapshot/ProofPictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int noiseSide = 900;

// Knuth's MMIX step: the same noise on every machine.
std::uint64_t nextState(std::uint64_t state)
{
    // The product is meant to overflow: unsigned arithmetic wraps modulo 2 to the power 64, which
    // is part of the step.
    return state * 6364136223846793005ULL + 1442695040888963407ULL;
}

}

namespace Snapshotter {

QByteArray clipboardSamplePNG()
{
    QImage image(noiseSide, noiseSide, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // A fixed start, and one state running on through all rows: another start or loop order would
    // change the picture.
    std::uint64_t state = 7;
    for (int y = 0; y < noiseSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < noiseSide; ++x) {
            state = nextState(state);
            // Takes the high bits, as the low bits of such a generator repeat after short periods.
            // The result is 0 to 23.
            const int n = static_cast<int>((state >> 33) % 24);
            // At x = 899 the red ramp is 899 * 255 / 900 = 254, and noise of up to 23 would pass
            // 255, so the sum is capped to stay within one channel.
            row[x] = qRgb(std::min(n + x * 255 / 900, 255), std::min(n + y * 255 / 900, 255),
                          std::min(n + (x + y) * 255 / 1800, 255));
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return {};
    return data;
}

QImage stripedPicture(bool dark)
{
    QImage image(720, 360, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // From the bottom-left corner to the top-right one.
    QLinearGradient gradient(QPointF(0, 360), QPointF(720, 0));
    gradient.setColorAt(0, QColor::fromRgbF(0.31f, 0.27f, 0.90f));
    gradient.setColorAt(1, QColor::fromRgbF(0.02f, 0.71f, 0.83f));
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(image.rect(), gradient);
    const QColor stripe = QColor::fromRgbF(1, 1, 1, dark ? 0.06f : 0.35f);
    const int width = dark ? 22 : 6;
    // Stripes start 36 apart, so the last starts at 19 * 36 = 684 and, 22 wide when dark, ends at
    // 706, inside the 720 of the picture.
    for (int i = 0; i < 20; ++i)
        painter.fillRect(QRect(i * 36, 0, width, 360), stripe);
    return image;
}

QImage thumbnail(int index, bool portrait)
{
    const QSize size = portrait ? QSize(213, 320) : QSize(320, 213);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const float hue = static_cast<float>(index) / 7.0f;
    // Keeps the fraction, since a hue must lie between 0 and 1: index 9 gives 1.286 and becomes
    // 0.286, and index -1 becomes 0.857.
    const float wrapped = hue - std::floor(hue);
    QLinearGradient gradient(QPointF(0, size.height()), QPointF(0, 0));
    gradient.setColorAt(0, QColor::fromHsvF(wrapped, 0.45f, 0.85f));
    gradient.setColorAt(1, QColor::fromHsvF(wrapped, 0.65f, 0.30f));
    // The opaque gradient covers the whole image, which is needed because a new QImage starts with
    // uninitialised pixels.
    painter.fillRect(image.rect(), gradient);
    return image;
}

}
