/*
 * Pins down which texts Color::hex reads as a colour and which it refuses with an empty optional.
 * One table holds the grammar case by case; separate tests cover very long input, control
 * characters and the fault pink.
 */
#include "DesignKit/Theme/Color.h"

#include <gtest/gtest.h>

namespace {

// An empty colour means the text must be refused.
struct HexCase
{
    const char16_t* text;
    std::optional<QColor> colour;
};

// Makes line breaks and tabs visible in failure messages, where they would otherwise be lost.
std::string shown(const QString& text)
{
    return text.toHtmlEscaped().replace('\n', "\\n").replace('\t', "\\t").toStdString();
}

}

TEST(ColorHex, FollowsItsGrammar)
{
    // Six digits give an opaque colour and eight put the alpha last, so 80 at the end is 128. A
    // leading sign counts as one of the six or eight characters: +FFFFF reads as 0x0FFFFF, giving
    // 15, 255, 255. Minus zero is still zero, but -00001 is negative and refused.
    const HexCase cases[] = {
        {u"#1A1A1A", QColor(26, 26, 26)},
        {u"0477cc", QColor(4, 119, 204)},
        {u"#0477Cc", QColor(4, 119, 204)},
        {u" #0477CC\t", QColor(4, 119, 204)},
        {u"  #FFFFFF0E ", QColor(255, 255, 255, 14)},
        {u"\u00A0#0477CC\u2003", QColor(4, 119, 204)}, // Unicode space separators trim too
        {u"#0477CCFF", QColor(4, 119, 204, 255)},
        {u"#00000080", QColor(0, 0, 0, 128)},
        {u"+FFFFF", QColor(15, 255, 255)},
        {u"+FFFFFFF", QColor(15, 255, 255, 255)},
        {u"-00000", QColor(0, 0, 0)},
        {u"-00001", std::nullopt},
        {u"", std::nullopt},
        {u"#", std::nullopt},
        {u"FFF", std::nullopt},
        {u"#12345", std::nullopt},
        {u"#1234567", std::nullopt},
        {u"##123456", std::nullopt},
        {u"#12 456", std::nullopt},
        {u"#0477CC\n", std::nullopt},   // line breaks are not trimmed
        {u"\r\n#0477CC", std::nullopt},
        {u"#0477CC\u2028", std::nullopt},
        {u"0x1234", std::nullopt},
        {u"#GG0000", std::nullopt},
        {u"+-0000", std::nullopt},
        {u"++FFFF", std::nullopt},
        {u"#12345\u0301", std::nullopt}, // six perceived characters, but not digits
        {u"\uFF10\uFF10\uFF10\uFF10\uFF10\uFF10", std::nullopt}, // full-width digits
        {u"#04\u000777CC", std::nullopt},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const auto result = Color::hex(text);
        // Has to stop the test on a mismatch, because the lines below read both optionals.
        ASSERT_EQ(result.has_value(), c.colour.has_value()) << shown(text);
        if (result) {
            EXPECT_EQ(result->rgba(), c.colour->rgba()) << shown(text);
            EXPECT_EQ(result->spec(), QColor::Rgb);
        }
    }
}

TEST(ColorHex, RefusesVeryLongTextAndControlCharactersQuietly)
{
    // Trimmed, this would be a valid colour, yet it is refused for its length; the last case shows
    // that 20 blanks on each side are still fine.
    EXPECT_FALSE(Color::hex(QString(100000, ' ') + "#FFFFFF"));
    EXPECT_FALSE(Color::hex(QString(1'000'000, 'F')));
    EXPECT_FALSE(Color::hex(QString("#FFFFFF") + QChar(0x7F)));
    EXPECT_FALSE(Color::hex(QString(QChar(0x1B)) + "#FFFFFF"));
    EXPECT_TRUE(Color::hex(QString(20, ' ') + "#FFFFFF" + QString(20, '\t')));
}

TEST(ColorHex, TheFaultPinkIsItsOwnFixedColour)
{
    EXPECT_EQ(Color::hex(QString::fromLatin1(Color::faultPinkHex)), Color::faultPink());
    EXPECT_EQ(Color::faultPink().alpha(), 255);
}
