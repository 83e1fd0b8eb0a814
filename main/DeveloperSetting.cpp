#include "main/DeveloperSetting.h"

#include "Platform/Files/NativeNames.h"

#include <QDir>

namespace DeveloperSetting {

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

ThrowAwayConfiguration::ThrowAwayConfiguration()
    : m_folder(QDir::tempPath() + QStringLiteral("/tessary-developer-XXXXXX"))
{
    // Without a folder of its own the mode must still not reach the user's: a path that cannot
    // be created keeps every store from opening.
    const QByteArray folder = m_folder.isValid() ? NativeNames::encode(m_folder.path()) : QByteArray("/nonexistent/tessary");
    qputenv("XDG_CONFIG_HOME", folder);
}

}
