// The `tessary` executable. The command line is read before any window exists; until the
// interface lands, it names the program and its modes and exits.
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Process/PictureMemory.h"
#include "main/CompressCommand.h"
#include "main/SelfTest.h"
#include "main/SnapshotMode.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

void printUsage(QTextStream& out)
{
    out << AppIdentity::name() << ' ' << AppIdentity::version() << '\n'
        << "Makes image files smaller and converts them between JPEG, PNG, WebP, AVIF, HEIC and JPEG XL.\n"
        << "\n"
        << "Usage: tessary [--version] [--help]\n"
        << "       tessary compress --preset ID [--output-dir DIR] FILE...   (see tessary compress --help)\n"
        << "       tessary --selftest FOLDER   (compresses copies of FOLDER's pictures and checks the results)\n";
}

}

int main(int argc, char** argv)
{
    // Before anything else: this may start the program afresh with its big buffers on huge pages.
    PictureMemory::restartWithHugePages(argv);
    // Headless: decided before any application object exists.
    if (argc > 1 && qstrcmp(argv[1], "compress") == 0)
        return CompressCommand::main(argc, argv);
    if (SnapshotMode::isAsked(argc, argv))
        return SnapshotMode::main(argc, argv);
    // Only a self test's recipe can carry a text or QR watermark, whose fonts need the GUI side of
    // Qt; it then runs on the offscreen platform so that it still needs no display. Without a
    // recipe nothing draws text, and no platform is started.
    const bool drawsText = qEnvironmentVariableIsSet("SELFTEST_RECIPE")
        && std::any_of(argv + 1, argv + argc, [](const char* a) { return qstrcmp(a, "--selftest") == 0; });
    if (drawsText && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application = drawsText ? std::make_unique<QGuiApplication>(argc, argv)
                                                               : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    // "--selftest" without a folder after it starts nothing.
    if (const qsizetype at = args.indexOf(QStringLiteral("--selftest")); at >= 0 && at + 1 < args.size())
        return SelfTest::run(args.at(at + 1), out);
    if (args.contains(QStringLiteral("--version"))) {
        out << AppIdentity::name() << ' ' << AppIdentity::version() << '\n';
        return 0;
    }
    printUsage(out);
    return 0;
}
