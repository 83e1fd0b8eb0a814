#include "main/SnapshotMode.h"

#include "main/DeveloperSetting.h"

#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QApplication>
#include <QTextStream>

namespace SnapshotMode {

int run(int argc, char** argv, const QString& folder)
{
    // Proofs are drawn offscreen: no display is needed and no window ever appears.
    DeveloperSetting::preferOffscreen();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(AppIdentity::name());
    QCoreApplication::setApplicationVersion(AppIdentity::version());
    if (folder.isEmpty()) {
        QTextStream(stderr) << "--snapshot needs a folder to write the proofs into\n";
        return 1;
    }
    return Snapshotter::run(folder);
}

}
