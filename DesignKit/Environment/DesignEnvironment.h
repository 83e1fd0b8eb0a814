// The design environment: values set on a widget apply to it and to its descendants until a
// descendant sets another, like a palette but for the design tokens. Setting on nullptr sets
// the application-wide value that applies where no widget on the way up sets one.
//
// Setting a value that leaves the widget's resolved value as it was is no change: no repaint,
// no EnvironmentWatcher signal. A real change repaints every widget whose value changed and
// lets their watchers report it. Widgets only, on the main thread.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"

class QWidget;

namespace DesignEnvironment {

// The resolved values for a widget (nullptr: the application-wide ones).
EnvironmentValues values(const QWidget* widget);

// What the widget itself sets.
EnvironmentOverrides overrides(const QWidget* widget);

// std::nullopt removes the widget's own value, so it inherits again.
void setDesignKitTheme(QWidget* widget, std::optional<Theme> theme);
void setColorScheme(QWidget* widget, std::optional<ColorScheme> scheme);
void setDesignKitDensity(QWidget* widget, std::optional<DKDensity> density);
void setReduceMotion(QWidget* widget, std::optional<bool> reduce);
void setReduceTransparency(QWidget* widget, std::optional<bool> reduce);

}
