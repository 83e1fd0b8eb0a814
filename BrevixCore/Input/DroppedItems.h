#pragma once
// Turns the paths that reach the application from outside (dropped or opened files and folders,
// file references pasted, "--open", the file-manager service) into the pictures to compress.
// Folders are walked, symbolic links are followed to their targets, each picture is taken once,
// and what was not taken is named. Synchronous and stateless: it blocks on the file system for the
// whole walk and may run on any thread.

#include <QHash>
#include <QString>
#include <QStringList>

namespace DroppedItems {

struct Resolved
{
    // The pictures, in the order taken: a link stands replaced by its target (not standardized).
    QStringList images;
    // Display names of what was not taken, in the order met (a link's own name, not its target's).
    QStringList skipped;
    // Inputs that exist and are folders, also when their contents cannot be listed.
    int foldersWalked = 0;
    // For a picture below the top level of a dropped folder: its standardized path → its parent
    // folder relative to the dropped folder ("2024/June").
    QHash<QString, QString> subpaths;

    bool operator==(const Resolved&) const = default;
};

// The inputs in the order received. With `lookInsideSubfolders` false only the top level of a
// dropped folder is looked at. Never fails: a missing input is named in `skipped`.
Resolved resolve(const QStringList& inputs, bool lookInsideSubfolders);

// The path to use in place of `path`: a symbolic link's fully resolved target while something is
// there, otherwise the path itself.
QString resolvedTarget(const QString& path);

// Orders paths as a folder's candidates are taken: by Unicode scalar values after canonical
// composition, case-sensitive ("B.jpg" < "a.jpg" < "a/x.jpg").
bool pathOrderLess(const QString& a, const QString& b);

}
