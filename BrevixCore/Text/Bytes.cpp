/*
 * Turns byte counts into short texts, one function rounding to the nearest unit and the other
 * rounding up.
 */
#include "BrevixCore/Text/Bytes.h"

#include <algorithm>
#include <cmath>

namespace {

// Doubles, so that the divisions below keep the fraction the rounding depends on.
constexpr double kilo = 1000.0;
constexpr double mega = 1000000.0;

QString withUnit(qint64 number, const char* unit)
{
    return QString::number(number) + QLatin1String(unit);
}

}

QString Bytes::shortText(qint64 byteCount)
{
    const qint64 m = std::max<qint64>(byteCount, 0);
    if (byteCount < 1000)
        return withUnit(m, " bytes");
    if (byteCount < 1000000) {
        const auto k = qint64(std::round(double(m) / kilo)); // std::round: halves away from zero
        // 999,499 gives "999 KB", but 999,500 rounds to 1000, falls through and reads "1.00 MB".
        if (k < 1000)
            return withUnit(k, " KB");
    }
    // asprintf formats in the C locale whatever the user's, so the mark stays ".".
    return QString::asprintf("%.2f MB", double(m) / mega);
}

QString Bytes::rounded(qint64 byteCount)
{
    if (byteCount < 0)
        return QStringLiteral("0 bytes");
    if (byteCount < 1000)
        return withUnit(byteCount, " bytes");
    if (byteCount < 1000000)
        return withUnit(qint64(std::ceil(double(byteCount) / kilo)), " KB");
    // Any remainder adds a whole unit: 1,000,001 gives "2 MB".
    return withUnit(qint64(std::ceil(double(byteCount) / mega)), " MB");
}
