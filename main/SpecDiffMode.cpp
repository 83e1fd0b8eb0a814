#include "main/SpecDiffMode.h"

#include "main/DeveloperSetting.h"

#include "BrevixUI/SpecDiffRunner/SpecDiffRunner.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QApplication>

namespace SpecDiffMode {

int run(int argc, char** argv, const QString& mockup, const QString& exceptions, const std::optional<QString>& facts)
{
    // The window is staged offscreen: no display is needed and none appears. Whatever the views
    // would store, and the crash catcher of what they build, go to folders that are thrown away,
    // never to the user's preferences or crash reports.
    DeveloperSetting::preferOffscreen();
    const DeveloperSetting::ThrowAwayFolders folders{DeveloperSetting::Folder::configuration,
                                                     DeveloperSetting::Folder::state};
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    return SpecDiffRunner::run(mockup, exceptions, facts);
}

}
