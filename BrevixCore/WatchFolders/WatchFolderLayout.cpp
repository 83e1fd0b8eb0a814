/*
 * Works out the paths of the ready-made folder set and creates them on disk, stopping at the first
 * one that cannot be made.
 */
#include "BrevixCore/WatchFolders/WatchFolderLayout.h"

#include "Platform/Files/FilePaths.h"

#include <QDir>
#include <QFileInfo>

QString WatchFolderLayout::Problem::message() const
{
    return QStringLiteral("There is already a file called “") + somethingElseIsThere
        + QStringLiteral("” there, so the folder couldn’t be made.");
}

WatchFolderLayout WatchFolderLayout::in(const QString& parent)
{
    // Cleaning removes the doubled slash when `parent` ends in one: "/pics/" gives "/pics/Watch
    // Folder".
    const QString container = QDir::cleanPath(parent + QLatin1Char('/') + containerName);
    return {container, container + QLatin1Char('/') + watchName, container + QLatin1Char('/') + outputName};
}

WatchFolderLayout::Made WatchFolderLayout::make(const QString& parent, const FileManager& fileManager)
{
    const WatchFolderLayout layout = in(parent);
    for (const QString& path : {layout.container, layout.watch, layout.compressed}) {
        // Looking first lets the result name the item in the way, instead of passing on a general
        // error from `createFolder`.
        if (fileManager.fileExists(path) && !FilePaths::isDirectory(path))
            return Problem{QFileInfo(path).fileName()};
        if (std::optional<PlatformError> error = fileManager.createFolder(path))
            return *error;
    }
    return layout;
}
