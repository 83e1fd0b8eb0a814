// Amounts of money as signed 64-bit counts of a currency's minor unit (hundredths of "USD", whole
// "JPY", thousandths of "KWD"), with the currency tables and the text conversions of the currency
// and percent inputs. Pure; the tables are built once, safely from any thread.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace Money {

// The largest amount a typed text may give, in minor units.
inline constexpr std::int64_t largestParsedAmount = 1'000'000'000'000;
// The largest percentage a typed text may give, in tenths of a percent (100 %).
inline constexpr int largestPercentTenths = 1000;

// Twenty codes to their number of minor-unit digits; four codes to their symbols. Codes are
// compared exactly, case included.
const QHash<QString, int>& currencyExponents();
const QHash<QString, QString>& currencySymbols();

// 2 for a code not in the table.
int minorUnitExponent(const QString& currency);
// A code not in the table is its own symbol.
QString symbol(const QString& currency);

// Plain digits with "." before the last d (zero-padded to d + 1 digits), no grouping, no symbol.
// A negative amount, which typing never gives, is "-" and its magnitude (also at the 64-bit
// minimum).
QString minorToEditable(std::int64_t minor, const QString& currency);

// Typed text to an amount: every "," and every Unicode White_Space character is dropped; the rest
// must be ASCII digits with at most one "."; the fraction has at most d digits; none on 64-bit
// overflow or above largestParsedAmount.
std::optional<std::int64_t> parseMajorToMinor(const QString& text, const QString& currency);

// A fraction (0.125) to its percentage in tenths rounded half away from zero: "12.5", or "12"
// when whole. A fraction that is not finite, or whose tenths do not fit 64 bits, gives "" (the
// field then shows its placeholder).
QString fractionToPercentEditable(double fraction);

// Typed text to a fraction: every "%" and White_Space character dropped; 1 to 3 ASCII digits,
// then optionally "." and exactly one digit; none above 100 %.
std::optional<double> parsePercentToFraction(const QString& text);

// The characters with the Unicode White_Space property.
bool isWhiteSpace(char32_t c);

}
