/*
 * Checks how the stored "appearance" and "useSystemAccent" values and the desktop's look combine
 * into one scheme, accent and pair of accessibility flags. The fixture gives each test its own
 * in-memory store and desktop; an AppLook built over the two publishes its result
 * application-wide, and the tests read it back from the palette and from DesignEnvironment. A
 * change to the store or the desktop must show there without building a new AppLook.
 */
#include "BrevixUI/Look/AppLook.h"
#include "BrevixUI/Look/AppearancePref.h"
#include "BrevixUI/Look/BrevixTokens.h"

#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Appearance/DesktopAppearance.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProxyStyle>
#include <QPalette>
#include <QStyle>

namespace {

class AppLookTest : public ::testing::Test {
protected:
    // Runs once the test body's local AppLook is destroyed, so no live look can write over these
    // resets.
    void TearDown() override
    {
        // The look is application-wide: leave the next test the defaults.
        DesignEnvironment::setColorScheme(nullptr, std::nullopt);
        DesignEnvironment::setDesignKitTheme(nullptr, std::nullopt);
        DesignEnvironment::setReduceMotion(nullptr, std::nullopt);
        DesignEnvironment::setReduceTransparency(nullptr, std::nullopt);
        QApplication::setPalette(QPalette());
    }

    QColor windowColour() const { return QApplication::palette().color(QPalette::Window); }
    QColor canvas(bool dark) const { return BrevixTokens::color("canvas", dark); }

    MemoryDefaultsStore store;
    MemoryAppearance desktop;
};

TEST(AppearancePref, NamesAreExact)
{
    EXPECT_EQ(AppearancePref::scheme("light"), ColorScheme::light);
    EXPECT_EQ(AppearancePref::scheme("dark"), ColorScheme::dark);
    // Only the exact text counts: another case or a leading space gives no scheme.
    for (const char* other : {"Dark", "system", " dark", ""})
        EXPECT_FALSE(AppearancePref::scheme(other)) << other;
    // The second argument is the desktop's darkness, used when the name gives no scheme: "Dark"
    // with false is light, while "light" wins over true.
    EXPECT_EQ(AppearancePref::effectiveScheme("Dark", false), ColorScheme::light);
    EXPECT_EQ(AppearancePref::effectiveScheme("light", true), ColorScheme::light);
}

TEST(AppearancePref, SystemAccentSwitchIsStrict)
{
    MemoryDefaultsStore store;
    EXPECT_TRUE(AppearancePref::usesSystemAccent(store));
    store.setBool("useSystemAccent", false);
    EXPECT_FALSE(AppearancePref::usesSystemAccent(store));
    // Each text replaces the stored Boolean, and a value of another type reads like an absent one:
    // on.
    for (const char* text : {"false", "0", "no"}) {
        store.setString("useSystemAccent", text);
        EXPECT_TRUE(AppearancePref::usesSystemAccent(store)) << text;
    }
    store.setInteger("useSystemAccent", 0);
    EXPECT_TRUE(AppearancePref::usesSystemAccent(store));
}

TEST_F(AppLookTest, NothingStoredIsDark)
{
    AppLook look(store, desktop);
    EXPECT_EQ(look.scheme(), ColorScheme::dark);
    EXPECT_EQ(windowColour(), canvas(true));
    EXPECT_EQ(DesignEnvironment::values(nullptr).colorScheme, ColorScheme::dark);
    EXPECT_EQ(DesignEnvironment::values(nullptr).designKitTheme.palette.name, "brevix");
    // The style is a proxy, so Fusion shows only as its base style.
    const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->baseStyle()->name().toLower(), "fusion");
    EXPECT_EQ(QApplication::font().family(), "Noto Sans");
}

TEST_F(AppLookTest, OtherNamesFollowTheDesktopLive)
{
    store.setString("appearance", "Dark");
    AppLook look(store, desktop);
    EXPECT_EQ(look.scheme(), ColorScheme::light);
    EXPECT_EQ(windowColour(), canvas(false));

    desktop.setLook({true, std::nullopt, false, false});
    EXPECT_EQ(look.scheme(), ColorScheme::dark);
    EXPECT_EQ(DesignEnvironment::values(nullptr).colorScheme, ColorScheme::dark);

    // The store write alone reapplies the look, and the name beats a desktop that is still dark.
    store.setString("appearance", "light");
    EXPECT_EQ(windowColour(), canvas(false));
    store.setInteger("appearance", 1); // hand-edited: not a name we know
    EXPECT_EQ(look.scheme(), ColorScheme::dark);
}

TEST_F(AppLookTest, AccentAndAccessibilityFollowTheDesktop)
{
    desktop.setLook({false, QColor::fromRgbF(1, 1, 0), true, false});
    AppLook look(store, desktop);
    EXPECT_EQ(look.theme().accent.name, "orange");
    EXPECT_TRUE(DesignEnvironment::values(nullptr).reduceMotion);
    EXPECT_FALSE(DesignEnvironment::values(nullptr).reduceTransparency);
    // With no "appearance" stored the scheme is dark although the desktop is light, hence
    // accentInk(true).
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), look.theme().accentInk(true));

    // The desktop's yellow no longer counts, and with no "accent" stored the choice is blue.
    store.setBool("useSystemAccent", false);
    EXPECT_EQ(look.theme().accent.name, "blue");
    desktop.setLook({false, std::nullopt, false, true});
    EXPECT_FALSE(DesignEnvironment::values(nullptr).reduceMotion);
    EXPECT_TRUE(DesignEnvironment::values(nullptr).reduceTransparency);
}

}
