// Plain white and black at an opacity (the inks drawn over pictures, whatever the theme), and any
// colour at an opacity.
#pragma once

#include <QColor>

namespace Opacity {

inline QColor white(double opacity)
{
    QColor colour(Qt::white);
    colour.setAlphaF(float(opacity));
    return colour;
}

inline QColor black(double opacity)
{
    QColor colour(Qt::black);
    colour.setAlphaF(float(opacity));
    return colour;
}

inline QColor of(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

}
