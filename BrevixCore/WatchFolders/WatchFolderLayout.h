// The ready-made set of folders offered when a watch folder is added: "Watch Folder" in a place
// the user picks, holding "Watch" (the folder to watch) and "Compressed" (its destination).
#pragma once

#include "Platform/Errors/PlatformError.h"
#include "Platform/Files/FileManager.h"

#include <QString>

#include <variant>

struct WatchFolderLayout {
    static inline const QString containerName = QStringLiteral("Watch Folder");
    static inline const QString watchName = QStringLiteral("Watch");
    static inline const QString outputName = QStringLiteral("Compressed");

    // Something that is not a folder stands where one of the three belongs.
    struct Problem {
        QString somethingElseIsThere; // the name of that item
        QString message() const;
        bool operator==(const Problem&) const = default;
    };

    using Made = std::variant<WatchFolderLayout, Problem, PlatformError>;

    QString container;
    QString watch;
    QString compressed;

    bool operator==(const WatchFolderLayout&) const = default;

    // The three paths under `parent`; nothing on disk is looked at.
    static WatchFolderLayout in(const QString& parent);

    // Makes the three folders, one after the other, with `parent` too when it is missing. Folders
    // already there are taken as they are; folders made before a failure stay.
    static Made make(const QString& parent, const FileManager& fileManager = FileManager::standard());
};
