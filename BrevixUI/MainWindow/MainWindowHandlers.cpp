#include "BrevixUI/MainWindow/MainWindowHandlers.h"

#include "BrevixUI/AppModel/AppModel.h"

#include <QWidget>

void MainWindowHandlers::layoutChanged(AppModel& model, MainWindowLayout layout, bool& renaming)
{
    model.setLayout(layout);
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
    if (QWidget* focused = window->focusWidget())
        focused->clearFocus();
}
