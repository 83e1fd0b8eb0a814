#pragma once
// Smaller copies of a large picture for drawing it below half size without reading all of it:
// each copy keeps every second pixel of the one above on each axis, so every pixel drawn from it
// is still one of the picture's own pixels, shown hard-edged, while the painter reads a quarter
// of the memory per halving. A step of a pinch near fit over a 48-megapixel picture drew far
// more slowly from the picture itself.
//
// The copies are made once per picture on a worker thread, only when a picture is first drawn
// that small; until they are ready the picture itself is drawn. Together they take a third of
// the picture's bytes.

#include <QFuture>
#include <QImage>
#include <QList>

class PictureLevels
{
public:
    struct Level
    {
        const QImage* image = nullptr;
        int step = 1;    // picture pixels per pixel of `image` on each axis
        int blocks = 1;  // the step of the copy the scale asks for, made or not

        // The pixel of `image` to show for picture pixel `pixel` on an axis of `side` picture
        // pixels: the one the copy the scale asks for keeps, so that a picture looks the same
        // before its copies are made as after.
        int pixelFor(int pixel, int side) const;
    };

    // What to draw `picture` from at `devicePerPixel` device pixels per picture pixel: the
    // smallest copy that still has a pixel for every device pixel once made, until then the
    // picture itself.
    Level levelFor(const QImage& picture, double devicePerPixel);

    // Waits for copies of `picture` being made; whether there are copies of it now.
    bool waitForCopies(const QImage& picture);

    // Halves made from `picture`, each from the one above, while both sides stay above
    // `smallest` pixels; the pixel kept of each 2 × 2 block is its lower right one (the last
    // row or column where the picture's side is odd).
    static QList<QImage> halvings(const QImage& picture, int smallest);
    // The picture pixel that those halvings keep, `step` (a power of two) pixels apart, for the
    // block holding `pixel` on an axis of `side` pixels.
    static int kept(int pixel, int side, int step);

private:
    void follow(const QImage& picture);

    qint64 m_source = 0;
    QFuture<QList<QImage>> m_making;
    QList<QImage> m_levels;
};
