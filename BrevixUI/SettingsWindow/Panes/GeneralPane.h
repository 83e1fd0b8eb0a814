// The Settings window's General pane: Appearance (theme, system accent, text size, tooltips,
// accent), Keyboard, Trackpad (only where something plays a click under the fingers), On drop
// (the preset the batch starts with next launch, the drop animation), Performance (pictures
// compressed at once) and Updates (only with an updater). Every control reads its key as the
// key's consumer does and writes it at once; the effects (the look, the text size, the tips, the
// engine's pool) come from those consumers. Main thread.
#pragma once

class PrefsPane;
class SettingsWindow;

namespace GeneralPane {

// Adds the groups to `pane` over `window`'s store, presets, keyboard state and updater.
void fill(SettingsWindow& window, PrefsPane& pane);

}

