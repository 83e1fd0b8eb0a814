#include "BrevixUI/Rail/TargetUnit.h"

#include <charconv>
#include <cmath>

namespace TargetUnits {

QString rawValue(TargetUnit unit)
{
    return unit == TargetUnit::kilobytes ? QStringLiteral("kilobytes") : QStringLiteral("megabytes");
}

QString shown(TargetUnit unit)
{
    return unit == TargetUnit::kilobytes ? QStringLiteral("KB") : QStringLiteral("MB");
}

qint64 bytesPerUnit(TargetUnit unit)
{
    return unit == TargetUnit::kilobytes ? 1000 : 1000000;
}

FieldText fieldText(qint64 bytes)
{
    const TargetUnit unit = bytes < 1000000 ? TargetUnit::kilobytes : TargetUnit::megabytes;
    const double number = double(bytes) / double(bytesPerUnit(unit));
    // Every count of bytes over a unit of at least 1,000 is far inside the range where a whole
    // double is exact, so the digits are the number's own.
    if (std::floor(number) == number)
        return {unit, QString::number(qint64(number))};
    // QString::asprintf formats in the C locale whatever the user's, so the point stays a point.
    return {unit, QString::asprintf("%g", number)};
}

QString label(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("off");
    const FieldText field = fieldText(bytes);
    return field.text + QLatin1Char(' ') + shown(field.unit);
}

std::optional<qint64> readBytes(const QString& text, TargetUnit unit)
{
    QString decimal = text;
    decimal.replace(QLatin1Char(','), QLatin1Char('.'));
    // Anything outside ASCII is no part of a number; toLatin1 would turn it into '?', which fails
    // below just the same, but a check says so plainly.
    for (const QChar c : decimal) {
        if (c.unicode() > 0x7f)
            return std::nullopt;
    }
    QByteArray ascii = decimal.toLatin1();
    // A leading plus is a plain positive number; from_chars itself takes only a minus.
    if (ascii.startsWith('+'))
        ascii.remove(0, 1);
    if (ascii.isEmpty() || ascii.startsWith('-') || ascii.startsWith('+'))
        return std::nullopt;
    double number = 0;
    const char* end = ascii.constData() + ascii.size();
    // from_chars reads the C locale's decimal form only: no blanks, no hex without asking for it.
    const auto [stop, error] = std::from_chars(ascii.constData(), end, number, std::chars_format::general);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    // "inf" and "nan" are read by from_chars; neither is a size.
    if (!std::isfinite(number) || !(number > 0))
        return std::nullopt;
    const double rounded = std::round(number * double(bytesPerUnit(unit)));
    // 2^63 is exactly representable; anything from it on does not fit a signed 64-bit count.
    constexpr double beyond = 9223372036854775808.0;
    if (!std::isfinite(rounded) || rounded < 1 || rounded >= beyond)
        return std::nullopt;
    return qint64(rounded);
}

}

bool TargetFieldState::refresh(qint64 targetBytes)
{
    if (targetBytes <= 0)
        return false;
    if (bytes() == targetBytes)
        return false;
    const TargetUnits::FieldText field = TargetUnits::fieldText(targetBytes);
    if (field.unit == unit && field.text == text)
        return false;
    unit = field.unit;
    text = field.text;
    return true;
}
