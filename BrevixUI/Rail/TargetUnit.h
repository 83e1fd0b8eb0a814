// The fit-under-a-size field: its unit (decimal megabytes or kilobytes), the text it shows for a
// byte target, the short label of a target ("2 MB", "off"), and the reading of what the user
// typed or pasted into it. Pure: no widgets, no model.
#pragma once

#include <QString>

#include <array>
#include <optional>

enum class TargetUnit { megabytes, kilobytes };

namespace TargetUnits {

// In the order the unit menu lists them.
inline constexpr std::array all{TargetUnit::megabytes, TargetUnit::kilobytes};

// "megabytes", "kilobytes".
QString rawValue(TargetUnit unit);
// "MB", "KB".
QString shown(TargetUnit unit);
// 1,000,000 and 1,000: the units are decimal, as file managers count.
qint64 bytesPerUnit(TargetUnit unit);

struct FieldText
{
    TargetUnit unit = TargetUnit::megabytes;
    QString text;

    bool operator==(const FieldText&) const = default;
};

// The field for a target of `bytes` (1 or more): kilobytes below a megabyte, megabytes from
// there; a whole number as plain digits, any other with six significant digits ("1.23457").
FieldText fieldText(qint64 bytes);
// "off" below 1 byte, else the field's number and unit: "2 MB", "500 KB", "1.5 MB".
QString label(qint64 bytes);

// The byte count the text stands for in `unit`: a comma is the decimal mark, the whole text must
// be one positive finite decimal number (an exponent is fine; blanks, hex, "inf" and "nan" are
// not), read the same whatever the user's locale. The count is rounded to the nearest byte and
// must be at least 1 and fit 64 bits; anything else gives none.
std::optional<qint64> readBytes(const QString& text, TargetUnit unit);

}

// The field's text and unit as the user left them; it lives as long as the rail and is shared by
// the batch and the picture groups.
struct TargetFieldState
{
    TargetUnit unit = TargetUnit::megabytes;
    QString text = QStringLiteral("1");

    std::optional<qint64> bytes() const { return TargetUnits::readBytes(text, unit); }
    // Brings the field in line with a target set elsewhere: none (or 0) leaves it as it is, and
    // so does a field that already says the target in the user's own spelling ("1.50" MB or
    // "1500" KB for 1,500,000). True when the text or the unit changed.
    bool refresh(qint64 targetBytes);

    bool operator==(const TargetFieldState&) const = default;
};
