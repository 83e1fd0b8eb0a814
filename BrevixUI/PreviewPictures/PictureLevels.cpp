#include "BrevixUI/PreviewPictures/PictureLevels.h"

#include <QtConcurrent>

#include <cmath>

namespace {

// No copy is made below this side: the picture itself is already small to read.
constexpr int smallestSide = 256;

QImage halved(const QImage& above)
{
    const int width = (above.width() + 1) / 2;
    const int height = (above.height() + 1) / 2;
    QImage half(width, height, above.format());
    if (half.isNull())
        return half;
    const int lastX = above.width() - 1;
    const int lastY = above.height() - 1;
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const quint32*>(above.constScanLine(std::min(2 * y + 1, lastY)));
        auto* to = reinterpret_cast<quint32*>(half.scanLine(y));
        for (int x = 0; x < width; ++x)
            to[x] = from[std::min(2 * x + 1, lastX)];
    }
    return half;
}

bool fourBytesAPixel(const QImage& image)
{
    return image.depth() == 32;
}

}

QList<QImage> PictureLevels::halvings(const QImage& picture, int smallest)
{
    QList<QImage> levels;
    if (!fourBytesAPixel(picture))
        return levels;
    const QImage* above = &picture;
    while (above->width() / 2 > smallest && above->height() / 2 > smallest) {
        QImage half = halved(*above);
        if (half.isNull())
            break;
        levels.append(std::move(half));
        above = &levels.last();
    }
    return levels;
}

void PictureLevels::follow(const QImage& picture)
{
    if (m_source == picture.cacheKey())
        return;
    m_source = picture.cacheKey();
    m_levels.clear();
    m_making = QFuture<QList<QImage>>();
}

PictureLevels::Level PictureLevels::levelFor(const QImage& picture, double devicePerPixel)
{
    Level level{&picture, 1};
    if (!(devicePerPixel > 0) || devicePerPixel > 0.5 || !fourBytesAPixel(picture)
        || std::min(picture.width(), picture.height()) / 2 <= smallestSide)
        return level;
    follow(picture);
    if (m_levels.isEmpty()) {
        if (!m_making.isValid()) {
            const QImage copy = picture; // shared, never changed: safe to read on the worker
            m_making = QtConcurrent::run([copy] { return halvings(copy, smallestSide); });
        }
        if (!m_making.isFinished())
            return level;
        m_levels = m_making.result();
    }
    // The largest step at which a copy pixel still stands for no more than one device pixel.
    int step = 1;
    for (const QImage& copy : m_levels) {
        if ((step * 2) * devicePerPixel > 1)
            break;
        step *= 2;
        level = {&copy, step};
    }
    return level;
}

bool PictureLevels::waitForCopies(const QImage& picture)
{
    if (m_source != picture.cacheKey())
        return false;
    if (m_levels.isEmpty() && m_making.isValid())
        m_levels = m_making.result();
    return !m_levels.isEmpty();
}
