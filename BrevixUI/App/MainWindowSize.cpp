/*
 * Pure arithmetic on the area the caller passes in; an absent or empty area counts as no screen.
 */
#include "BrevixUI/App/MainWindowSize.h"

#include "BrevixUI/Look/BrevixTokens.h"

namespace MainWindowSize {

QSize defaultSize(const std::optional<QSize>& available)
{
    if (!available || available->isEmpty())
        return withoutScreen;
    // An area of 1000 x 700 is first raised to 1281 x 700, then cut back to 1000 x 700.
    return available->expandedTo(minimum).boundedTo(*available);
}

QSize minimumSize(const std::optional<QSize>& available, double textPercent)
{
    const int railGrowth = BrevixTokens::Metrics::railWidthAt(textPercent) - int(BrevixTokens::Metrics::railWidth);
    const QSize least(minimum.width() + railGrowth, minimum.height());
    if (!available || available->isEmpty())
        return least;
    return least.boundedTo(*available);
}

}
