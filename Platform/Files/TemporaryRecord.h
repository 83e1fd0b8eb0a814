// The record, on disk, of the hidden temporary files this process writes beside their
// destinations (SafeFileOps' ".tessary-<hex>.part" files, on file systems without unnamed
// files, and the replacement of files of our own). A process killed while it writes one (a
// crash, a power cut, SIGKILL) leaves the file, and its name here; the next start removes it.
//
// Each process keeps its own record file in one folder of the user's (defaultFolder()), made with
// the first temporary file it lists, holding a shared lock on it while it runs. A temporary
// file's path is put in the record and flushed to disk before the file is created, and taken off
// once the file has been renamed or removed. The clean-up at a start (sweep) reads only records
// that no running process holds, and removes only files that such a record lists, that have our
// temporary name form, that are regular files and that belong to this user: a file of the
// user's is never removed, whatever its name.
//
// Nothing here ever fails a write: a record that cannot be begun or written leaves the writes as
// they were, unrecorded. Until begin() (tests, developer modes) nothing is recorded at all.
// Every function is safe from any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace TemporaryRecord {

// $XDG_STATE_HOME/tessary/Temporary files ($HOME/.local/state/... without an absolute one).
QString defaultFolder();

// Begins this process's record in `folder` (created with mode 0700 when the first temporary file
// is listed); false for a path that cannot name a folder. A record already begun stays as it is.
bool begin(const QString& folder);
// The end of a run: the record goes. When a temporary file is still listed (a write that did not
// get to its end), the record stays for the next start to clear. Later writes are unrecorded.
void end();

// The folder of the record begun, or empty.
QString folder();

// For SafeFileOps: creates the temporary file `path` (O_WRONLY | O_CREAT | O_EXCL) with `mode`,
// its path in the record and on disk first. The file descriptor, or -1 with errno set.
int createListed(const QByteArray& path, int mode);
// For SafeFileOps: the temporary file at `path` has been renamed or removed.
void unlist(const QByteArray& path);

// For a process ending by a signal: removes every temporary file listed now, and the record;
// from then on no temporary file is created (createListed fails with ECANCELED).
void removeAllAndStop();

// Removes the temporary files that the records in `folder` list, of the records no running
// process holds; a record whose files could all be dealt with goes, one with files that cannot
// be removed now (a folder that cannot be searched or written) keeps them for a later start.
// Never reports an error. Answers the number of files removed.
int sweep(const QString& folder);
// The same in the folder of the record begun; 0 when none was begun.
int sweepLeftovers();

}
