#pragma once
// The switch for every hover tip ("showsHoverLabels", on unless it holds the Boolean false). The
// Settings window writes it; every tip follows it live.

#include "Platform/Defaults/DefaultsKeys.h"

class DefaultsStore;

namespace HoverLabelPrefs {

inline constexpr QLatin1String key = DefaultsKeys::showsHoverLabels;

// A value of another kind reads as absent: on.
bool isEnabled(const DefaultsStore& store);

}
