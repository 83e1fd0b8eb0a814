#include "main/DeveloperSetting.h"

#include "Platform/Files/NativeNames.h"

#include <QDir>

namespace DeveloperSetting {

void preferOffscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

ThrowAwayFolders::ThrowAwayFolders(std::initializer_list<Folder> folders)
    : m_folder(QDir::tempPath() + QStringLiteral("/tessary-developer-XXXXXX"))
{
    for (const Folder folder : folders) {
        const bool configuration = folder == Folder::configuration;
        const QString name = configuration ? QStringLiteral("config") : QStringLiteral("state");
        // Without a folder of its own the mode must still not reach the user's: a path that cannot
        // be created keeps every store and report from opening.
        const bool made = m_folder.isValid() && QDir(m_folder.path()).mkdir(name);
        const QByteArray path = made ? NativeNames::encode(m_folder.filePath(name)) : QByteArray("/nonexistent/tessary");
        qputenv(configuration ? "XDG_CONFIG_HOME" : "XDG_STATE_HOME", path);
    }
}

}
