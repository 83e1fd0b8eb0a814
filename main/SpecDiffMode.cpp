#include "main/SpecDiffMode.h"

#include "main/DeveloperSetting.h"

#include "BrevixUI/SpecDiffRunner/SpecDiffRunner.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QApplication>

namespace SpecDiffMode {

int run(int argc, char** argv, const QString& mockup, const QString& exceptions, const std::optional<QString>& facts)
{
    // The window is staged offscreen: no display is needed and none appears. Whatever the views
    // would store goes to a folder that is thrown away, never to the user's preferences.
    DeveloperSetting::preferOffscreen();
    const DeveloperSetting::ThrowAwayConfiguration configuration;
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    return SpecDiffRunner::run(mockup, exceptions, facts);
}

}
