#pragma once
// What the main window does when its layout, its selection or its background changes, apart
// from any widget so that each reaction can be checked alone. `renaming` is the window's flag for
// the list's rename bar. Main thread.

#include "BrevixUI/AppModel/MainWindowLayout.h"

class AppModel;
class QWidget;

namespace MainWindowHandlers {

// A new layout (never the first one): the model follows it (select mode, selection, crop and
// comparison), and the rename bar closes.
void layoutChanged(AppModel& model, MainWindowLayout layout, bool& renaming);
// Whether anything is ticked changed: an emptied selection closes the rename bar.
void selectionPresenceChanged(bool hasSelection, bool& renaming);
// A click on the bare canvas: the focused field gives up the keyboard, which ends (and so
// commits) an in-place rename. No focused field: nothing happens.
void backgroundClicked(QWidget* window);

}
