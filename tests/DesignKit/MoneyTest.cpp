/*
 * Checks how typed amounts and percentages become numbers and how these go back into editable
 * text. Amounts are whole minor units in 64 bits, with the number of decimals set by the currency;
 * percentages are fractions, 1.0 being 100%. The parsers answer refused input with an empty
 * optional and the percentage formatter with an empty string, so it can't be mistaken for zero.
 */
#include "DesignKit/Controls/Money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t int64Min = std::numeric_limits<std::int64_t>::min();
}

TEST(Money, TablesAndTheirDefaults)
{
    EXPECT_EQ(Money::currencyExponents().size(), 20);
    // The exponent is the number of decimals. An unknown code gets 2, and its own letters as the
    // symbol.
    EXPECT_EQ(Money::minorUnitExponent("USD"), 2);
    EXPECT_EQ(Money::minorUnitExponent("JPY"), 0);
    EXPECT_EQ(Money::minorUnitExponent("KWD"), 3);
    EXPECT_EQ(Money::minorUnitExponent("jpy"), 2); // codes are case-sensitive
    EXPECT_EQ(Money::symbol("EUR"), "\u20AC");
    EXPECT_EQ(Money::symbol("CHF"), "CHF");
    EXPECT_EQ(Money::symbol("XYZ"), "XYZ");
}

TEST(Money, ParsesTypedAmounts)
{
    struct Case
    {
        QString text;
        QString currency;
        std::optional<std::int64_t> minor;
    };
    // Commas and white space are dropped wherever they stand, so "1,2.5" reads as 12.5 and gives
    // 1250. Missing decimals are filled up ("1.5" in KWD gives 1500), but surplus ones are
    // refused, never rounded, even when zero: "12.0" in JPY fails while "12." passes. The largest
    // amount accepted here is 1'000'000'000'000 minor units; one more is refused. Leading zeros
    // don't count towards it.
    const Case cases[] = {
        {"1,2.5", "USD", 1250},
        {"1 2", "USD", 1200},
        {" 12 ", "USD", 1200},
        {"1\u00A02\u30002\t\n", "USD", 12200},   // no-break, ideographic space, tab, line break
        {"5.", "USD", 500},
        {".5", "USD", 50},
        {".", "USD", std::nullopt},
        {",", "USD", std::nullopt},
        {"", "USD", std::nullopt},
        {"12.345", "USD", std::nullopt},
        {"1.5", "KWD", 1500},
        {"12.0", "JPY", std::nullopt},
        {"12.", "JPY", 12},
        {"-5", "USD", std::nullopt},
        {"+5", "USD", std::nullopt},
        {"5e2", "USD", std::nullopt},
        {"1.2.3", "USD", std::nullopt},
        {"1.2.3", "KWD", std::nullopt},
        {"\uFF11\uFF12", "USD", std::nullopt},    // full-width digits
        {"\u0661\u0662", "USD", std::nullopt},    // Arabic-Indic digits
        {"1\u200F2", "USD", std::nullopt},        // a direction mark is not white space
        {"1\u200B2", "USD", std::nullopt},        // nor is a zero-width space
        {"12\U0001F4B0", "USD", std::nullopt},    // an emoji
        {"1\x01" "2", "USD", std::nullopt},        // a control character
        {"1.5", "XYZ", 150},
        {"10000000000", "USD", 1'000'000'000'000},
        {"10000000000.01", "USD", std::nullopt},
        {"99999999999999999999", "USD", std::nullopt}, // overflows 64 bits
        {"92233720368547758.07", "USD", std::nullopt},  // fits 64 bits, above the limit
        {"0000000000000000000000001", "USD", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.currency.toStdString());
        EXPECT_EQ(Money::parseMajorToMinor(c.text, c.currency), c.minor);
    }
    // Very long input must be refused as well, without the sum wrapping round to a plausible
    // amount.
    EXPECT_EQ(Money::parseMajorToMinor(QString(100000, QLatin1Char('9')), "USD"), std::nullopt);
}

TEST(Money, FormatsAmountsForEditing)
{
    struct Case
    {
        std::int64_t minor;
        QString currency;
        QString text;
    };
    // Small amounts are padded with zeros to the currency's decimals: 15 in KWD gives "0.015". The
    // lowest 64-bit value has no positive counterpart, so its magnitude can't be had by plain
    // negation in the same type.
    const Case cases[] = {
        {456, "USD", "4.56"}, {5, "USD", "0.05"}, {0, "USD", "0.00"}, {15, "KWD", "0.015"},
        {7, "JPY", "7"},      {123456789, "XYZ", "1234567.89"},
        {-5, "USD", "-0.05"}, // never typed; shown as a sign and the magnitude
        {int64Min, "USD", "-92233720368547758.08"},
        {int64Max, "JPY", "9223372036854775807"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::minorToEditable(c.minor, c.currency), c.text) << c.minor;
}

TEST(Money, ParsesPercentages)
{
    struct Case
    {
        QString text;
        std::optional<double> fraction;
    };
    // Stricter than amounts: at most three whole digits and one decimal, a digit on both sides of
    // the point, no commas, and nothing above 100. "007" passes where "0007" is too long. Percent
    // signs are optional, and even a doubled one is ignored.
    const Case cases[] = {
        {"12.5%", 0.125}, {" 7 %", 0.07}, {"007", 0.07}, {"100", 1.0},  {"100.0", 1.0},  {"0", 0.0},
        {"100.1", {}},    {"101", {}},    {"0007", {}},  {"12.55", {}}, {"12.", {}},     {".5", {}},
        {"-1", {}},       {"+1", {}},     {"1,5", {}},   {"", {}},      {"%", {}},       {"1.2.3", {}},
        {"\uFF11", {}},   {"5%%", 0.05},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::parsePercentToFraction(c.text), c.fraction) << c.text.toStdString();
}

TEST(Money, FormatsPercentagesAndRefusesWhatDoesNotFit)
{
    // Rounds to one decimal and drops a zero one: 0.0005 is 0.05% and gives "0.1", while 0.00049
    // gives "0". The formatter takes more than the parser does, such as 150% and negative values.
    const std::pair<double, QString> cases[] = {
        {0.125, "12.5"}, {0.12, "12"}, {0.0005, "0.1"}, {0.00049, "0"}, {1.5, "150"}, {0, "0"}, {-0.125, "-12.5"},
        {std::nan(""), ""}, {std::numeric_limits<double>::infinity(), ""}, {1e16, ""}, {-1e16, ""},
    };
    for (const auto& [fraction, text] : cases)
        EXPECT_EQ(Money::fractionToPercentEditable(fraction), text) << fraction;
    // Every value the parser can give comes back through the formatter.
    for (int tenths = 0; tenths <= 1000; ++tenths) {
        // The text is built from whole tenths, 125 giving "12.5", so no rounding error enters
        // before the parser.
        const std::optional<double> parsed = Money::parsePercentToFraction(QString::number(tenths / 10) + "." + QString::number(tenths % 10));
        ASSERT_TRUE(parsed) << tenths;
        // The values must match exactly, though the text may differ: "12.0" comes back as "12".
        EXPECT_EQ(Money::parsePercentToFraction(Money::fractionToPercentEditable(*parsed)), parsed) << tenths;
    }
}
