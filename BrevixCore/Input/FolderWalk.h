#pragma once
// One dropped folder walked for DroppedItems: the candidates it holds (regular files and symbolic
// links, never followed into), hidden items passed over with everything below them, and the names
// of cloud placeholders met on the way. Unreadable subfolders are passed over.

#include <QString>
#include <QStringList>

namespace FolderWalk {

struct Found
{
    QStringList candidates;   // full paths, in walk order (the caller sorts them)
    QStringList placeholders; // display names of files not downloaded yet, in walk order
    bool listed = false;      // the folder itself could be listed
};

Found walk(const QString& folder, bool lookInsideSubfolders);

// The name of the file a cloud placeholder stands for (".report.pdf.icloud" → "report.pdf"), or
// "" when the name is no placeholder.
QString placeholderTarget(const QString& name);

}
