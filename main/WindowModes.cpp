#include "main/WindowModes.h"

#include "main/ApplicationMode.h"
#include "main/BundleReport.h"
#include "main/DeveloperSetting.h"
#include "main/GraphicalSession.h"
#include "main/MenuProof.h"
#include "main/SelfTest.h"
#include "main/SnapshotMode.h"
#include "main/SpecDiffMode.h"
#include "main/TestHost.h"

#include "Platform/Bundle/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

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

int WindowModes::run(const EntryMode& mode, int argc, char** argv)
{
    using Kind = EntryMode::Kind;
    switch (mode.kind) {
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
    case Kind::testHost:
        return TestHost::run(argc, argv);
    case Kind::refused:
    case Kind::compress:
    case Kind::usage:
    case Kind::version:
    case Kind::application:
        break;
    }
    if (!GraphicalSession::available(QProcessEnvironment::systemEnvironment())) {
        QTextStream(stderr) << GraphicalSession::missing << '\n';
        return 1;
    }
    return runApplication(argc, argv);
}
