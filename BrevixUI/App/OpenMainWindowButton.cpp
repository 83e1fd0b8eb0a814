/*
 * Runs the callback it was given on each click, on the main thread; the connection keeps the
 * callback.
 */
#include "BrevixUI/App/OpenMainWindowButton.h"

#include "BrevixUI/AppModel/MainThread.h"

OpenMainWindowButton::OpenMainWindowButton(const QString& title, std::function<void()> bringUpAndActivate,
                                           QWidget* parent)
    : QPushButton(title, parent)
{
    connect(this, &QPushButton::clicked, this, [action = std::move(bringUpAndActivate)] {
        MainThread::require("OpenMainWindowButton");
        // Calling an empty std::function would throw.
        if (action)
            action();
    });
}
