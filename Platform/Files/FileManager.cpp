/*
 * Forwards each call to FilePaths or SafeFileOps, so that code holding a FileManager reference can
 * be given a derived one instead.
 */
#include "Platform/Files/FileManager.h"

#include "Platform/Files/SafeFileOps.h"

const FileManager& FileManager::standard()
{
    // Built on the first call and shared by all callers, which works because the class holds no
    // state.
    static const FileManager manager;
    return manager;
}

bool FileManager::fileExists(const QString& path) const
{
    return FilePaths::exists(path);
}

std::optional<FileIdentity> FileManager::identity(const QString& path) const
{
    return FilePaths::identity(path);
}

std::optional<PlatformError> FileManager::createFolder(const QString& path) const
{
    return SafeFileOps::createFolder(path);
}

std::optional<PlatformError> FileManager::moveItem(const QString& from, const QString& to) const
{
    return SafeFileOps::move(from, to);
}

std::optional<PlatformError> FileManager::copyItem(const QString& from, const QString& to) const
{
    return SafeFileOps::copy(from, to);
}
