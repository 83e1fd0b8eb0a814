// Private working folders (staging of outputs, scratch space). On a shared temporary directory a
// folder name can be taken or planted by another user, so every folder made here is created with
// mode 0700 and an existing one is used only when it is a real folder owned by us.
#pragma once

#include "Platform/Files/FileResult.h"
#include "Platform/Files/UniqueFd.h"

#include <QString>

#include <optional>

namespace WorkFolders {

// Creates `path` with mode 0700 (missing parents as ordinary folders), or accepts it when it
// already exists as a folder (not a symbolic link) owned by this user, narrowing its mode to 0700.
std::optional<PlatformError> ensurePrivateFolder(const QString& path);

// This user's folder in the temporary directory, "tessary-" and the user id; when that name is
// held by someone else, a folder in the user's cache directory instead.
FileResult<QString> userTemporaryFolder();

// A new folder `prefix` + upper-case UUID inside `parent`, mode 0700.
FileResult<QString> createUniqueFolder(const QString& parent, const QString& prefix);

// A folder in use by this process. While the object lives it holds a lock on the folder, which
// tells a sweep by any other instance that the folder is not left over, however old it looks.
// The process also knows its held folders, so that an end that cannot wait for their owners still
// removes them (removeHeldFolders).
class HeldFolder {
public:
    HeldFolder() = default;
    HeldFolder(QString path, UniqueFd lock);
    HeldFolder(HeldFolder&& other) noexcept;
    HeldFolder& operator=(HeldFolder&& other) noexcept;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder();

    const QString& path() const { return m_path; }

private:
    void release();

    QString m_path;
    UniqueFd m_lock;
};

// As createUniqueFolder, and held.
FileResult<HeldFolder> createHeldFolder(const QString& parent, const QString& prefix);

// Removes every folder this process holds now, with everything in it, whoever holds it: for a
// process that ends without waiting for the owners (work still running in them is abandoned).
// The owners still hold their (now missing) folders. Safe from any thread.
void removeHeldFolders();

// Removes the entries of `parent` whose names begin with `prefix` and that were last modified
// more than `olderThanSeconds` ago, with everything in them. Leaves alone hidden entries,
// symbolic links, entries of other users and folders held by a running process. Returns how many
// it removed; failures are skipped.
int sweepStaleFolders(const QString& parent, const QString& prefix, qint64 olderThanSeconds);

// Removes a folder of ours with everything in it, names byte for byte (QDir's removal cannot
// reach a name that is not UTF-8). Symbolic links inside are removed as links, never followed.
// False when something could not be removed.
bool removeTree(const QString& folder);

}
