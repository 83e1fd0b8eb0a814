/*
 * Converts between typed text and exact integer counts, for amounts in minor units and for
 * percentages in tenths. Parsing first drops the tolerated characters, then splits at the first
 * dot and reads both parts as ASCII digits, giving no value for anything else, a minus sign
 * included. Formatting goes the other way and yields text without grouping or symbols. The
 * currency's exponent sets how many decimals an amount has, both when it is read and when it is
 * written.
 */
#include "DesignKit/Controls/Money.h"

#include <cmath>
#include <limits>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The text without the characters `drop` says to drop, read by code point so that a character
// outside the basic plane is judged whole.
template <typename Drop>
QString without(const QString& text, Drop drop)
{
    QString kept;
    kept.reserve(text.size());
    for (char32_t c : text.toUcs4())
        if (!drop(c))
            kept.append(QString::fromUcs4(&c, 1));
    return kept;
}

// ASCII digits as a non-negative 64-bit number; none on overflow or any other character.
std::optional<std::int64_t> digitsValue(QStringView digits)
{
    // An empty view gives 0, which lets ".5" have a whole part of 0 and a currency without
    // decimals have an empty fraction.
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        // Each step is checked before its result is used, so a long run of digits gives none
        // instead of a wrapped number.
        if (__builtin_mul_overflow(value, std::int64_t(10), &value)
            || __builtin_add_overflow(value, std::int64_t(c.unicode() - u'0'), &value))
            return std::nullopt;
    }
    return value;
}

}

namespace Money {

bool isWhiteSpace(char32_t c)
{
    switch (c) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0020: case 0x0085: case 0x00A0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        // The range ends at U+200A: the zero-width space U+200B is not dropped, so text holding
        // one fails to parse.
        return c >= 0x2000 && c <= 0x200A;
    }
}

const QHash<QString, int>& currencyExponents()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        for (const char* code : {"USD", "EUR", "GBP", "CAD", "AUD", "NZD", "CHF", "SEK", "NOK", "DKK", "MXN", "BRL",
                                 "INR", "ZAR", "PLN", "CZK", "SGD"})
            t.insert(QString::fromLatin1(code), 2);
        t.insert(QStringLiteral("JPY"), 0);
        t.insert(QStringLiteral("BHD"), 3);
        t.insert(QStringLiteral("KWD"), 3);
        return t;
    }();
    return table;
}

const QHash<QString, QString>& currencySymbols()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("EUR"), QStringLiteral("\u20AC")},
        {QStringLiteral("GBP"), QStringLiteral("\u00A3")},
        {QStringLiteral("JPY"), QStringLiteral("\u00A5")},
    };
    return table;
}

int minorUnitExponent(const QString& currency)
{
    return currencyExponents().value(currency, 2);
}

QString symbol(const QString& currency)
{
    return currencySymbols().value(currency, currency);
}

QString minorToEditable(std::int64_t minor, const QString& currency)
{
    const int d = minorUnitExponent(currency);
    // The magnitude in unsigned arithmetic, where the 64-bit minimum has one.
    const std::uint64_t magnitude = minor < 0 ? std::uint64_t(0) - std::uint64_t(minor) : std::uint64_t(minor);
    QString digits = QString::number(magnitude);
    if (d > 0) {
        // Makes sure a digit stands before the dot: 5 in "USD" becomes "005" and then "0.05",
        // while 1234 needs no padding and gives "12.34".
        if (digits.size() < d + 1)
            digits.prepend(QString(d + 1 - digits.size(), QLatin1Char('0')));
        digits.insert(digits.size() - d, QLatin1Char('.'));
    }
    return minor < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<std::int64_t> parseMajorToMinor(const QString& text, const QString& currency)
{
    const int d = minorUnitExponent(currency);
    const QString kept = without(text, [](char32_t c) { return c == U',' || isWhiteSpace(c); });
    // A lone dot would otherwise read as 0, since both of its parts are empty; "12." and ".5" are
    // accepted.
    if (kept.isEmpty() || kept == QLatin1String("."))
        return std::nullopt;
    const qsizetype dot = kept.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? QStringView(kept) : QStringView(kept).left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : QStringView(kept).mid(dot + 1);
    // Digits only on both sides: a second "." fails here too.
    if (fraction.size() > d)
        return std::nullopt;
    const std::optional<std::int64_t> wholeValue = digitsValue(whole); // an empty whole part is 0
    // Padding on the right gives the fraction its place value: "1,234.5" in "USD" has the fraction
    // "5", read as "50", so the amount is 1234 * 100 + 50 = 123450.
    const std::optional<std::int64_t> fractionValue =
        digitsValue(fraction.toString() + QString(d - fraction.size(), QLatin1Char('0')));
    if (!wholeValue || !fractionValue)
        return std::nullopt;
    // The table's exponents go up to 3, so the scale is at most 1000 and needs no overflow check.
    std::int64_t scale = 1;
    for (int i = 0; i < d; ++i)
        scale *= 10;
    std::int64_t amount = 0;
    if (__builtin_mul_overflow(*wholeValue, scale, &amount) || __builtin_add_overflow(amount, *fractionValue, &amount))
        return std::nullopt;
    // The limit itself is accepted: in "USD" that is 10000000000.00.
    if (amount > largestParsedAmount)
        return std::nullopt;
    return amount;
}

QString fractionToPercentEditable(double fraction)
{
    const double scaled = fraction * 1000;
    // 2^63: the first magnitude whose tenths do not fit a signed 64-bit count.
    constexpr double limit = 9223372036854775808.0;
    // Checked before rounding, because llround has no defined result for a value outside its
    // range. The product can also become infinite when the fraction is finite.
    if (!std::isfinite(scaled) || std::abs(scaled) >= limit)
        return {};
    // 0.125 gives 125 tenths and the text "12.5"; 0.12 gives 120, a multiple of ten, and the text
    // "12".
    const std::int64_t tenths = std::llround(scaled); // halves away from zero
    if (tenths % 10 == 0)
        return QString::number(tenths / 10);
    // asprintf writes "." in any locale, the one decimal mark parsePercentToFraction accepts.
    return QString::asprintf("%.1f", double(tenths) / 10);
}

std::optional<double> parsePercentToFraction(const QString& text)
{
    const QString kept = without(text, [](char32_t c) { return c == U'%' || isWhiteSpace(c); });
    const qsizetype dot = kept.indexOf(QLatin1Char('.'));
    const QStringView whole = dot < 0 ? QStringView(kept) : QStringView(kept).left(dot);
    // Unlike an amount, a percentage needs a digit before the dot, so ".5" gives none. Leading
    // zeros count towards the three digits, so "0100" gives none too.
    if (whole.isEmpty() || whole.size() > 3)
        return std::nullopt;
    std::optional<std::int64_t> tenths = digitsValue(whole);
    if (!tenths)
        return std::nullopt;
    *tenths *= 10;
    if (dot >= 0) {
        const QStringView fraction = QStringView(kept).mid(dot + 1);
        // A dot must be followed by its digit: "12." gives none, while "12.5" gives 120 + 5 = 125
        // tenths, or 0.125.
        if (fraction.size() != 1 || !isAsciiDigit(fraction[0]))
            return std::nullopt;
        *tenths += fraction[0].unicode() - u'0';
    }
    // "100.0" is 1000 tenths and passes; "100.1" is 1001 and does not.
    if (*tenths > largestPercentTenths)
        return std::nullopt;
    return double(*tenths) / 1000.0;
}

}
