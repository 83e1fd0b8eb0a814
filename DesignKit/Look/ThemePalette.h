// The Fusion palette of a theme in a scheme, so that stock widgets (menus, dialogs, scroll
// bars, line edits) follow the design tokens: "canvas" windows, "text1" text, "well" fields and
// the accent's ink as the selection. A pure function; the application's look applies it.
#pragma once

#include "DesignKit/Theme/ColorScheme.h"
#include "DesignKit/Theme/Theme.h"

#include <QPalette>

namespace ThemePalette {
QPalette make(const Theme& theme, ColorScheme scheme);
}
