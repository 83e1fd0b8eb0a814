/*
 * Writes doubles as text, either cut to a whole number or in the shortest form that reads back the
 * same. Both go through the same locale-independent conversion when an integer will not do.
 */
#include "SpecDiffKit/SpecMeasure.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

QString roundTrip(double value)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc())
        return QStringLiteral("?");
    return QString::fromLatin1(buffer.data(), int(end - buffer.data()));
}

}

namespace SpecMeasure {

QString whole(double value)
{
    // 2^63 is exact as a double; the range is [-2^63, 2^63).
    constexpr double limit = 9223372036854775808.0;
    // The range is checked before the cast because casting a double that does not fit is
    // undefined. For -0.5 the truncated value is -0.0, which casts to 0 and loses its sign.
    const double truncated = std::trunc(value);
    if (!std::isfinite(truncated) || truncated < -limit || truncated >= limit)
        return roundTrip(value);
    return QString::number(static_cast<std::int64_t>(truncated));
}

QString shortest(double value)
{
    QString text = roundTrip(value);
    // A point, an exponent or the letters of "inf" and "nan" clear this, so only text such as "44"
    // or "-3" gets ".0".
    bool plainDigits = true;
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('-'))
            plainDigits = false;
    if (plainDigits)
        text += QLatin1String(".0");
    return text;
}

}
