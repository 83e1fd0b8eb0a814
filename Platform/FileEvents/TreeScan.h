// Listing every regular file below a folder with what tells one version of a file from another.
// The file-event stream uses it for the start-up replay, for folders that appear while watching
// and for polling where the kernel gives no change notices.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

struct ScannedFile {
    QString path;
    quint64 changeMicros = 0; // the later of the modification and the status-change time
    quint64 modifiedMicros = 0; // the modification time alone
    qint64 size = 0;
    quint64 inode = 0;
    bool operator==(const ScannedFile&) const = default;
};

namespace TreeScan {

// Regular files at any depth below `folder`, hidden ones included. Symbolic links are neither
// followed nor listed, so a link cannot lead the scan out of the tree or round in a circle.
// Folders that cannot be read contribute nothing.
QList<ScannedFile> files(const QString& folder);

// What changed below `root` from `since` on (microseconds since 1970, the moment itself
// included), as the start-up replay reports it, each file with the change time that brought it:
//   - a file whose content was written from then on;
//   - a file whose status changed then in a folder that gained or lost an entry then (moved or
//     linked in, or renamed), or at most arrivalSlackMicros() after the folder's last entry change
//     (the kernel may stamp the folder from its coarse clock and the file finer); a status change
//     alone (chmod, chown, a touch to an old date) in a folder whose entries stayed as they were
//     is not a change of the picture;
//   - every file below a folder that was moved in or renamed then (its status changed then, later
//     than its entries last did, while its parent gained an entry), with that folder's change
//     time: its files keep their old times. A folder moved in and then given more files while
//     closed looks like one that only gained files: of its files only those new ones are found.
QList<ScannedFile> changedSince(const QString& root, quint64 since);

// The tick of the coarse clock the kernel may stamp file times with, in microseconds.
quint64 coarseTickMicros();
// How far a file's status time may lie after its folder's time of the same arrival, in
// microseconds: the coarse clock stays behind the fine one by up to a tick, and by several when
// its ticks come late on a busy (virtual) machine.
quint64 arrivalSlackMicros();

// Every folder at any depth below `folder` (not `folder` itself), parents before children.
QStringList folders(const QString& folder);

// The later of a status's modification and status-change times, in microseconds since 1970.
quint64 changeMicros(const QString& path);

}
