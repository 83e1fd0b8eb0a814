#include "main/SnapshotMode.h"

#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QApplication>
#include <QTextStream>

#include <algorithm>

namespace SnapshotMode {

bool isAsked(int argc, char** argv)
{
    return std::any_of(argv + 1, argv + argc, [](const char* a) { return qstrcmp(a, "--snapshot") == 0; });
}

int main(int argc, char** argv)
{
    // Proofs are drawn offscreen: no display is needed and no window ever appears.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    const QStringList args = app.arguments().mid(1);
    const qsizetype at = args.indexOf(QStringLiteral("--snapshot"));
    if (at + 1 >= args.size() || args.at(at + 1).isEmpty()) {
        QTextStream(stderr) << "--snapshot needs a folder to write the proofs into\n";
        return 1;
    }
    return Snapshotter::run(args.at(at + 1));
}

}
