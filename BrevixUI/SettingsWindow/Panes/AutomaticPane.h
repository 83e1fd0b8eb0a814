// The Automatic pane: the two channels that work without a drop. "The clipboard" (the switch, and
// while it is on the preset, the size floor and the notes), "Watch folders" (the slot the
// watch-folder list fills) and "When a file appears" (the defaults a watch folder added from now
// on starts with). Every control writes its key at once; nothing starts or stops here: the
// watchers follow the keys when the Settings window closes. Main thread.
#pragma once

#include "BrevixUI/SettingsWindow/Panes/SettingsMenu.h"

#include <QList>
#include <QString>

class DefaultsStore;
class PrefsPane;
class SettingsWindow;

namespace AutomaticPane {

inline constexpr const char* guideAnchor = "working-on-its-own";
inline constexpr const char* diskNote =
    "Nothing is written to disk. Only the clipboard changes, and Undo puts the original back.";

// The clipboard presets by menu title, valued by id, in the clipboard's order.
QList<SettingsMenuChoice> presetChoices();
// 1 MB, 500 KB, 2 MB, Any size: the floors valued in bytes, 0 for any size.
QList<SettingsMenuChoice> floorChoices();
// Leave in place, move to "Done": valued by their stored names.
QList<SettingsMenuChoice> afterwardsChoices();

// The values the pickers show, read as the clipboard centre and the watch defaults read them.
QVariant shownPresetID(const DefaultsStore& store);
QVariant shownFloorBytes(const DefaultsStore& store);
// An unknown stored text shows leave in place, as a new folder would get it.
QVariant shownAfterwards(DefaultsStore& store);

// What the clipboard group shows besides its switch.
struct ClipboardGroupPlan
{
    bool showsOptions = false;    // the preset, the floor and the disk note
    bool showsFocusNote = false;  // the session shows the clipboard to the window in front only
};
ClipboardGroupPlan planClipboardGroup(const DefaultsStore& store, bool focusOnlySession);

// Whether this session shows the clipboard to the focused window only.
bool isFocusOnlySession();

// Fills `pane` with the three groups, over `window`'s store and bindings.
void fill(SettingsWindow& window, PrefsPane& pane, bool focusOnlySession = isFocusOnlySession());

}
