// The "appearance" preference ("light", "dark", anything else follows the desktop) and the
// accent switch "useSystemAccent". apply() sets the Fusion palette of the theme and the design
// environment's scheme for the whole application.
#pragma once

#include "DesignKit/Theme/ColorScheme.h"
#include "DesignKit/Theme/Theme.h"

#include <QLatin1String>
#include <QString>

#include <optional>

class DefaultsStore;

namespace AppearancePref {

inline constexpr QLatin1String key{"appearance"};
inline constexpr QLatin1String defaultName{"dark"};

// "light" and "dark" exactly (no trimming, no case folding); none for anything else, which
// follows the desktop.
std::optional<ColorScheme> scheme(const QString& name);
// The stored name, "dark" when none is stored.
QString storedName(const DefaultsStore& store);
// The scheme in effect for the name while the desktop is dark or light.
ColorScheme effectiveScheme(const QString& name, bool desktopDark);

// Sets the application's palette (Fusion, from the theme) and the application-wide scheme and
// theme of the design environment. Does nothing without a QApplication. Main thread.
void apply(const QString& name, const Theme& theme, bool desktopDark);

// The stored "useSystemAccent" when it is a Boolean; true otherwise, also when absent. Strict on
// purpose: a text such as "false" is not a Boolean and reads true.
bool usesSystemAccent(const DefaultsStore& store);

}
