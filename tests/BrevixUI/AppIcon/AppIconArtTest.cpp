/*
 * Pins the icon's measurements, colours and pixels. Most tests read only the plan, which is worked
 * out from an edge length, a theme and a text size in percent; the last one renders an image and
 * samples it.
 */
#include "BrevixUI/AppIcon/AppIconArt.h"

#include "DesignKit/Tokens/Tokens.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Only the accent differs from the default theme, so a colour that changes between rows comes from
// the accent.
Theme themeWith(const Tokens::Accent& accent)
{
    Theme theme = Theme::defaultTheme();
    theme.accent = accent;
    return theme;
}

TEST(AppIconArt, GeometryFollowsTheEdge)
{
    // The tile is 0.8 of the edge, the radius 0.2237 of the tile and the glyph half the tile: 100
    // gives 80, 17.896 and 40. The rim fits edge / 256 but not below 1, so 1024 gives 4 while 128
    // and 16 both give 1.
    struct Case { double edge; double tile; double radius; double glyph; double rim; };
    for (const Case& c : {Case{100, 80, 17.896, 40, 1}, Case{1024, 819.2, 183.25504, 409.6, 4}, Case{512, 409.6, 91.62752, 204.8, 2},
                          Case{128, 102.4, 22.90688, 51.2, 1}, Case{16, 12.8, 2.86336, 6.4, 1}}) {
        const AppIconArt::Plan p = AppIconArt::plan(c.edge, Theme::defaultTheme(), 100);
        EXPECT_DOUBLE_EQ(p.tile.width(), c.tile) << c.edge;
        EXPECT_DOUBLE_EQ(p.tile.height(), c.tile) << c.edge;
        EXPECT_DOUBLE_EQ(p.tile.left(), (c.edge - c.tile) / 2) << c.edge;
        EXPECT_NEAR(p.cornerRadius, c.radius, 1e-9) << c.edge;
        EXPECT_DOUBLE_EQ(p.glyphSize, c.glyph) << c.edge;
        EXPECT_DOUBLE_EQ(p.rimWidth, c.rim) << c.edge;
    }
    const AppIconArt::Plan hundred = AppIconArt::plan(100, Theme::defaultTheme(), 100);
    // The tile runs from 10 to 90, but the gradient runs from y = -11.768 to 111.768, equally far
    // past both edges.
    EXPECT_NEAR(hundred.gradientStart.x(), 10 + 0.0123 * 80, 1e-9);
    EXPECT_NEAR(hundred.gradientStart.y(), 10 - 0.2721 * 80, 1e-9);
    EXPECT_NEAR(hundred.gradientEnd.y(), 10 + 1.2721 * 80, 1e-9);
    EXPECT_EQ(hundred.rim, QColor(255, 255, 255, 89));
}

TEST(AppIconArt, TheGlyphGrowsWithTextButTheTileDoesNot)
{
    const AppIconArt::Plan doubled = AppIconArt::plan(100, Theme::defaultTheme(), 200);
    EXPECT_DOUBLE_EQ(doubled.glyphSize, 80);
    EXPECT_DOUBLE_EQ(doubled.tile.width(), 80);
}

TEST(AppIconArt, ColoursByAccentAndOverride)
{
    struct Case { const Tokens::Accent& accent; const char* from; const char* to; const char* glyph; };
    // The glyph is white on blue, pink and violet and nearly black on the other three.
    for (const Case& c : {Case{Tokens::blueAccent(), "#0477cc", "#038183", "#ffffff"},
                          Case{Tokens::cyanAccent(), "#22c7d7", "#20cd94", "#0b0b0c"},
                          Case{Tokens::greenAccent(), "#20c45f", "#26c620", "#0b0b0c"},
                          Case{Tokens::orangeAccent(), "#f17016", "#f66868", "#0b0b0c"},
                          Case{Tokens::pinkAccent(), "#d90a8f", "#c60ad2", "#ffffff"},
                          Case{Tokens::violetAccent(), "#8550f8", "#5263f8", "#ffffff"}}) {
        const AppIconArt::Plan p = AppIconArt::plan(64, themeWith(c.accent), 100);
        EXPECT_EQ(p.gradientFrom.name(), c.from) << c.accent.name.toStdString();
        EXPECT_EQ(p.gradientTo.name(), c.to) << c.accent.name.toStdString();
        EXPECT_EQ(p.glyph.name(), c.glyph) << c.accent.name.toStdString();
    }
    // The light scheme's override never reaches the icon; the dark one does when it reads.
    Theme theme = themeWith(Tokens::blueAccent());
    theme.onBrandLight = QStringLiteral("#123456");
    EXPECT_EQ(AppIconArt::plan(64, theme, 100).glyph.name(), "#ffffff");
    theme.onBrandDark = QStringLiteral("#FF8800");
    EXPECT_EQ(AppIconArt::plan(64, theme, 100).glyph.name(), "#ff8800");
    // Text that is no colour falls back to the accent's own glyph colour.
    theme.onBrandDark = QStringLiteral("not a colour");
    EXPECT_EQ(AppIconArt::plan(64, theme, 100).glyph.name(), "#ffffff");
}

TEST(AppIconArt, RendersATileInATransparentMargin)
{
    const QImage icon = AppIconArt::render(128, Theme::defaultTheme());
    ASSERT_EQ(icon.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(icon.pixel(5, 5)), 0) << "the margin is clear";
    EXPECT_EQ(qAlpha(icon.pixel(11, 64)), 0); // the tile starts at 12.8
    EXPECT_EQ(qAlpha(icon.pixel(20, 64)), 255) << "the tile is opaque";
    // The glyph stands in the middle in white on blue: some pixels near the centre are light.
    int light = 0;
    // This 40 by 40 square lies well inside the tile, away from the rim. A blue such as #0477cc
    // has a grey value near 92, so a pixel above 200 belongs to the glyph.
    for (int y = 44; y < 84; ++y)
        for (int x = 44; x < 84; ++x)
            light += qGray(icon.pixel(x, y)) > 200;
    EXPECT_GT(light, 40);
}

}
