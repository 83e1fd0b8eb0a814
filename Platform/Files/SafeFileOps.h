// Moving and copying files without ever replacing one. Every claim of a name is the kernel's own
// no-replace operation (renameat2 with RENAME_NOREPLACE, link, or O_CREAT|O_EXCL), never a prior
// existence check, so two writers racing for one name cannot overwrite each other. A new file (a
// copy, written bytes) only appears under its final name once complete and flushed to disk: until
// then it has no name at all where the file system allows (O_TMPFILE), so that a process killed
// while writing it leaves nothing behind; elsewhere it is a hidden temporary file in the
// destination folder (isTemporaryName), on this process's record (TemporaryRecord) from before
// its first byte until it has its name, so that the next start removes one that a kill left.
#pragma once

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/FileResult.h"
#include "Platform/Files/UniqueFd.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace SafeFileOps {

// Moves a file (or, on one file system, a folder) to `to`. When `to` is taken it fails, and
// FileErrors::isNameTaken says so.
// Across file systems a regular file is copied, flushed, and only then removed from its old place;
// on failure the source stays where it was and nothing is left under `to`.
std::optional<PlatformError> move(const QString& from, const QString& to);

// Copies a regular file to `to`, with its permission bits and modification time. Fails when `to`
// is taken, and when the source is not a regular file.
std::optional<PlatformError> copy(const QString& from, const QString& to);

// Told, just before each try, which complete file is about to get which name. A caller that must
// know after a kill whether its file reached its name records the claim: a hidden temporary file
// still there means the rename never happened; a file under the name with the claim's identity
// means the file is there. Another file under the name (one that was taken) is not the claim's.
struct Claim
{
    QString temporary; // the hidden temporary file renamed; empty for a file that has no name yet
    QString name;
    FileIdentity identity; // the file's, which the name has once the claim succeeded
};
using ClaimNotice = std::function<void(const Claim& claim)>;

// As move and copy, but a taken name is not a failure: "photo.jpg" is tried, then
// "photo (2).jpg", "photo (3).jpg" and so on. Returns the path that was claimed.
FileResult<QString> moveToFreeName(const QString& from, const QString& wanted);
FileResult<QString> copyToFreeName(const QString& from, const QString& wanted, const ClaimNotice& notice = {});

// Writes bytes to a new file at the first free name of `wanted`, the same way.
FileResult<QString> writeToFreeName(const QByteArray& bytes, const QString& wanted, const ClaimNotice& notice = {});

// Bytes written to a folder and flushed to disk, under no name yet (writeUnnamed). Where the file
// system allows, the file has no entry in the folder until claimFreeName gives it one, so a file
// that never gets a name leaves nothing behind, even when the process is killed; elsewhere it is
// a hidden file of the folder (isTemporaryName) on the process's record, removed when dropped
// unnamed.
// With FolderSync::byCaller a name that claimFreeName gives is not yet flushed to disk: the caller
// names several files and then flushes their folder once (syncFolder) before it tells anyone.
enum class FolderSync { now, byCaller };
class Unnamed
{
public:
    Unnamed() = default;
    Unnamed(Unnamed&& other) noexcept;
    Unnamed& operator=(Unnamed&& other) noexcept;
    Unnamed(const Unnamed&) = delete;
    Unnamed& operator=(const Unnamed&) = delete;
    ~Unnamed();

    bool isEmpty() const { return !m_file.isValid() && m_hidden.isEmpty(); }

private:
    friend FileResult<Unnamed> writeUnnamed(const QByteArray& bytes, const QString& folder);
    friend FileResult<QString> claimFreeName(Unnamed file, const QString& wanted, FolderSync sync);
    UniqueFd m_file;  // the file without an entry
    QString m_hidden; // or the hidden file's path
};

// writeToFreeName in two halves, for a caller that writes many files and must name them in a
// fixed order: writeUnnamed does the slow part (several threads at once), claimFreeName then
// gives the file the first free name of `wanted`, in the folder it was written to. A file that
// gets no name is dropped.
FileResult<Unnamed> writeUnnamed(const QByteArray& bytes, const QString& folder);
FileResult<QString> claimFreeName(Unnamed file, const QString& wanted, FolderSync sync = FolderSync::now);

// Flushes a folder's entries to disk (new names, removed ones); a file system that refuses is
// let be.
void syncFolder(const QString& folder);

// Whether `path` has the form of the hidden temporary files the above write beside their
// destination (so that a caller may remove one it recorded without touching anything else).
bool isTemporaryName(const QString& path);

// Tests: false writes every new file under a hidden temporary name first, as on a file system
// without unnamed files. Any thread; for the whole process.
void setUnnamedFilesAllowed(bool allowed);

// The cross-file-system half of move, exposed so that it can be exercised on one file system.
FileResult<QString> moveByCopying(const QString& from, const QString& wanted, bool numbered);

// Creates a folder and its missing parents (mode 0777 less the umask); an existing folder is fine.
std::optional<PlatformError> createFolder(const QString& path);

// Replaces `path` with `bytes` in one step (temporary file, fsync, rename). Only for files that
// are ours to replace, such as our own preferences: everything else goes through the above.
// The file gets `mode` exactly (the umask does not apply).
std::optional<PlatformError> replaceFileAtomically(const QString& path, const QByteArray& bytes, int mode = 0600);

}
