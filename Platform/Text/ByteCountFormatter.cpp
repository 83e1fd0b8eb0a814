/*
 * Writes a byte count as short decimal text. fileString picks the unit, scaledCount rounds the
 * magnitude to a whole number of that unit's smallest shown steps, and decimalText puts the
 * decimal point back.
 */
#include "Platform/Text/ByteCountFormatter.h"

#include <array>

namespace {

struct Unit {
    const char* name;
    quint64 bytes;
    int fractionDigits;
};

// Must stay in ascending order, since fileString climbs it from the front; each size must divide
// evenly by its power of ten.
constexpr std::array<Unit, 6> units{{
    {"KB", 1000ULL, 0},
    {"MB", 1000ULL * 1000, 1},
    {"GB", 1000ULL * 1000 * 1000, 2},
    {"TB", 1000ULL * 1000 * 1000 * 1000, 2},
    {"PB", 1000ULL * 1000 * 1000 * 1000 * 1000, 2},
    {"EB", 1000ULL * 1000 * 1000 * 1000 * 1000 * 1000, 2},
}};

quint64 powerOfTen(int digits)
{
    quint64 result = 1;
    while (digits-- > 0)
        result *= 10;
    return result;
}

// magnitude / (unit / 10^digits), halves away from zero, in integers so that a count exactly
// halfway is never nudged either way by binary fractions and nothing overflows.
quint64 scaledCount(quint64 magnitude, const Unit& unit)
{
    const quint64 step = unit.bytes / powerOfTen(unit.fractionDigits);
    const quint64 whole = magnitude / step;
    const quint64 rest = magnitude % step;
    // Compares without doubling rest. For 1250000 bytes in MB, step is 100000, whole 12 and rest
    // 50000, so the result is 13, shown as 1.3.
    return whole + (rest >= step - rest ? 1 : 0);
}

QString decimalText(quint64 scaled, int fractionDigits)
{
    const quint64 factor = powerOfTen(fractionDigits);
    QString text = QString::number(scaled / factor);
    quint64 fraction = scaled % factor;
    int digits = fractionDigits;
    // Drops trailing zeros only: with two digits, 150 gives 1.5 and 200 gives 2. For 105 the
    // fraction is 5, and the padding below restores its zero, giving 1.05.
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0)
        text += QLatin1Char('.') + QString::number(fraction).rightJustified(digits, QLatin1Char('0'));
    return text;
}

}

QString ByteCountFormatter::fileString(qint64 byteCount)
{
    if (byteCount == 0)
        return QStringLiteral("Zero KB");
    const QString sign = byteCount < 0 ? QStringLiteral("-") : QString();
    // Through unsigned arithmetic so that the most negative count has a magnitude too.
    const quint64 magnitude = byteCount < 0 ? 0 - quint64(byteCount) : quint64(byteCount);
    if (magnitude == 1)
        return sign + QStringLiteral("1 byte");
    if (magnitude < units.front().bytes)
        return sign + QString::number(magnitude) + QStringLiteral(" bytes");

    std::size_t index = 0;
    while (index + 1 < units.size() && magnitude >= units[index + 1].bytes)
        ++index;
    quint64 scaled = scaledCount(magnitude, units[index]);
    // Rounding can reach the next unit: 999500 bytes round to 1000 KB, so they become 1 MB. The
    // count is taken again from the magnitude, so it is not rounded twice.
    if (index + 1 < units.size() && scaled >= 1000 * powerOfTen(units[index].fractionDigits)) {
        ++index;
        scaled = scaledCount(magnitude, units[index]);
    }
    return sign + decimalText(scaled, units[index].fractionDigits) + QLatin1Char(' ')
        + QLatin1String(units[index].name);
}
