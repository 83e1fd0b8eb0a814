// The desktop settings Tessary depends on but cannot change: keyboard navigation.
//
// On Linux, Qt moves Tab through every control of a window, so keyboard navigation is on as soon
// as the application object exists; there is no desktop switch to read. The keyboard settings are
// the desktop's own program (GNOME's, KDE's or Xfce's), found on PATH; without one there is
// nothing to open, and the row's button is disabled rather than silently dead. Main thread.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace SystemState {

// True once the application object exists.
bool keyboardNavigationIsOn();

struct SettingsCommand
{
    QString program; // as found on PATH
    QStringList arguments;

    bool operator==(const SettingsCommand&) const = default;
};

// The keyboard settings of the desktop named in `currentDesktop` (XDG_CURRENT_DESKTOP, a list
// split by ':') when its program is there, else the first of GNOME's, KDE's and Xfce's that is;
// none when none is. `find` gives a program's full path, or an empty text when it is not found.
std::optional<SettingsCommand> keyboardSettingsCommand(const QString& currentDesktop,
                                                       const std::function<QString(const QString&)>& find);
// The same for this session.
std::optional<SettingsCommand> keyboardSettingsCommand();

// Starts the keyboard settings, detached; false when there are none or they did not start.
bool openKeyboardSettings();
// The row's action: openKeyboardSettings, or none when this session has no keyboard settings.
std::function<void()> openKeyboardSettingsAction();

// The desktop's notification settings (GNOME's or KDE's), found as the keyboard settings are.
std::optional<SettingsCommand> notificationSettingsCommand(const QString& currentDesktop,
                                                           const std::function<QString(const QString&)>& find);
// Starts them, detached, or none when this session has none.
std::function<void()> openNotificationSettingsAction();

}
