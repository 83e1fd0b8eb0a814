/*
 * Checks the colour table, the text ids of its roles, the hex parser and the gradient built from
 * two of its roles. A scheme picks one of the two hex strings in a role's row, and colorFromHex
 * turns that string into a colour. Text that cannot be parsed becomes rqStandardPink, which the
 * tests use as the sign of a bad entry.
 */
#include "RQPlayground/Tokens/RQColors.h"

#include <gtest/gtest.h>

namespace {

TEST(RQColors, EveryRoleResolvesToItsRowInEachScheme)
{
    const RQColors light(ColorScheme::light), dark(ColorScheme::dark);
    // These strings carry alpha in the last pair, 0x24 = 36 here, while QColor's own eight-digit
    // form puts it first.
    EXPECT_EQ(light.hex(RQColorName::lineDefault), "#1F1F1F24");
    EXPECT_EQ(dark.hex(RQColorName::lineDefault), "#EEEEEE29");
    EXPECT_EQ(light.hex(RQColorName::bgSurface), "#FFFFFF");
    EXPECT_EQ(dark.hex(RQColorName::bgSurface), "#181818");
    EXPECT_EQ(dark.hex(RQColorName::gradientCtaEnd), "#A8006A");

    ASSERT_EQ(RQColors::table().size(), 25);
    for (RQColorName name : RQColorNames::allCases()) {
        const RQThemedHex row = RQColors::table().value(name);
        EXPECT_EQ(light.hex(name), row.light);
        EXPECT_EQ(dark.hex(name), row.dark);
        // Pink is what a failed parse returns, so this shows that the row's string is well formed.
        EXPECT_NE(light.color(name), rqStandardPink) << RQColorNames::rawValue(name).toStdString();
        EXPECT_NE(dark.color(name), rqStandardPink) << RQColorNames::rawValue(name).toStdString();
    }
}

TEST(RQColors, RoleIdsAreExactAndInTableOrder)
{
    const QList<RQColorName>& all = RQColorNames::allCases();
    ASSERT_EQ(all.size(), 25);
    EXPECT_EQ(all.first(), RQColorName::bgCanvas);
    // The list's order is part of the contract, so a role inserted early would shift this
    // position.
    EXPECT_EQ(all[7], RQColorName::lineDefault);
    EXPECT_EQ(all.last(), RQColorName::gradientCtaEnd);
    for (RQColorName name : all)
        EXPECT_EQ(RQColorNames::fromRawValue(RQColorNames::rawValue(name)), name);

    EXPECT_EQ(RQColorNames::fromRawValue("bg.canvas"), RQColorName::bgCanvas);
    EXPECT_EQ(RQColorNames::rawValue(RQColorName::accentFillHover), "accent.fillHover");
    // Ids match exactly: other capitals, the enumerator's own spelling, empty text and a trailing
    // space all give no role.
    for (const char* other : {"BG.canvas", "accent.fillhover", "bgCanvas", "", "bg.canvas "})
        EXPECT_FALSE(RQColorNames::fromRawValue(other).has_value()) << other;
}

TEST(RQColors, HexStringsConvertOrGivePink)
{
    const QColor opaque = QColor::fromRgb(175, 63, 0);
    // The # is optional, letter case does not matter, and a final FF pair equals no alpha pair at
    // all.
    for (const char* hex : {"#AF3F00", "AF3F00", "#af3f00", "#AF3F00FF", "af3f00ff"}) {
        const QColor c = colorFromHex(hex);
        EXPECT_EQ(c.rgba(), opaque.rgba()) << hex;
        EXPECT_EQ(c.spec(), QColor::Rgb) << hex;
    }
    for (const char* hex : {"#AF3F001A", "#af3f001a", "AF3F001a"}) {
        const QColor c = colorFromHex(hex);
        EXPECT_EQ(c.rgb(), opaque.rgb()) << hex;
        EXPECT_EQ(c.alpha(), 26) << hex;
    }
    // Only six or eight hex digits count. "+F3F0011" and "0xAF3F00" are both eight characters long
    // and number parsers often accept them, so a length check alone would let them through.
    for (const char* bad : {"", "#", "#AF3", "#AF3F0", "#AF3F001", "#AF3F001A2", "##AF3F00", "#AF3G00",
                            "#+F3F0011", "#0xAF3F00", " AF3F00", "#AF3F00 "})
        EXPECT_EQ(colorFromHex(bad), rqStandardPink) << '"' << bad << '"';
}

TEST(RQColors, CtaGradientIsTheSameInBothSchemes)
{
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QLinearGradient g = RQGradient::cta(scheme);
        ASSERT_EQ(g.stops().size(), 2);
        EXPECT_EQ(g.stops()[0].first, 0);
        EXPECT_EQ(g.stops()[0].second.name(), "#af3f00");
        EXPECT_EQ(g.stops()[1].first, 1);
        EXPECT_EQ(g.stops()[1].second.name(), "#a8006a");
        // The gradient runs left to right across a width of 1, not in pixels, so it does not
        // depend on a control's size.
        EXPECT_EQ(g.start(), QPointF(0, 0));
        EXPECT_EQ(g.finalStop(), QPointF(1, 0));
    }
}

}
