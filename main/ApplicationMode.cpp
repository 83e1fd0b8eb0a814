#include "main/ApplicationMode.h"

#include "main/EntryMode.h"
#include "main/OpenCommand.h"

#include "BrevixUI/App/AppInstanceBus.h"
#include "BrevixUI/App/DesktopAssembly.h"
#include "BrevixUI/App/ImageBrevixApp.h"
#include "BrevixCore/FinderService/FinderService.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Process/WorkerPriority.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTextStream>

namespace {

std::optional<QString> ignoredWordsLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(NativeNames::decode(argv[i]));
    return EntryMode::ignoredWordsLine(EntryMode::ignoredWords(arguments));
}

// The files named after the first "--open", byte-exact; none when there is no "--open".
QStringList openedFiles(int argc, char** argv)
{
    QStringList files;
    bool after = false;
    for (int i = 1; i < argc; ++i) {
        if (after)
            files.append(NativeNames::decode(argv[i]));
        else
            after = qstrcmp(argv[i], "--open") == 0;
    }
    files.removeAll(QString());
    return files;
}

// What a second start does when Tessary already runs in this session: none when it should start
// after all (no instance answered).
std::optional<int> handToRunningInstance(const QStringList& files)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!AppInstanceBus::anotherInstanceRuns(bus))
        return std::nullopt;
    if (!files.isEmpty()) {
        QTextStream err(stderr);
        return OpenCommand::handOver(files, err);
    }
    if (AppInstanceBus::raiseRunningInstance(bus))
        return 0;
    return std::nullopt;
}

}

int runApplication(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The toolkit has taken its own words out of argv; what else is not ours is named, not refused
    // (launchers and session managers pass words of their own).
    if (const auto line = ignoredWordsLine(argc, argv))
        QTextStream(stderr) << *line << Qt::endl;
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    QGuiApplication::setApplicationDisplayName(AppIdentity::name());
    // The desktop entry the window manager and the launcher match our windows with.
    QGuiApplication::setDesktopFileName(AppIdentity::identifier());
    if (const std::optional<int> status = handToRunningInstance(openedFiles(argc, argv)))
        return *status;
    // Before any worker exists (see there).
    WorkerPriority::startToolkitPoolHere();

    DesktopAssembly assembly;
    ImageBrevixApp app(assembly);
    app.newMainWindow();
    // Files named with "--open" when no Tessary ran: they wait for the launch task's handler like
    // files from the file manager, preset files among them going to the preset import.
    if (const QStringList files = openedFiles(argc, argv); !files.isEmpty())
        FinderService::open(FinderService::checkedPaths(FinderServiceBus::resolvedArguments(files)));
    return application.exec();
}
