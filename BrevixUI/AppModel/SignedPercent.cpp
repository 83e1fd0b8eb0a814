#include "BrevixUI/AppModel/SignedPercent.h"

QString signedPercent(int percent)
{
    // Widened first: the magnitude of the smallest int does not fit an int.
    const qint64 value = percent;
    if (value >= 0)
        return QChar(0x2212) + QString::number(value) + QLatin1Char('%');
    return QLatin1Char('+') + QString::number(-value) + QLatin1Char('%');
}
