// Where watch folders and saved files may meet. Nothing is ever saved into a watch folder (it
// would be compressed again) and a watch folder's output never lands in the folder it watches;
// these are the path rules behind those refusals, and the filing of finished originals into the
// watched folder's "Done" subfolder.
//
// Locations are compared only through their canonical forms, component by component, letter case
// included; a folder counts as inside itself.
#pragma once

#include "BrevixCore/Settings/NamingRule.h"
#include "Platform/Files/FileManager.h"
#include "Platform/Files/FileResult.h"

#include <QString>
#include <QStringList>

#include <optional>

// "." and ".." resolved, symbolic links resolved where the item exists; a location that does not
// exist yet is canonicalised through its nearest existing ancestor. Never fails.
QString canonicalURL(const QString& location);

// True when `location` is `folder` itself or lies anywhere below it.
bool isWithin(const QString& location, const QString& folder);

bool destinationIsOutside(const QString& destination, const QString& watchedFolder);

// True when outputs can never take their originals' place: the rule adds an affix, or the
// destination lies outside the watched folder.
bool keepsOriginalsApart(const NamingRule& rule, const QString& destination, const QString& folder);

namespace WatchFolderRules {

inline const QString doneFolderName = QStringLiteral("Done");

// The first of `watchedFolders`, in list order, that holds `location` (or is it), as given.
std::optional<QString> watchedFolder(const QString& location, const QStringList& watchedFolders);

// The one-line refusal of a save destination inside `watchedFolder`.
QString watchFolderMessage(const QString& watchedFolder);

// Moves `original` into the "Done" subfolder of `watchedFolder` (created when missing) under its
// own name, or the first of "name (2).ext", "name (3).ext", ... that is free. Never replaces a
// file. Returns where the original went; on failure it stays where it was.
FileResult<QString> moveToDone(const QString& original, const QString& watchedFolder,
    const FileManager& fileManager = FileManager::standard());

}
