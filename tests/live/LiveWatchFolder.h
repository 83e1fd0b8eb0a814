// The watched folder of the live tests: "Photos/Inbox" compressed into "Photos/Small" on the
// test's desktop, each picture taken at once (no wait for it to settle), both folders made.
#pragma once

#include "LiveDesktop.h"

#include "BrevixCore/WatchFolders/WatchFolder.h"

#include <QDir>
#include <QUuid>

#include <optional>

namespace LiveWatchFolder {

// None when the folders could not be made.
inline std::optional<WatchFolder> inbox(const LiveDesktop& desktop)
{
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = desktop.path(QStringLiteral("Photos/Inbox"));
    folder.destination = desktop.path(QStringLiteral("Photos/Small"));
    folder.waitUntilStable = false;
    if (!QDir().mkpath(folder.folder) || !QDir().mkpath(folder.destination))
        return std::nullopt;
    return folder;
}

}
