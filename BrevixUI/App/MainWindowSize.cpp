#include "BrevixUI/App/MainWindowSize.h"

namespace MainWindowSize {

QSize defaultSize(const std::optional<QSize>& available)
{
    if (!available || available->isEmpty())
        return withoutScreen;
    return available->expandedTo(minimum).boundedTo(*available);
}

QSize minimumSize(const std::optional<QSize>& available)
{
    if (!available || available->isEmpty())
        return minimum;
    return minimum.boundedTo(*available);
}

}
