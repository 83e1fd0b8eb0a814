/*
 * Works out the eased position from the fields alone on each call, so a new target can be set
 * midway without a jump.
 */
#include "BrevixUI/Look/EasedValue.h"

#include <QEasingCurve>

#include <algorithm>

double EasedValue::at(qint64 now) const
{
    if (arrived(now))
        return to;
    const double t = std::clamp(double(now - start) / ms, 0.0, 1.0);
    static const QEasingCurve easeOut(QEasingCurve::OutQuad);
    return from + (to - from) * easeOut.valueForProgress(t);
}

void EasedValue::head(double target, qint64 now, int duration, int delay)
{
    // Comes first, as at() still reads the old to, start and ms.
    from = at(now);
    to = target;
    start = now + delay;
    ms = from == target ? 0 : duration;
}
