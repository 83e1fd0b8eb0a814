#include "main/SnapshotMode.h"

#include "main/DeveloperSetting.h"

#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QApplication>
#include <QTextStream>

namespace SnapshotMode {

int run(int argc, char** argv, const QString& folder)
{
    // Proofs are drawn offscreen: no display is needed and no window ever appears. The user's
    // preferences are only read (the run draws on a copy of them); anything a scene would keep
    // as state goes to a folder that is thrown away.
    DeveloperSetting::preferOffscreen();
    const DeveloperSetting::ThrowAwayFolders folders{DeveloperSetting::Folder::state};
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
