#pragma once
// The window's pixels under the summary block's moving parts, taken at the first frame of a
// change: the pictures with the scrim over them. While the pictures under them stay as they are,
// every later frame of the change finds the same pixels there, so it can copy them instead of
// having the pictures and the scrim painted again. Copied back one pixel on one device pixel, at
// the same device pixels, they are the pixels a full paint lays down. Main thread.

#include <QImage>
#include <QRegion>

class QPainter;

class HeroBackdrop
{
public:
    // Takes what the painter's device (a window's backing store image) holds under `area` (in
    // the painter's coordinates). False, holding nothing, where the painter does not map to
    // whole device pixels at a whole scale, or paints on something else than an image.
    bool take(QPainter& painter, const QRegion& area);
    void drop();
    bool held() const { return !m_pixels.isNull(); }
    // In the coordinates of the painter it was taken with.
    const QRegion& area() const { return m_area; }
    // Copies the held pixels that lie in `area` (in the same coordinates as when taken, through
    // `painter`) back onto the same device pixels. False, drawing nothing, when this painter maps
    // them elsewhere than whole device pixels at the scale they were taken at.
    bool draw(QPainter& painter, const QRegion& area) const;

private:
    QImage m_pixels;
    QRegion m_area;
    double m_scale = 1;
};
