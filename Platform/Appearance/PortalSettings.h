// The settings portal's values that make up the desktop look, as read from the portal
// (org.freedesktop.portal.Settings), and how they combine:
// - scheme: org.freedesktop.appearance color-scheme, 1 dark, 2 light, 0 (no preference) light;
// - accent: its accent-color (three doubles 0...1) where offered, else the platform theme's
//   highlight, else none (the application then takes blue);
// - reduce motion: GNOME's enable-animations false, or KDE's AnimationDurationFactor 0;
// - reduce transparency: the portal's contrast 1 where offered, else GNOME's high-contrast.
// Values of another type or out of range count as not offered: a portal that sends nonsense
// gives the fallbacks, never a crash.
#pragma once

#include "Platform/Appearance/DesktopAppearance.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct PortalSettings
{
    std::optional<uint> colorScheme;
    std::optional<QColor> accentColor;
    std::optional<uint> contrast;
    std::optional<bool> gnomeAnimations;
    std::optional<bool> gnomeHighContrast;
    std::optional<double> kdeAnimationFactor;

    // The namespaces to ask the portal for.
    static QStringList namespaces();

    // Takes one setting as the portal sends it; unknown settings and wrong types are ignored.
    void take(const QString& nameSpace, const QString& key, const QVariant& value);

    DesktopLook look(std::optional<QColor> themeHighlight) const;
};
