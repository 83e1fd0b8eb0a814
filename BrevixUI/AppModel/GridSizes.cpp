/*
 * Turns a size mode into its menu title; a value outside the three enumerators still reads "Off".
 */
#include "BrevixUI/AppModel/GridSizes.h"

QString title(GridSizes sizes)
{
    switch (sizes) {
    case GridSizes::off:
        return QStringLiteral("Off");
    case GridSizes::batchTotal:
        return QStringLiteral("Batch Total");
    case GridSizes::everyTile:
        return QStringLiteral("Every Tile");
    }
    return QStringLiteral("Off");
}
