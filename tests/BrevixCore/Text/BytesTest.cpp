#include "BrevixCore/Text/Bytes.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

TEST(Bytes, ShortAndRoundedTexts)
{
    struct Case {
        qint64 count;
        const char* shortText;
        const char* rounded;
    };
    const Case cases[] = {
        {std::numeric_limits<qint64>::min(), "0 bytes", "0 bytes"},
        {-5, "0 bytes", "0 bytes"},
        {0, "0 bytes", "0 bytes"},
        {1, "1 bytes", "1 bytes"}, // no singular form
        {999, "999 bytes", "999 bytes"},
        {1000, "1 KB", "1 KB"},
        {1001, "1 KB", "2 KB"},
        {1499, "1 KB", "2 KB"},
        {1500, "2 KB", "2 KB"},
        {2500, "3 KB", "3 KB"}, // halves away from zero, not to even
        {999499, "999 KB", "1000 KB"},
        {999500, "1.00 MB", "1000 KB"},
        {999999, "1.00 MB", "1000 KB"}, // rounded picks its unit before rounding up
        {1000000, "1.00 MB", "1 MB"},
        {1000001, "1.00 MB", "2 MB"},
        {1005000, "1.00 MB", "2 MB"}, // 1.005 is a hair below in binary: printf's own rounding
        {1500000, "1.50 MB", "2 MB"},
        {12345678901, "12345.68 MB", "12346 MB"},
        {std::numeric_limits<qint64>::max(), "9223372036854.78 MB", "9223372036855 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count);
        EXPECT_EQ(Bytes::shortText(c.count), QString::fromUtf8(c.shortText));
        EXPECT_EQ(Bytes::rounded(c.count), QString::fromUtf8(c.rounded));
    }
}

TEST(Bytes, MegabyteDecimalMarkIgnoresTheUserLocale)
{
    const QLocale qtBefore;
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Not every machine has a German C locale; where it has, it must not leak in either.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const QString text = Bytes::shortText(1500000);
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    QLocale::setDefault(qtBefore);
    EXPECT_EQ(text, "1.50 MB");
}
