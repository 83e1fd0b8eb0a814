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

std::optional<int> LongEdgeScale::keyed(int edge, int steps)
{
    if (steps == 0)
        return std::nullopt;
    // Rung 0 is no limit, rung r above it is 630 + 10 r px, up to the slider's far end. A long
    // edge between rungs stands on the rung below it, one short of the rung above.
    const int top = (longEdge(1.0) - low) / step + 1;
    const int from = std::max(edge, 0);
    int rung = 0;
    bool between = from > 0; // 1 to 639 px lie between no limit and 640 px
    if (from >= low) {
        rung = std::min((from - low) / step + 1, top);
        between = from != low + (rung - 1) * step;
    }
    if (between && steps < 0)
        ++rung;
    const int target = std::clamp(rung + steps, 0, top);
    const int moved = target == 0 ? 0 : low + (target - 1) * step;
    if (steps > 0 ? moved > from : moved < from)
        return moved;
    return std::nullopt;
}

QString LongEdgeScale::text(int longEdge)
{
    if (longEdge > 0)
        return QString::number(longEdge) + QStringLiteral(" px");
    return QStringLiteral("Original");
}
