/*
 * Turns a progress value into positions, heights and opacities, keeping no state between calls.
 * Progress outside 0 to 1 is clamped, so an overshooting caller still gets an end frame.
 */
#include "BrevixUI/ActivityPanel/ActivityMotion.h"

#include <algorithm>

namespace ActivityMotion {

BlockFrame block(double fullHeight, double progress, bool slides)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    if (p <= 0)
        return {0, 0, 0};
    if (!slides)
        return {fullHeight, 0, p};
    // The content's bottom edge rides on the room's: it comes down out of the top edge.
    return {fullHeight * p, fullHeight * (1 - p), p};
}

RowsFrame rows(const QList<ActivityPlan::RecentLine>& from, const QList<ActivityPlan::RecentLine>& to,
               double rowHeight, double t)
{
    const double p = std::clamp(t, 0.0, 1.0);
    const auto indexIn = [](const QList<ActivityPlan::RecentLine>& lines, const QUuid& id) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].entry.id == id)
                return i;
        return qsizetype(-1);
    };
    RowsFrame frame;
    // With rows 40 high, going from [A, B] to [N, A] at 0.5: N is at -20 and half opaque, A is at
    // 20, and B, leaving, is also at 20 and half opaque. The height stays 80, as both lists hold
    // two rows.
    for (qsizetype j = 0; j < to.size(); ++j) {
        const qsizetype i = indexIn(from, to[j].entry.id);
        if (i >= 0)
            frame.rows.append({to[j], (i + (j - i) * p) * rowHeight, 1});
        else
            frame.rows.append({to[j], (j - (1 - p)) * rowHeight, p});
    }
    for (qsizetype i = 0; i < from.size(); ++i)
        if (indexIn(to, from[i].entry.id) < 0)
            frame.rows.append({from[i], (i - p) * rowHeight, 1 - p});
    frame.height = (from.size() + (to.size() - from.size()) * p) * rowHeight;
    return frame;
}

}
