// The `tessary` executable. The command line and the environment are read before any window,
// model or application object exists; they decide what this process is (EntryMode.h), and that
// mode then runs alone and answers the exit status.
#include "main/ApplicationMode.h"
#include "main/BundleReport.h"
#include "main/CompressCommand.h"
#include "main/DeveloperSetting.h"
#include "main/EntryMode.h"
#include "main/GraphicalSession.h"
#include "main/LinkedSDK.h"
#include "main/MenuProof.h"
#include "main/SelfTest.h"
#include "main/SnapshotMode.h"
#include "main/SpecDiffMode.h"
#include "main/TestHost.h"
#include "main/Usage.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Process/LibraryMessages.h"
#include "Platform/Process/PictureMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace {

// The refusal goes out as one write, so that it is never interleaved with another process's lines.
int refuse(const QString& message)
{
    const QByteArray line = QStringLiteral("✗ ").toUtf8() + message.toUtf8() + '\n';
    while (::write(STDERR_FILENO, line.constData(), size_t(line.size())) < 0 && errno == EINTR) {
    }
    return 3;
}

int runSelfTest(int argc, char** argv, const QString& folder)
{
    // Only a self test's recipe can carry a text or QR watermark, whose fonts need the GUI side of
    // Qt; it then runs on the offscreen platform so that it still needs no display. Without a
    // recipe nothing draws text, and no platform is started.
    const bool drawsText = qEnvironmentVariableIsSet("SELFTEST_RECIPE");
    if (drawsText)
        DeveloperSetting::preferOffscreen();
    const std::unique_ptr<QCoreApplication> application = drawsText ? std::make_unique<QGuiApplication>(argc, argv)
                                                                     : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    QTextStream out(stdout);
    return SelfTest::run(folder, out);
}

}

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(NativeNames::decode(argv[i]));
    const EntryMode mode = EntryMode::decide(arguments, QProcessEnvironment::systemEnvironment());
    // Before anything else runs: a process that runs the engine starts afresh with its big buffers
    // on huge pages. For the command line the second start (the libraries loaded again) cost more
    // than the huge pages gave back.
    if (mode.restartsForHugePages())
        PictureMemory::restartWithHugePages(argv);
    else
        PictureMemory::settleAfterRestart();
    // Qt's notes for developers (the runtime folder, fonts, the bus) stay off the user's terminal.
    LibraryMessages::installForQt();
    if (mode.checksToolkit) {
        if (const auto message = LinkedSDK::refusal(LinkedSDK::ofThisProcess()))
            return refuse(*message);
    }
    using Kind = EntryMode::Kind;
    switch (mode.kind) {
    case Kind::compress:
        return CompressCommand::main(argc, argv);
    case Kind::snapshot:
        return SnapshotMode::run(argc, argv, mode.folder);
    case Kind::menuDump:
        return MenuProof::dump(argc, argv);
    case Kind::selfTest:
        return runSelfTest(argc, argv, mode.folder);
    case Kind::specDiff: {
        const QString here = QDir::currentPath();
        return SpecDiffMode::run(argc, argv, here + QStringLiteral("/design/brevix-mockup.html"),
                                 here + QStringLiteral("/design/spec-exceptions.json"), mode.facts);
    }
    case Kind::bundleReport:
        return BundleReport::main(argc, argv);
    case Kind::usage: {
        QTextStream out(stdout);
        Usage::print(out);
        return 0;
    }
    case Kind::version:
        QTextStream(stdout) << AppIdentity::name() << ' ' << AppIdentity::version() << '\n';
        return 0;
    case Kind::testHost:
        return TestHost::run(argc, argv);
    case Kind::application:
        break;
    }
    if (!GraphicalSession::available(QProcessEnvironment::systemEnvironment())) {
        QTextStream(stderr) << GraphicalSession::missing << '\n';
        return 1;
    }
    return runApplication(argc, argv);
}
