// The open-source libraries the About window's sheet acknowledges: the ones this build links, each
// with its licence line ("<licence> · <holders>"), the image codecs first. Which libraries the build
// links is written by CMake (LinkedLibraries.h); the rows and their order are ours.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Acknowledgements {

struct Row
{
    QString name;
    QString licence;

    bool operator==(const Row&) const = default;
};

// The rows for the libraries linked under `linkNames`, in the list's order; built once for the
// build's own list.
QList<Row> rows(const QStringList& linkNames);
const QList<Row>& ofThisBuild();

// The link names neither a row nor the system's own runtime (libc, libm, libstdc++, ...) stands
// for: a library linked without acknowledgement.
QStringList unacknowledged(const QStringList& linkNames);

// The names this build links, as CMake wrote them.
QStringList linkedByThisBuild();

}
