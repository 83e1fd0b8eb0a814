#pragma once
// A button with a given title that brings up the main window and activates the application; the
// watch panel shows one.

#include <QPushButton>

#include <functional>

class OpenMainWindowButton : public QPushButton
{
    Q_OBJECT

public:
    // `bringUpAndActivate`: the application's openMainWindowAndActivate.
    OpenMainWindowButton(const QString& title, std::function<void()> bringUpAndActivate, QWidget* parent = nullptr);
};
