// Where a rail slider's knob is drawn in a screen grab, for live tests that click it.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

// The knob of a rail slider in `image` (the rail from `from` on, above the rail's foot with its
// blue button): the longest run of white that ends a row's run of the groove's accent fill and
// has the groove's grey after it (the grown disc across its middle, on the groove's middle row);
// an empty rectangle when no row shows one.
inline QRect railKnob(const QImage& image, int from)
{
    const auto white = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() >= 250 && c.green() >= 250 && c.blue() >= 250;
    };
    const auto accent = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.blue() - c.red() > 60;
    };
    QRect knob;
    for (int y = 0; y < image.height() - 120; ++y) {
        int fill = 0;
        for (int x = from; x < image.width(); ++x) {
            if (accent(x, y)) {
                ++fill;
                continue;
            }
            if (fill >= 40) {
                int start = x;
                while (start < x + 6 && start < image.width() && !white(start, y))
                    ++start;
                int end = start;
                while (end < image.width() && white(end, y))
                    ++end;
                int after = end;
                while (after < end + 6 && after < image.width() - 1 && !accent(after, y) && image.pixelColor(after, y).lightness() > 200)
                    ++after;
                const QColor groove = image.pixelColor(after, y);
                if (end - start > knob.width() && !accent(after, y) && std::abs(groove.red() - groove.blue()) < 24)
                    knob = QRect(start, y, end - start, 1);
            }
            fill = 0;
        }
    }
    return knob;
}
