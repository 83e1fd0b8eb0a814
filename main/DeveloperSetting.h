// Where developer modes run: without a display, and on folders that are thrown away, so that a
// proof, a dump or a check never changes what the user has set or kept.
#pragma once

#include <QTemporaryDir>

#include <initializer_list>

namespace DeveloperSetting {

// Qt's offscreen platform, unless the developer names another in QT_QPA_PLATFORM. Call before the
// application object exists.
void preferOffscreen();

// The user's folders a developer mode can be kept out of.
enum class Folder {
    configuration, // XDG_CONFIG_HOME: the preferences
    state,         // XDG_STATE_HOME: the crash reports, and the crash catcher's own report
};

// While it lives, each named folder of the process is a fresh private folder, removed at the
// end: whatever the mode builds reads default preferences, finds no crash report of the user's,
// and writes nothing of the user's. Make it before the application object.
class ThrowAwayFolders
{
public:
    explicit ThrowAwayFolders(std::initializer_list<Folder> folders);
    ThrowAwayFolders(const ThrowAwayFolders&) = delete;
    ThrowAwayFolders& operator=(const ThrowAwayFolders&) = delete;

private:
    QTemporaryDir m_folder;
};

}
