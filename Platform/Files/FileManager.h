// The file operations that naming, saving and filing code is written against. The standard
// manager is the never-replacing SafeFileOps; tests derive from it to make chosen calls fail.
#pragma once

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/FileResult.h"

#include <QString>

#include <optional>

class FileManager {
public:
    virtual ~FileManager() = default;

    static const FileManager& standard();

    // Follows symbolic links: a dangling link does not exist.
    virtual bool fileExists(const QString& path) const;
    virtual std::optional<FileIdentity> identity(const QString& path) const;
    // With missing parents; a folder that already exists counts as created.
    virtual std::optional<PlatformError> createFolder(const QString& path) const;
    // Never replace: a taken destination fails, and FileErrors::isNameTaken says so.
    virtual std::optional<PlatformError> moveItem(const QString& from, const QString& to) const;
    virtual std::optional<PlatformError> copyItem(const QString& from, const QString& to) const;
};
