// The size field's unit, its text for a target, and what it reads out of typed or pasted text.
#include "BrevixUI/Rail/TargetUnit.h"

#include <QLocale>

#include <clocale>

#include <gtest/gtest.h>

namespace {

constexpr qint64 maxBytes = std::numeric_limits<qint64>::max();

}

TEST(TargetUnit, UnitsAreDecimalAndListedMegabytesFirst)
{
    EXPECT_EQ(TargetUnits::all[0], TargetUnit::megabytes);
    EXPECT_EQ(TargetUnits::all[1], TargetUnit::kilobytes);
    EXPECT_EQ(TargetUnits::bytesPerUnit(TargetUnit::megabytes), 1000000);
    EXPECT_EQ(TargetUnits::bytesPerUnit(TargetUnit::kilobytes), 1000);
    EXPECT_EQ(TargetUnits::shown(TargetUnit::megabytes), "MB");
    EXPECT_EQ(TargetUnits::rawValue(TargetUnit::kilobytes), "kilobytes");
}

TEST(TargetUnit, FieldTextAndLabelOfATarget)
{
    struct Case
    {
        qint64 bytes;
        TargetUnit unit;
        const char* text;
    };
    const Case cases[] = {
        {1000000, TargetUnit::megabytes, "1"},     {2000000, TargetUnit::megabytes, "2"},
        {1500000, TargetUnit::megabytes, "1.5"},   {1234567, TargetUnit::megabytes, "1.23457"},
        {500000, TargetUnit::kilobytes, "500"},    {2500, TargetUnit::kilobytes, "2.5"},
        {999999, TargetUnit::kilobytes, "999.999"}, {1, TargetUnit::kilobytes, "0.001"},
        {maxBytes, TargetUnit::megabytes, "9.22337e+12"},
    };
    // The user's locale never turns the point into a comma.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    for (const Case& c : cases) {
        EXPECT_EQ(TargetUnits::fieldText(c.bytes), (TargetUnits::FieldText{c.unit, QString::fromLatin1(c.text)}))
            << c.bytes;
    }
    QLocale::setDefault(before);

    EXPECT_EQ(TargetUnits::label(0), "off");
    EXPECT_EQ(TargetUnits::label(-5), "off");
    EXPECT_EQ(TargetUnits::label(2000000), "2 MB");
    EXPECT_EQ(TargetUnits::label(500000), "500 KB");
    EXPECT_EQ(TargetUnits::label(1500000), "1.5 MB");
}

TEST(TargetUnit, ReadingTheFieldTakesOnlyAPositiveFiniteDecimalThatFitsInBytes)
{
    struct Case
    {
        QString text;
        TargetUnit unit;
        std::optional<qint64> bytes;
    };
    const auto mb = TargetUnit::megabytes;
    const auto kb = TargetUnit::kilobytes;
    const Case cases[] = {
        {"1", mb, 1000000},
        {"1,5", mb, 1500000},
        {"500", kb, 500000},
        {"1,000", mb, 1000000}, // the comma is the decimal mark, always
        {"8.2", mb, 8200000},   // rounded to the nearest byte: 8.2 x 10^6 is 8199999.999…
        {"0.3", kb, 300},
        {"1e3", mb, 1000000000},
        {"2.5E-3", mb, 2500},
        {".5", mb, 500000},
        {"3.", kb, 3000},
        {"+2", mb, 2000000},
        {"0.0005", kb, 1}, // half a byte rounds up to one
        {"9223372036854.7", mb, 9223372036854699008}, // just under 2^63 bytes
        // Nothing is written for these:
        {"", mb, std::nullopt},
        {" 1", mb, std::nullopt},
        {"1 ", mb, std::nullopt},
        {"1 000", mb, std::nullopt},
        {"abc", mb, std::nullopt},
        {"1,000,000", mb, std::nullopt},
        {"0x10", mb, std::nullopt},
        {"0x1p3", mb, std::nullopt},
        {"inf", mb, std::nullopt},
        {"-inf", mb, std::nullopt},
        {"infinity", mb, std::nullopt},
        {"nan", mb, std::nullopt},
        {"NaN", kb, std::nullopt},
        {"0", mb, std::nullopt},
        {"-3", mb, std::nullopt},
        {"-0.5", kb, std::nullopt},
        {"+-1", mb, std::nullopt},
        {"++1", mb, std::nullopt},
        {"0.0001", kb, std::nullopt}, // a tenth of a byte
        {"1e", mb, std::nullopt},
        {"1e-400", mb, std::nullopt},
        {"1e400", mb, std::nullopt},
        {QString(400, QLatin1Char('9')), mb, std::nullopt},
        {"9223372036854.775", mb, std::nullopt}, // 2^63 bytes once rounded: one past the largest
        {"9223372036855", mb, std::nullopt},
        {"1\n", mb, std::nullopt},
        {QStringLiteral("\u0661"), mb, std::nullopt},   // an Arabic-Indic one
        {QStringLiteral("\uff11"), mb, std::nullopt},   // a full-width one
        {QStringLiteral("1\u00a0"), mb, std::nullopt},  // a no-break space
    };
    // The user's locale changes nothing, in Qt or in the C library.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French));
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // where the machine has it
    for (const Case& c : cases)
        EXPECT_EQ(TargetUnits::readBytes(c.text, c.unit), c.bytes) << c.text.left(20).toStdString();
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    QLocale::setDefault(before);
}

TEST(TargetFieldState, RefreshShowsATargetSetElsewhereUnlessTheFieldAlreadySaysIt)
{
    struct Case
    {
        TargetFieldState field;
        qint64 target;
        TargetFieldState after;
        bool changed;
    };
    const auto mb = TargetUnit::megabytes;
    const auto kb = TargetUnit::kilobytes;
    const Case cases[] = {
        {{mb, "1"}, 1500000, {mb, "1.5"}, true},
        {{mb, "1.50"}, 1500000, {mb, "1.50"}, false},
        {{kb, "1500"}, 1500000, {kb, "1500"}, false},
        {{mb, "abc"}, 2000000, {mb, "2"}, true},
        {{mb, "2"}, 2500, {kb, "2.5"}, true},
        {{kb, "7"}, 0, {kb, "7"}, false}, // no target: the field keeps the user's text
        {{kb, "7"}, -1, {kb, "7"}, false},
    };
    for (const Case& c : cases) {
        TargetFieldState field = c.field;
        EXPECT_EQ(field.refresh(c.target), c.changed) << c.field.text.toStdString();
        EXPECT_EQ(field, c.after) << c.field.text.toStdString();
    }

    // Six digits cannot say 1,234,567: the field shows the nearest and stays so on the next look.
    TargetFieldState field;
    EXPECT_TRUE(field.refresh(1234567));
    EXPECT_EQ(field.text, "1.23457");
    EXPECT_EQ(field.bytes(), 1234570);
    EXPECT_FALSE(field.refresh(1234567));
}
