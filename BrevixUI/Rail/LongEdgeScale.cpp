#include "BrevixUI/Rail/LongEdgeScale.h"

#include <algorithm>
#include <cmath>

namespace {

const double ratio = double(LongEdgeScale::high) / LongEdgeScale::low; // 12.8

}

double LongEdgeScale::position(int longEdge)
{
    if (longEdge < low)
        return 0;
    return std::log(double(longEdge) / low) / std::log(ratio);
}

int LongEdgeScale::longEdge(double position)
{
    // NaN falls in the dead zone too: no limit rather than a garbage size.
    if (!(position > deadZone))
        return 0;
    // The slider never goes past 1; anything beyond stays at the top rather than overflowing.
    const double t = std::min(position, 1.0);
    return step * int(std::round(low * std::pow(ratio, t) / step));
}

QString LongEdgeScale::text(int longEdge)
{
    if (longEdge > 0)
        return QString::number(longEdge) + QStringLiteral(" px");
    return QStringLiteral("Original");
}
