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
    qint64 size = 0;
    quint64 inode = 0;
    bool operator==(const ScannedFile&) const = default;
};

namespace TreeScan {

// Regular files at any depth below `folder`, hidden ones included. Symbolic links are neither
// followed nor listed, so a link cannot lead the scan out of the tree or round in a circle.
// Folders that cannot be read contribute nothing.
QList<ScannedFile> files(const QString& folder);

// Every folder at any depth below `folder` (not `folder` itself), parents before children.
QStringList folders(const QString& folder);

// The later of a status's modification and status-change times, in microseconds since 1970.
quint64 changeMicros(const QString& path);

}
