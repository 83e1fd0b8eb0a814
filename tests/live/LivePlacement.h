// Where a window opened over another should lie, as the live tests judge the frames openbox draws:
// its frame's middle on the middle of the other's frame, moved the least distance that brings it
// whole inside the work area (a frame larger than the area starts with it).
#pragma once

#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace LivePlacement {

// Whether the middle of `frame` lies within `slack` pixels of that of `over` across and down (a
// side of odd length has its middle between two pixels: in doubled units every middle is whole).
inline bool middleOn(const QRect& frame, const QRect& over, int slack = 1)
{
    return std::abs(2 * frame.x() + frame.width() - 2 * over.x() - over.width()) <= 2 * slack
        && std::abs(2 * frame.y() + frame.height() - 2 * over.y() - over.height()) <= 2 * slack;
}

// A frame of `size` centred over `over`, then held inside `area`.
inline QRect centredOver(const QSize& size, const QRect& over, const QRect& area)
{
    const auto start = [](int middleTwice, int length, int areaStart, int areaLength) {
        const int centred = (middleTwice - length) / 2;
        return length >= areaLength ? areaStart : std::clamp(centred, areaStart, areaStart + areaLength - length);
    };
    return QRect(start(2 * over.x() + over.width(), size.width(), area.x(), area.width()),
                 start(2 * over.y() + over.height(), size.height(), area.y(), area.height()), size.width(),
                 size.height());
}

// Whether `frame` opened centred over `over` within `area`, to `slack` pixels of rounding.
inline bool centredOn(const QRect& frame, const QRect& over, const QRect& area, int slack = 1)
{
    return area.contains(frame) && middleOn(frame, centredOver(frame.size(), over, area), slack);
}

inline std::string text(const QRect& r)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

}
