/*
 * Pins the exact text for byte counts: the unit chosen, the rounding, the sign and the decimal
 * mark, from zero to both ends of the 64-bit range.
 */
#include "Platform/Text/ByteCountFormatter.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

TEST(ByteCountFormatter, WritesFileSizesInDecimalUnits)
{
    // KB shows no decimals, MB at most one, GB and larger at most two. So 1,050,000 is 1.05 MB and
    // becomes 1.1, while 1,005,000,000,000 is 1.005 TB and becomes 1.01.
    const std::pair<qint64, const char*> cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},           // halves away from zero
        {2500, "3 KB"},
        {12345, "12 KB"},
        {999499, "999 KB"},
        {999500, "1 MB"},         // rounds up into the next unit, never "1000 KB"
        {1000000, "1 MB"},
        {1049999, "1 MB"},        // the one decimal is dropped when it is 0
        {1050000, "1.1 MB"},
        {1500000, "1.5 MB"},
        {123456789, "123.5 MB"},
        {999949999, "999.9 MB"},
        {999950000, "1 GB"},
        {1000000000, "1 GB"},
        {1200000000, "1.2 GB"},   // trailing zero of two decimals dropped
        {1234567890, "1.23 GB"},
        {12345678901, "12.35 GB"},
        {1005000000000, "1.01 TB"},
        {std::numeric_limits<qint64>::max(), "9.22 EB"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(ByteCountFormatter::fileString(count), QString::fromUtf8(text)) << "count " << count;
}

TEST(ByteCountFormatter, NegativeCountsCarryASign)
{
    EXPECT_EQ(ByteCountFormatter::fileString(-1), "-1 byte");
    EXPECT_EQ(ByteCountFormatter::fileString(-1500000), "-1.5 MB");
    // The smallest value has no positive counterpart in qint64, so simply negating it would
    // overflow.
    EXPECT_EQ(ByteCountFormatter::fileString(std::numeric_limits<qint64>::min()), "-9.22 EB");
}

TEST(ByteCountFormatter, DecimalMarkIgnoresTheUserLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = ByteCountFormatter::fileString(1500000);
    // The default locale is process-wide, so it is restored before the check; German would write
    // 1,5.
    QLocale::setDefault(before);
    EXPECT_EQ(text, "1.5 MB");
}
