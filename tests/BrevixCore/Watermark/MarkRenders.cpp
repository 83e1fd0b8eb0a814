/*
 * Small measuring helpers for the watermark tests: one makes a single-colour picture, the others
 * compare a picture before and after drawing or read its greys. Grey here is the plain mean of
 * red, green and blue, not a weighted luminance.
 */
#include "MarkRenders.h"

#include <algorithm>

namespace {

double greyAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return (c.redF() + c.greenF() + c.blueF()) / 3;
}

}

Picture MarkRenders::flat(int width, int height, const QColor& colour, Picture::Depth depth)
{
    QImage image(width, height, depth == Picture::Depth::sixteen ? QImage::Format_RGBA64 : QImage::Format_RGBA8888);
    image.fill(colour);
    return Picture::fromQImage(image);
}

QRect MarkRenders::changedBounds(const Picture& before, const Picture& after)
{
    // Both sides become 8-bit premultiplied first, so pictures of different depth can be compared
    // four bytes at a time. Identical pictures give a null rectangle.
    const Picture a = before.to8Bit().premultipliedCopy(), b = after.to8Bit().premultipliedCopy();
    QRect bounds;
    for (int y = 0; y < std::min(a.height, b.height); ++y)
        for (int x = 0; x < std::min(a.width, b.width); ++x)
            if (!std::equal(a.row(y) + 4 * x, a.row(y) + 4 * x + 4, b.row(y) + 4 * x))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

double MarkRenders::meanGrey(const Picture& picture, const QRect& rect)
{
    const QImage image = picture.toQImage();
    double sum = 0;
    int count = 0;
    // QRect's bottom and right are inclusive, hence <=. An empty rectangle runs no iteration and
    // yields 0.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x, ++count)
            sum += greyAt(image, x, y);
    return count ? sum / count : 0;
}

double MarkRenders::brightest(const Picture& picture, const QRect& rect)
{
    const QImage image = picture.toQImage();
    double most = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            most = std::max(most, greyAt(image, x, y));
    return most;
}
