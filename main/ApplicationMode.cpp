#include "main/ApplicationMode.h"

#include "main/OpenCommand.h"
#include "main/Usage.h"

#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Files/NativeNames.h"

#include <QCoreApplication>
#include <QTextStream>

// Until the windows land, a bare start names the program and its modes, and "--open" hands the
// files to a running instance.
int runApplication(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(NativeNames::decode(argv[i]));
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--open")); at >= 0) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(AppIdentity::name());
        QCoreApplication::setApplicationVersion(AppIdentity::version());
        QTextStream err(stderr);
        return OpenCommand::run(arguments.mid(at + 1), err);
    }
    QTextStream out(stdout);
    Usage::print(out);
    return 0;
}
