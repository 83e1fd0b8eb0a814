#pragma once
// The short tap a control plays when a value snaps into place (the straightening angle reaching
// level, a slider returning home, the sample photo moving on, a pinch). Linux desktops have no
// trackpad haptics, so the performer does nothing by default; the calls still happen and the
// preference still governs them, so a test can count what would be played.

#include <functional>

class DefaultsStore;

namespace Haptics {

enum class Pattern { alignment };

using Performer = std::function<void(Pattern)>;

// Process-wide, main thread; a test may replace it (an empty one restores the default).
const Performer& performer();
void setPerformer(Performer performer);
// False while the do-nothing default is in place: nothing here can be felt.
bool hasPerformer();

// HapticPrefs::isEnabled.
bool isEnabled(const DefaultsStore& store);

// Plays the alignment tap at once when enabled; nothing otherwise.
void snapped(const DefaultsStore& store);

}
