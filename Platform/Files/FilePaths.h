// Path facts the rest of the system relies on to stay safe: canonical forms for comparing
// locations, file identity, regular-file checks, and the check that a name from outside the
// application is a single path component.
#pragma once

#include "Platform/Files/FileResult.h"
#include "Platform/Files/UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Two names of one file (hard links, symbolic links, case spellings on a case-folding volume)
// share one identity.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A file name split at its last dot: "photo.tar.gz" is ("photo.tar", "gz"). A leading dot does
// not start an extension (".profile" has none), and neither does a trailing one.
struct NameParts {
    QString base;
    QString extension;
    bool operator==(const NameParts&) const = default;
};

namespace FilePaths {

// The bytes handed to the kernel for a path; empty when the path holds a NUL character, which no
// file name can contain (callers then treat the path as missing or refuse it).
QByteArray nativePath(const QString& path);

// "." and ".." resolved as text, duplicate slashes dropped, made absolute against the current
// folder; touches nothing on disk.
QString standardized(const QString& path);

// The standardized path with symbolic links resolved where the item exists; a path that does not
// exist (yet) is canonicalised through its nearest existing ancestor and the missing tail is
// appended unchanged. Never fails.
QString canonicalPath(const QString& path);

QString lastComponent(const QString& path);
// The path of `name` inside `folder`, with one slash between them.
QString joined(const QString& folder, const QString& name);
// The extension of the path's last component as typed, without the dot; empty when it has none.
QString extensionOf(const QString& path);
QString parentFolder(const QString& path);
NameParts splitName(const QString& fileName);

// The path with " (n)" before its extension: "a/photo.jpg", 3 gives "a/photo (3).jpg".
QString numberedPath(const QString& path, qint64 n);

// True when the name can safely be joined to a folder: not empty, not "." or "..", without "/"
// or NUL, and not longer than a file name may be (255 bytes).
bool isSinglePathComponent(const QString& name);

// Follows symbolic links, like every "is this the same file" question asked here.
std::optional<FileIdentity> identity(const QString& path);

bool exists(const QString& path);         // follows symbolic links: a dangling link is missing
bool isDirectory(const QString& path);    // follows symbolic links
bool isRegularFile(const QString& path);  // follows symbolic links; no FIFOs, devices or sockets

// Size and last modification (milliseconds since the epoch), following symbolic links; none when
// nothing is there. Byte-exact names welcome, unlike QFileInfo.
struct FileStamp {
    qint64 size = 0;
    qint64 modifiedMsecs = 0;
};
std::optional<FileStamp> stamp(const QString& path);

// The names in a folder (no "." or ".."), byte-exact, in the order the file system gives them;
// none when the folder cannot be listed.
std::optional<QStringList> entryNames(const QString& folder);

// Opens a regular file for reading. Never blocks on a FIFO and never opens a device.
FileResult<UniqueFd> openRegularFile(const QString& path);
// The same, giving 0, an errno value or FileErrors::notRegularFile.
int openRegularFile(const QString& path, UniqueFd& fd);

}
