#include "main/ApplicationMode.h"

#include "main/EntryMode.h"
#include "main/OpenCommand.h"

#include "BrevixUI/App/AppInstanceBus.h"
#include "BrevixUI/App/AppInstanceSocket.h"
#include "BrevixUI/App/DesktopAssembly.h"
#include "BrevixUI/App/ImageBrevixApp.h"
#include "BrevixUI/App/WindowWarmUp.h"
#include "BrevixCore/FinderService/FinderService.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Files/TemporaryRecord.h"
#include "Platform/Process/ProcessEnd.h"
#include "Platform/Process/WorkerPriority.h"

#include <QApplication>
#include <QDBusConnection>
#include <QScopeGuard>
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

void logAlone(const QString& why)
{
    QTextStream(stderr) << "tessary: " << why << "; this Tessary runs on its own, without handing files to another.\n";
}

// Without a session bus: the lock and socket of the runtime folder. The status when another
// instance took this start's work; otherwise this start goes on, as the first instance (`first`
// set) or on its own.
std::optional<int> claimWithoutBus(const QStringList& files, std::unique_ptr<AppInstanceSocket>& first)
{
    QString why;
    const std::optional<QString> folder = AppInstanceSocket::folder(&why);
    if (!folder) {
        logAlone(QStringLiteral("there is no session bus and no private runtime folder (%1)").arg(why));
        return std::nullopt;
    }
    // The handlers are set once the application exists; requests wait in the socket until then.
    AppInstanceSocket::Claim claim = AppInstanceSocket::claim(*folder, {});
    if (claim.first) {
        first = std::move(claim.first);
        return std::nullopt;
    }
    if (!claim.anotherRuns) {
        logAlone(claim.alone);
        return std::nullopt;
    }
    QString error;
    const std::optional<int> status = AppInstanceSocket::handOver(*folder, OpenCommand::sendable(files), error);
    if (!status) {
        logAlone(QStringLiteral("another Tessary holds the lock but did not answer (%1)").arg(error));
        return std::nullopt;
    }
    if (*status != 0)
        QTextStream(stderr) << "tessary --open: " << error << '\n';
    return status;
}

// What a second start does when Tessary already runs in this session: none when it should start
// after all (no instance answered).
std::optional<int> handToRunningInstance(const QStringList& files, std::unique_ptr<AppInstanceSocket>& first)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return claimWithoutBus(files, first);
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
    // Bounds the end of the run once it is armed below; declared first, it goes last, after the
    // application and everything in it.
    ProcessEnd end;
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
    std::unique_ptr<AppInstanceSocket> first;
    if (const std::optional<int> status = handToRunningInstance(openedFiles(argc, argv), first))
        return *status;
    // Before any worker exists (see there).
    WorkerPriority::startToolkitPoolHere();
    // The hidden temporary files this run writes are on its record until named, so that a start
    // after a kill can remove them (the launch's sweep does, for the runs before). The record ends
    // after everything that writes files has gone.
    TemporaryRecord::begin(TemporaryRecord::defaultFolder());
    const auto endRecord = qScopeGuard([] { TemporaryRecord::end(); });

    DesktopAssembly assembly;
    ImageBrevixApp app(assembly);
    app.newMainWindow();
    // What the first batch's first frames would load, loaded while the new window waits.
    WindowWarmUp::startForWindow(&application);
    FinderServiceBus opener;
    if (first) {
        // Files of a later start arrive as the bus's OpenFiles brings them.
        first->setHandlers({[&app] { app.openMainWindowAndActivate(); }, [&opener](const QStringList& paths) {
                                return opener.OpenFiles(paths).isEmpty() ? FinderService::nothingAccepted : QString();
                            }});
    }
    // Files named with "--open" when no Tessary ran: they wait for the launch task's handler like
    // files from the file manager, preset files among them going to the preset import.
    if (const QStringList files = openedFiles(argc, argv); !files.isEmpty())
        FinderService::open(FinderService::checkedPaths(FinderServiceBus::resolvedArguments(files)));
    const int status = application.exec();
    // The run has ended (Quit, a signal, the session's end) and the watch folders have handed in
    // their last results. What must outlive the process goes to disk now; the rest then comes down
    // in order, within a bound: pictures still being encoded are not waited for (their copies are
    // discarded by the quit), and their work folders and temporary files go with the process.
    assembly.savePreferences();
    first.reset();
    end.arm(status);
    return status;
}
