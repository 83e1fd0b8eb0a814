// The `tessary` executable. The command line is read before any window exists; until the
// interface lands, it names the program and its modes and exits.
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Files/NativeNames.h"
#include "Platform/Process/LibraryMessages.h"
#include "Platform/Process/PictureMemory.h"
#include "main/ApplicationMode.h"
#include "main/CompressCommand.h"
#include "main/OpenCommand.h"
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
        << "       tessary --open FILE...   (hands the files to the running Tessary)\n"
        << "       tessary compress --preset ID [--output-dir DIR] FILE...   (see tessary compress --help)\n"
        << "       tessary --selftest FOLDER   (compresses copies of FOLDER's pictures and checks the results)\n";
}

// What the command line asks for. Names are kept byte-exact.
struct Request
{
    enum class Kind { usage, version, selfTest, open, mistake } kind = Kind::usage;
    QString folder;      // selfTest
    QStringList files;   // open
    QString mistake;     // mistake: what was wrong
};

Request read(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(NativeNames::decode(argv[i]));
    // "--selftest" without a folder after it starts nothing.
    if (const qsizetype at = args.indexOf(QStringLiteral("--selftest")); at >= 0)
        return at + 1 < args.size() ? Request{Request::Kind::selfTest, args.at(at + 1), {}, {}} : Request{};
    Request request;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& argument = args.at(i);
        if (argument == QLatin1String("--open"))
            return Request{Request::Kind::open, {}, args.mid(i + 1), {}};
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return Request{};
        if (argument == QLatin1String("--version"))
            request.kind = Request::Kind::version;
        else if (argument.startsWith(QLatin1Char('-')))
            return Request{Request::Kind::mistake, {}, {}, QStringLiteral("unknown option ") + NativeNames::printable(argument)};
        else
            return Request{Request::Kind::mistake, {}, {},
                           QStringLiteral("unexpected argument ") + NativeNames::printable(argument)
                               + QStringLiteral(" (to hand files to Tessary: tessary --open FILE...)")};
    }
    return request;
}

}

int main(int argc, char** argv)
{
    // Before anything else: this may start the program afresh with its big buffers on huge pages.
    PictureMemory::restartWithHugePages(argv);
    // Qt's notes for developers (the runtime folder, fonts, the bus) stay off the user's terminal.
    LibraryMessages::installForQt();
    // Headless: decided before any application object exists.
    if (argc > 1 && qstrcmp(argv[1], "compress") == 0)
        return CompressCommand::main(argc, argv);
    if (SnapshotMode::isAsked(argc, argv))
        return SnapshotMode::main(argc, argv);
    // A bare start is the application itself.
    if (argc == 1)
        return runApplication(argc, argv);
    // Only a self test's recipe can carry a text or QR watermark, whose fonts need the GUI side of
    // Qt; it then runs on the offscreen platform so that it still needs no display. Without a
    // recipe nothing draws text, and no platform is started.
    const bool drawsText = qEnvironmentVariableIsSet("SELFTEST_RECIPE")
        && std::any_of(argv + 1, argv + argc, [](const char* a) { return qstrcmp(a, "--selftest") == 0; });
    if (drawsText && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application = drawsText ? std::make_unique<QGuiApplication>(argc, argv)
                                                               : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    QTextStream out(stdout);
    QTextStream err(stderr);
    const Request request = read(argc, argv);
    switch (request.kind) {
    case Request::Kind::selfTest:
        return SelfTest::run(request.folder, out);
    case Request::Kind::open:
        return OpenCommand::run(request.files, err);
    case Request::Kind::version:
        out << AppIdentity::name() << ' ' << AppIdentity::version() << '\n';
        return 0;
    case Request::Kind::mistake:
        err << "tessary: " << request.mistake << '\n';
        printUsage(err);
        return 2;
    case Request::Kind::usage:
        break;
    }
    printUsage(out);
    return 0;
}
