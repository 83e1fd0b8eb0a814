/*
 * Applies window events to the app model and to the window's rename flag, which is passed in by
 * reference, so nothing here keeps state between calls. The functions that return a bool report
 * whether they changed anything, and the window's Escape key passes that answer on as its own.
 */
#include "BrevixUI/MainWindow/MainWindowHandlers.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelWatermarkEditing.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelUndo.h"

#include <QWidget>

void MainWindowHandlers::layoutChanged(AppModel& model, MainWindowLayout layout, bool& renaming)
{
    model.selecting().setLayout(layout);
    renaming = false;
}

void MainWindowHandlers::selectionPresenceChanged(bool hasSelection, bool& renaming)
{
    if (!hasSelection)
        renaming = false;
}

void MainWindowHandlers::backgroundClicked(QWidget* window)
{
    if (!window)
        return;
    // focusWidget() names the child that last took focus in this window, even while the window is
    // inactive.
    if (QWidget* focused = window->focusWidget())
        focused->clearFocus();
}

bool MainWindowHandlers::adoptUndoManager(AppModel& model, const std::shared_ptr<UndoManager>& windowManager)
{
    // Compares addresses, not contents, so the manager the model already holds is not set again.
    if (!windowManager || windowManager == model.undoing().undoManager())
        return false;
    model.undoing().setUndoManager(windowManager);
    return true;
}

void MainWindowHandlers::handOpenSettings(AppModel& model, const std::function<void()>& openSettings)
{
    if (openSettings)
        model.setOpenSettings(openSettings);
}

bool MainWindowHandlers::cancelWatermarkEditing(AppModel& model)
{
    if (!model.editingWatermark())
        return false;
    model.watermarkEditing().setWatermarkProblem(std::nullopt);
    model.setEditingWatermark(std::nullopt);
    model.watermarkEditing().setEditorFontPreview(std::nullopt);
    return true;
}
