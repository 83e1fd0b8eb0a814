#include "Platform/Appearance/PortalSettings.h"

#include <gtest/gtest.h>

#include <QDBusVariant>

namespace {

// The accent colour comes as a D-Bus structure, which only a real bus can hand over: the
// portal's own test reads it.
const QString appearance = "org.freedesktop.appearance";

}

TEST(PortalSettings, SchemeAccentMotionAndTransparency)
{
    const QColor highlight(0x30, 0x8C, 0xC6);
    PortalSettings none;
    EXPECT_EQ(none.look(highlight), (DesktopLook{false, highlight, false, false}));
    EXPECT_EQ(none.look(std::nullopt).accent, std::nullopt);

    const struct
    {
        uint scheme;
        bool dark;
    } schemes[] = {{0, false}, {1, true}, {2, false}, {7, false}};
    for (const auto& s : schemes) {
        PortalSettings settings;
        settings.take(appearance, "color-scheme", QVariant::fromValue(s.scheme));
        EXPECT_EQ(settings.look(std::nullopt).dark, s.dark) << s.scheme;
    }

    PortalSettings settings;
    settings.take("org.gnome.desktop.interface", "enable-animations", false);
    settings.take("org.gnome.desktop.a11y.interface", "high-contrast", true);
    DesktopLook look = settings.look(highlight);
    EXPECT_EQ(look.accent, highlight);
    EXPECT_TRUE(look.reduceMotion);
    EXPECT_TRUE(look.reduceTransparency);

    // The portal's own contrast wins over GNOME's switch where it is offered.
    settings.take(appearance, "contrast", QVariant::fromValue(0u));
    EXPECT_FALSE(settings.look(highlight).reduceTransparency);

    PortalSettings kde;
    kde.take("org.kde.kdeglobals.KDE", "AnimationDurationFactor", QString("0"));
    EXPECT_TRUE(kde.look(highlight).reduceMotion);
    kde.take("org.kde.kdeglobals.KDE", "AnimationDurationFactor", 0.5);
    EXPECT_FALSE(kde.look(highlight).reduceMotion);
}

TEST(PortalSettings, MalformedValuesCountAsNotOffered)
{
    const QColor highlight(0x30, 0x8C, 0xC6);
    PortalSettings settings;
    settings.take(appearance, "color-scheme", QString("dark"));
    settings.take(appearance, "color-scheme", QVariant::fromValue(QDBusVariant(QVariant(-1))));
    settings.take(appearance, "accent-color", QString("#FF0000"));
    settings.take("org.gnome.desktop.interface", "enable-animations", QString("false"));
    settings.take("org.kde.kdeglobals.KDE", "AnimationDurationFactor", QString("nan"));
    EXPECT_EQ(settings.look(highlight), (DesktopLook{false, highlight, false, false}));

    // A value wrapped once more in a variant, as some portal versions send it, still reads.
    settings.take(appearance, "color-scheme", QVariant::fromValue(QDBusVariant(QVariant::fromValue(1u))));
    EXPECT_TRUE(settings.look(highlight).dark);
}
