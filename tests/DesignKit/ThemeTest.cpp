/*
 * Checks how colour tokens and accents resolve for the dark and light schemes. A Theme holds a
 * palette with one table per scheme, an accent, and optional onBrand overrides; ThemedColor ties a
 * theme to one scheme, where true means dark. A colour that cannot be found or read comes out as
 * Color::faultPink, after a fallback within the theme where one exists. Tests that alter a theme
 * work on a copy, since defaultTheme returns a shared object.
 */
#include "DesignKit/Theme/Color.h"
#include "DesignKit/Theme/Theme.h"
#include "DesignKit/Tokens/Tokens.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parsed result without checking it, so pass just literals that are valid hex
// colours.
QColor hex(const char* text)
{
    return *Color::hex(QString::fromLatin1(text));
}

Theme houseTheme()
{
    return Theme{Tokens::housePalette(), Tokens::blueAccent(), std::nullopt, std::nullopt};
}

}

TEST(Theme, TokensResolveFromTheSchemesOwnTable)
{
    const Theme& theme = Theme::defaultTheme();
    EXPECT_EQ(ThemedColor(theme, true)("text1"), hex("#F2F2F4"));
    EXPECT_EQ(ThemedColor(theme, false)("text1"), hex("#1A1A1A"));
    EXPECT_EQ(ThemedColor(theme, true)("border"), QColor(255, 255, 255, 14));
    EXPECT_EQ(theme.color("canvas", false), hex("#EBEBEB"));
}

TEST(Theme, MissingOrUnreadableTokensArePink)
{
    // The house palette has neither of these two tokens, and the default theme's palette is not
    // searched in its place.
    EXPECT_EQ(ThemedColor(houseTheme(), true)("platformBlue"), Color::faultPink());
    EXPECT_EQ(ThemedColor(houseTheme(), false)("onPlatform"), Color::faultPink());
    EXPECT_EQ(ThemedColor(Theme::defaultTheme(), true)("Text1"), Color::faultPink()); // case-sensitive

    // A token only one scheme's table has is pink in the other: no scheme falls back to another.
    Theme lopsided = Theme::defaultTheme();
    lopsided.palette.light.remove("canvas");
    // The length is right for a hex colour but the space is not a digit, so the token exists and
    // still cannot be read.
    lopsided.palette.dark["card"] = "#12 456";
    EXPECT_EQ(lopsided.color("canvas", false), Color::faultPink());
    EXPECT_EQ(lopsided.color("canvas", true), hex("#161618"));
    EXPECT_EQ(lopsided.color("card", true), Color::faultPink());
}

TEST(Theme, DefaultIsFormaWithBlue)
{
    const Theme& theme = Theme::defaultTheme();
    EXPECT_EQ(theme.palette.name, "forma");
    EXPECT_EQ(theme.accent, Tokens::blueAccent());
    EXPECT_FALSE(theme.onBrandDark);
    EXPECT_FALSE(theme.onBrandLight);
    // The same object is returned on each call, so a reference to it can be kept.
    EXPECT_EQ(&Theme::defaultTheme(), &theme);
}

TEST(Theme, AccentColoursAndTheirFallbacks)
{
    Theme theme = Theme::defaultTheme();
    EXPECT_EQ(theme.brandColor(), hex("#0477CC"));
    EXPECT_EQ(theme.brandHoverColor(), hex("#006EBE"));
    EXPECT_EQ(theme.brandPressedColor(), hex("#0065B0"));
    EXPECT_EQ(ThemedColor(theme, true).accent(), hex("#50A9FF"));
    EXPECT_EQ(ThemedColor(theme, false).accent(), hex("#0064AE"));

    theme.accent.brandHover = "nonsense";
    theme.accent.brandPressed = "";
    // A hover or pressed colour that cannot be read falls back to the brand colour.
    EXPECT_EQ(theme.brandHoverColor(), hex("#0477CC"));
    EXPECT_EQ(theme.brandPressedColor(), hex("#0477CC"));

    theme.accent.brand = "#XYZXYZ";
    EXPECT_EQ(theme.brandColor(), Color::faultPink());
    // The fallback now lands on a brand that is unreadable itself, so the hover colour ends up
    // pink too.
    EXPECT_EQ(theme.brandHoverColor(), Color::faultPink());

    // An unreadable ink is pink; the other scheme's ink is not tried.
    theme.accent.lightInk = "#0064A";
    // Five digits do not make a colour, and the ink has no fallback, unlike hover and pressed.
    EXPECT_EQ(theme.accentInk(false), Color::faultPink());
    EXPECT_EQ(theme.accentInk(true), hex("#50A9FF"));
}

TEST(Theme, OnBrandOverridesApplyToTheirSchemeOnly)
{
    Theme theme = Theme::defaultTheme();
    theme.onBrandDark = "#0B0B0C";
    EXPECT_EQ(ThemedColor(theme, true).onBrand(), hex("#0B0B0C"));
    EXPECT_EQ(ThemedColor(theme, false).onBrand(), hex("#FFFFFF"));

    // An override that does not parse falls back to the accent's own onBrand, not to pink.
    theme.onBrandLight = "#GGGGGG";
    EXPECT_EQ(theme.onBrandColor(false), hex("#FFFFFF"));
    theme.accent.onBrand = "white";
    // Color names are not accepted, so \"white\" does not parse. With the light override
    // unreadable as well, the chain of override, accent and pink has reached its end.
    EXPECT_EQ(theme.onBrandColor(false), Color::faultPink());
}

TEST(Theme, EqualityComparesEveryField)
{
    const Theme base = Theme::defaultTheme();
    Theme other = base;
    EXPECT_EQ(other, base);
    other.onBrandDark = "#FFFFFF";
    EXPECT_NE(other, base);
    // Reset before each change, so every inequality comes from one field alone.
    other = base;
    other.palette.light["well"] = "#F3F3F4";
    EXPECT_NE(other, base);
    other = base;
    other.accent.lightInk = "#0064AF";
    EXPECT_NE(other, base);
    EXPECT_NE(houseTheme(), base);
}

TEST(Theme, ShadowBySchemes)
{
    const ThemedColor dark(Theme::defaultTheme(), true);
    const ThemedColor light(Theme::defaultTheme(), false);
    // One shadow token carries an opacity for each scheme, and ThemedColor picks the one for its
    // own.
    EXPECT_EQ(dark.shadow(Tokens::e1Shadow).a, 0.4);
    EXPECT_EQ(light.shadow(Tokens::e2Shadow).a, 0.08);
}
