// What a view reads from the design environment, resolved: its theme, colour scheme and density.
// A view's pure plan takes this struct, so plans are tested without widgets.
//
// To add a slot: a field here and in EnvironmentOverrides, a setter in DesignEnvironment.h and
// a line in DesignEnvironment.cpp's resolve().
#pragma once

#include "DesignKit/Metrics/DKMetrics.h"
#include "DesignKit/Theme/ColorScheme.h"
#include "DesignKit/Theme/Theme.h"

#include <optional>

struct EnvironmentValues
{
    Theme designKitTheme = Theme::defaultTheme();
    // Dark where nothing sets a scheme: the application's own default appearance, so a view
    // shown before the appearance preference applies already looks as it will.
    ColorScheme colorScheme = ColorScheme::dark;
    DKDensity designKitDensity = DKDensity::content;
    // The desktop's accessibility wishes, set application-wide by the application's look.
    bool reduceMotion = false;
    bool reduceTransparency = false;

    bool operator==(const EnvironmentValues&) const = default;

    bool isDark() const { return colorScheme == ColorScheme::dark; }
    ThemedColor colors() const { return ThemedColor(designKitTheme, isDark()); }
    DKMetrics metrics() const { return DKMetrics(designKitDensity); }
};

// What one widget (or the application as a whole) sets; an absent slot is inherited.
struct EnvironmentOverrides
{
    std::optional<Theme> designKitTheme;
    std::optional<ColorScheme> colorScheme;
    std::optional<DKDensity> designKitDensity;
    std::optional<bool> reduceMotion;
    std::optional<bool> reduceTransparency;
};
