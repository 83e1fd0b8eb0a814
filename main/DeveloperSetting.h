// Where developer modes run: without a display, and on preferences that are thrown away, so that a
// proof or a dump never changes what the user has set.
#pragma once

#include <QTemporaryDir>

namespace DeveloperSetting {

// Qt's offscreen platform, unless the developer names another in QT_QPA_PLATFORM. Call before the
// application object exists.
void preferOffscreen();

// While it lives, the process's configuration folder (XDG_CONFIG_HOME) is a fresh private folder,
// removed at the end: whatever the mode builds reads default preferences and writes nothing of
// the user's. Make it before the application object.
class ThrowAwayConfiguration
{
public:
    ThrowAwayConfiguration();
    ThrowAwayConfiguration(const ThrowAwayConfiguration&) = delete;
    ThrowAwayConfiguration& operator=(const ThrowAwayConfiguration&) = delete;

private:
    QTemporaryDir m_folder;
};

}
