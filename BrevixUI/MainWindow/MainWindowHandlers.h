#pragma once
// What the main window does when its layout, its selection or its background changes, apart
// from any widget so that each reaction can be checked alone. `renaming` is the window's flag for
// the list's rename bar. Main thread.

#include "BrevixUI/AppModel/MainWindowLayout.h"

#include <functional>
#include <memory>

class AppModel;
class QWidget;
class UndoManager;

namespace MainWindowHandlers {

// A new layout (never the first one): the model follows it (select mode, selection, crop and
// comparison), and the rename bar closes.
void layoutChanged(AppModel& model, MainWindowLayout layout, bool& renaming);
// Whether anything is ticked changed: an emptied selection closes the rename bar.
void selectionPresenceChanged(bool hasSelection, bool& renaming);
// A click on the bare canvas: the focused field gives up the keyboard, which ends (and so
// commits) an in-place rename. No focused field: nothing happens.
void backgroundClicked(QWidget* window);
// The window came on screen or its undo manager changed: the model takes the window's manager
// unless it holds that very one already; with none the model keeps its own. True when adopted.
bool adoptUndoManager(AppModel& model, const std::shared_ptr<UndoManager>& windowManager);
// The window came on screen: the model's Settings opener becomes the window's (none: unchanged).
void handOpenSettings(AppModel& model, const std::function<void()>& openSettings);
// Leaves a watermark edit the way its Cancel does: the problem shown, the edit and the font
// preview go, and nothing of the edit is kept. The window is back on the batch. False when no
// edit was open.
bool cancelWatermarkEditing(AppModel& model);

}
