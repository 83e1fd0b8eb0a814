/*
 * Pins the app's palette, fixed inks, fonts, save gradient and accent choice to expected values.
 * The palette is compared with the Forma one it extends and then read through a theme; the accent
 * tests go from a raw desktop colour to the nearest accent, then from stored preferences through
 * the same theme call. In-memory stores keep the user's own preferences out of the results.
 */
#include "BrevixUI/Look/BrevixTokens.h"

#include "DesignKit/Theme/Color.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parsed colour directly, so the text must be one that Color::hex can read.
QColor hex(const char* text)
{
    return *Color::hex(QString::fromLatin1(text));
}

}

TEST(BrevixTokens, PaletteIsFormaWithSixMore)
{
    const auto& brevix = BrevixTokens::palette();
    EXPECT_EQ(brevix.name, "brevix");
    EXPECT_EQ(brevix.dark.size(), 40);
    EXPECT_EQ(brevix.light.size(), 40);
    // Forma's dark values must be carried over unchanged; the additions may not override one.
    for (const QString& token : Tokens::formaPalette().dark.keys())
        EXPECT_EQ(brevix.dark[token], Tokens::formaPalette().dark[token]);

    const Theme app = BrevixTokens::theme(Tokens::blueAccent(), MemoryDefaultsStore(), std::nullopt);
    EXPECT_EQ(app.color("photoMat", true), hex("#0E0E10"));
    EXPECT_EQ(app.color("onMedia", false), QColor(0, 0, 0, 0x8C));
    // The default theme lacks this token, and a missing token gives the fault colour instead of
    // failing.
    EXPECT_EQ(Theme::defaultTheme().color("photoMat", true), Color::faultPink());
    EXPECT_EQ(BrevixTokens::color(BrevixTokens::liftKey, false), hex("#F5F5F6"));
}

TEST(BrevixTokens, FixedInks)
{
    EXPECT_EQ(BrevixTokens::onMediaDanger(), hex("#FF453A"));
    // name() reduces each channel to eight bits, so both sides compare as #34C759 whatever the
    // float rounding.
    EXPECT_EQ(BrevixTokens::onMediaGo().name(), QColor::fromRgbF(0.204f, 0.78f, 0.349f).name());
    // 0.851 is 217/255 and 0.549 is 140/255; the tolerance is under one eight-bit step (about
    // 0.0039), so a neighbouring alpha fails.
    EXPECT_NEAR(BrevixTokens::OnMediaInk::body().alphaF(), 0.851, 0.003);
    EXPECT_NEAR(BrevixTokens::OnMediaInk::dim().alphaF(), 0.549, 0.003);
    EXPECT_EQ(BrevixTokens::Hero::font().pixelSize(), 72);
    EXPECT_EQ(BrevixTokens::Hero::smallFont().pixelSize(), 28);
    EXPECT_EQ(BrevixTokens::TypeLocal::footnoteStrong().loadedFont().weight(), QFont::Medium);
}

TEST(BrevixTokens, SaveGradientStops)
{
    using BrevixTokens::ButtonState;
    EXPECT_EQ(BrevixTokens::saveGradientStops(Tokens::blueAccent(), ButtonState::hover),
              (QList<QColor>{hex("#006EBE"), hex("#03787A")}));
    EXPECT_EQ(BrevixTokens::saveGradientStops(Tokens::violetAccent(), ButtonState::pressed),
              (QList<QColor>{hex("#743AE3"), hex("#4755D5")}));

    // Only the name changes, so the brand colour stays cyan's: a name without its own gradient
    // gets the brand at both stops, a flat fill.
    Tokens::Accent stranger = Tokens::cyanAccent();
    stranger.name = "teal";
    EXPECT_EQ(BrevixTokens::saveGradientStops(stranger, ButtonState::rest),
              (QList<QColor>{hex("#22C7D7"), hex("#22C7D7")}));
    // A brand that cannot be parsed shows as the fault colour at both stops.
    stranger.brand = "#nothing";
    EXPECT_EQ(BrevixTokens::saveGradientStops(stranger, ButtonState::rest),
              (QList<QColor>{Color::faultPink(), Color::faultPink()}));
    // The gradient line runs past both ends of the 0 to 1 span, so a fill over that span begins
    // and ends between the two stops.
    EXPECT_LT(BrevixTokens::saveGradientStart.y(), 0);
    EXPECT_GT(BrevixTokens::saveGradientEnd.y(), 1);
}

TEST(BrevixTokens, NearestAccentByPlainDistance)
{
    // Distance ignores hue, so mid grey still gets an accent, green, and pure yellow lands on
    // orange. An invalid colour gives blue.
    const struct
    {
        QColor colour;
        const char* accent;
    } cases[] = {
        {QColor::fromRgbF(0, 0, 1), "blue"},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), "green"},
        {QColor::fromRgbF(1, 0, 0), "orange"},
        {QColor::fromRgbF(1, 1, 0), "orange"},
        {QColor(0x85, 0x50, 0xF8), "violet"},
        {QColor(0xD9, 0x0A, 0x8F).toHsv(), "pink"}, // converted to sRGB first
        {QColor(), "blue"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrevixTokens::accentFrom(c.colour).name, c.accent) << c.colour.name().toStdString();
}

TEST(BrevixTokens, AccentFromThePreferences)
{
    MemoryDefaultsStore store;
    const QColor desktopRed = QColor::fromRgbF(1, 0, 0);
    // Reads the store afresh on each call, so every write below shows in the next check.
    auto accentOf = [&] { return BrevixTokens::theme(std::nullopt, store, desktopRed).accent.name; };

    EXPECT_EQ(accentOf(), "orange"); // "useSystemAccent" absent: the desktop decides
    store.setString("useSystemAccent", "false");
    EXPECT_EQ(accentOf(), "orange"); // a text is not a Boolean
    store.setBool("useSystemAccent", false);
    store.setString("accent", "violet");
    EXPECT_EQ(accentOf(), "violet");
    // The switch is still off, so an unknown or empty name falls back to blue, not to the
    // desktop's orange.
    store.setString("accent", "Violet");
    EXPECT_EQ(accentOf(), "blue");
    store.setString("accent", "");
    EXPECT_EQ(accentOf(), "blue");

    // The desktop offers no accent: blue.
    EXPECT_EQ(BrevixTokens::chosenAccent(true, "violet", std::nullopt).name, "blue");
    // An accent passed in beats both the store (blue here) and the desktop (orange).
    EXPECT_EQ(BrevixTokens::theme(Tokens::pinkAccent(), store, desktopRed).accent.name, "pink");
}

TEST(BrevixTokens, DimInkBySurface)
{
    const Theme app = BrevixTokens::theme(Tokens::blueAccent(), MemoryDefaultsStore(), std::nullopt);
    EXPECT_EQ(BrevixTokens::dimInk(app, "panel", true), app.color("text3", true));
    EXPECT_EQ(BrevixTokens::dimInk(app, "canvas", false), app.color("text3", false));
    EXPECT_EQ(BrevixTokens::dimInk(app, "card", false), app.color("text2", false));
    // Surface names match by case, so "Panel" is treated like any surface other than panel and
    // canvas and takes text2.
    EXPECT_EQ(BrevixTokens::dimInk(app, "Panel", true), app.color("text2", true));
}
