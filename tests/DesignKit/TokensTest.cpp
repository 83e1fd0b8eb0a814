/*
 * Holds the design tokens to literal expected values, so that a slip in the tables shows as a
 * failed comparison. Palettes are checked first as whole sets of names, then by single colours.
 * Accents, text styles and shadows are compared through their own equality operators, which the
 * tests also hold to noticing a difference in one field. The tests change no shared state and can
 * run in any order.
 */
#include "DesignKit/Tokens/Tokens.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(Tokens, PalettesHaveTheirTokensInBothSchemes)
{
    const auto& forma = Tokens::formaPalette();
    const auto& house = Tokens::housePalette();
    EXPECT_EQ(forma.name, "forma");
    EXPECT_EQ(house.name, "house");
    EXPECT_EQ(forma.dark.size(), 34);
    // Forma's 34 less 11 is 23. The loop further down only looks at forma's names, so this count
    // is what rules out a name that house alone has.
    EXPECT_EQ(house.dark.size(), 23);
    for (const auto* palette : {&forma, &house}) {
        QStringList dark = palette->dark.keys(), light = palette->light.keys();
        // Sorted because only the sets of names matter here, not the order keys() gives them in.
        dark.sort();
        light.sort();
        EXPECT_EQ(dark, light) << palette->name.toStdString();
    }
    // House is forma less "onPlatform" and the ten platform tokens.
    for (const QString& token : forma.dark.keys())
        EXPECT_EQ(house.dark.contains(token), !token.startsWith("platform") && token != "onPlatform")
            << token.toStdString();
    EXPECT_EQ(Tokens::allPalettes(), (QList<Tokens::Palette>{forma, house}));
}

TEST(Tokens, TableEntriesThatLookAlikeButDiffer)
{
    const auto& forma = Tokens::formaPalette();
    EXPECT_EQ(forma.dark["border"], "#FFFFFF0E");
    // One digit apart: 4 in the dark scheme, 5 in the light one.
    EXPECT_EQ(forma.dark["platformBadge"], "#EE0004");
    EXPECT_EQ(forma.light["platformBadge"], "#EE0005");
    EXPECT_EQ(forma.dark["text1"], "#F2F2F4");
    EXPECT_EQ(forma.light["text1"], "#1A1A1A");
    EXPECT_EQ(Tokens::housePalette().dark["danger"], "#FF649C24");
    EXPECT_EQ(Tokens::housePalette().light["well"], "#F5F7FA");
}

TEST(Tokens, AccentsInTheirFixedOrder)
{
    QStringList names;
    for (const auto& accent : Tokens::allAccents())
        names << accent.name;
    EXPECT_EQ(names, (QStringList{"blue", "cyan", "green", "orange", "pink", "violet"}));
    const auto& violet = Tokens::violetAccent();
    EXPECT_EQ(violet, (Tokens::Accent{"violet", "#8550F8", "#7D45ED", "#743AE3", "#FFFFFF", "#A88FFF", "#7336E3"}));
    EXPECT_EQ(Tokens::cyanAccent().onBrand, "#0B0B0C");
}

TEST(Tokens, TextStylesCompareFieldByField)
{
    EXPECT_EQ(Tokens::Chrome::ui.size, 11.5);
    // Same size, line height, weight and tracking; only the figures differ.
    EXPECT_NE(Tokens::Content::moneyMd, Tokens::Content::title2);
    EXPECT_NE(Tokens::Content::moneyXs, Tokens::Content::footnote);
    // With the one flag cleared the copy equals title2, so no other compared field sets the two
    // apart.
    auto asTitle2 = Tokens::Content::moneyMd;
    asTitle2.tabular = false;
    EXPECT_EQ(asTitle2, Tokens::Content::title2);
    EXPECT_NE(Tokens::Content::hero, Tokens::Chrome::hero);
    EXPECT_EQ(Tokens::Content::calloutStrong.weight, Tokens::FontWeight::medium);
    EXPECT_DOUBLE_EQ(Tokens::Content::display.tracking, -0.8);
}

TEST(Tokens, ShadowsHaveALightAndADarkVariant)
{
    EXPECT_EQ(Tokens::e2Shadow.light, (Tokens::ShadowSpec{0, 4, 12, 28, 26, 23, 0.08}));
    EXPECT_EQ(Tokens::e1Shadow.dark, (Tokens::ShadowSpec{0, 1, 2, 0, 0, 0, 0.4}));
    EXPECT_NE(Tokens::e1Shadow, Tokens::e2Shadow);
}
