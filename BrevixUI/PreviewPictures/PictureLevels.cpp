#include "BrevixUI/PreviewPictures/PictureLevels.h"

#include <QtConcurrent>

#include <array>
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
        // Every pixel but an odd side's last has its right neighbour: a loop without bounds.
        const int inside = (lastX + 1) / 2;
        for (int x = 0; x < inside; ++x)
            to[x] = from[2 * x + 1];
        for (int x = inside; x < width; ++x)
            to[x] = from[lastX];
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
    Level level{&picture, 1, 1};
    if (!(devicePerPixel > 0) || devicePerPixel > 0.5 || !fourBytesAPixel(picture))
        return level;
    // The largest step at which a copy pixel still stands for no more than one device pixel,
    // among the copies halvings() makes.
    int blocks = 1;
    for (QSize side = picture.size(); side.width() / 2 > smallestSide && side.height() / 2 > smallestSide
         && blocks * 2 * devicePerPixel <= 1;
         side = QSize((side.width() + 1) / 2, (side.height() + 1) / 2))
        blocks *= 2;
    level.blocks = blocks;
    if (blocks == 1)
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
    int index = 0;
    for (int step = 2; step < blocks; step *= 2)
        ++index;
    if (index < m_levels.size()) {
        level.image = &m_levels[index];
        level.step = blocks;
    }
    return level;
}

int PictureLevels::kept(int pixel, int side, int step)
{
    // The sides of the copies down to the one with that step, then back up through the pixel
    // each keeps of its block.
    std::array<int, 32> sides{};
    int halvings = 0;
    int smallest = std::max(side, 1);
    for (qint64 s = 1; s < step && halvings < int(sides.size()); s *= 2) {
        sides[size_t(halvings++)] = smallest;
        smallest = (smallest + 1) / 2;
    }
    int at = std::clamp(pixel / std::max(step, 1), 0, smallest - 1);
    for (int i = halvings - 1; i >= 0; --i)
        at = std::min(2 * at + 1, sides[size_t(i)] - 1);
    return at;
}

int PictureLevels::Level::pixelFor(int pixel, int side) const
{
    // A made copy holds exactly the kept pixels, one for each block.
    if (step == blocks)
        return pixel / step;
    return kept(pixel, side, blocks);
}

bool PictureLevels::waitForCopies(const QImage& picture)
{
    if (m_source != picture.cacheKey())
        return false;
    if (m_levels.isEmpty() && m_making.isValid())
        m_levels = m_making.result();
    return !m_levels.isEmpty();
}
