// Photographs' stand-ins for the live tests, each in one dominant colour under a soft light and a
// photograph's grain, written as JPEG: the encoders work on them as on real photographs, and the
// screen still tells which picture shows by its colour.
#pragma once

#include "support/PictureFixtures.h"

#include <QColor>
#include <QImage>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace LivePhotos {

// Six colours far apart, none near the red of the failure block's dot nor the greens and blues
// of the window's own controls that a search of the whole window would meet first.
inline const QColor colours[] = {QColor(150, 60, 190), QColor(220, 190, 40), QColor(40, 70, 200),
                                 QColor(230, 120, 30), QColor(40, 180, 190), QColor(40, 150, 70)};

inline QByteArray photo(const QColor& colour, QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator grain(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Light from the top, a little darker towards the foot.
        const int light = 10 - 20 * y / std::max(1, size.height() - 1);
        for (int x = 0; x < size.width(); ++x) {
            const int shade = light + int(grain.bounded(13)) - 6;
            line[x] = qRgb(std::clamp(colour.red() + shade, 0, 255), std::clamp(colour.green() + shade, 0, 255),
                           std::clamp(colour.blue() + shade, 0, 255));
        }
    }
    return PictureFixtures::jpeg(image, 90);
}

// `count` (at most six) photographs named photo-1.jpg and on in `folder`, each in its colour of
// `colours`; their paths.
inline QStringList write(const QString& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        paths << folder + QStringLiteral("/photo-%1.jpg").arg(i + 1);
        PictureFixtures::write(paths.last(), photo(colours[i], QSize(960, 640), quint32(i + 1)));
    }
    return paths;
}

// Whether `seen` on screen is `colour` as a picture of it shows.
inline bool shows(const QColor& seen, const QColor& colour)
{
    return std::abs(seen.red() - colour.red()) + std::abs(seen.green() - colour.green())
        + std::abs(seen.blue() - colour.blue()) < 60;
}

// The colour's hex digits as the live helper's "find" takes them.
inline QString hex(const QColor& colour)
{
    return colour.name().mid(1);
}

}
