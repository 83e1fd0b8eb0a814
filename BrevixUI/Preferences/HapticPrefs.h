#pragma once
// The switch for the short tap some controls play when a value snaps into place
// ("trackpadFeedback", on unless it holds the Boolean false). The Settings window writes it.

#include "Platform/Defaults/DefaultsKeys.h"

class DefaultsStore;

namespace HapticPrefs {

inline constexpr QLatin1String key = DefaultsKeys::trackpadFeedback;

// A value of another kind (a text "false" included) reads as absent: on.
bool isEnabled(const DefaultsStore& store);

}
