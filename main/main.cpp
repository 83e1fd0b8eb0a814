// The `tessary` executable. The command line is read before any window exists; until the
// interface lands, it names the program and its modes and exits.
#include "Platform/Bundle/AppIdentity.h"
#include "main/CompressCommand.h"
#include "main/SelfTest.h"

#include <QCoreApplication>
#include <QTextStream>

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
    // Headless: decided before any application object exists.
    if (argc > 1 && qstrcmp(argv[1], "compress") == 0)
        return CompressCommand::main(argc, argv);
    QCoreApplication app(argc, argv);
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
