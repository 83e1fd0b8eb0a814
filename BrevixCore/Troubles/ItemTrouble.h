// The failure of one picture as the block on its tile shows it: the picture could not be read,
// was read but could not be compressed (its encoder failed or refused it), has gone from where it
// was, or writing its output failed (no room, a read-only folder, a folder that refused it).
#pragma once

#include "BrevixCore/Troubles/Trouble.h"
#include "BrevixCore/Troubles/WriteProblem.h"

#include <QList>
#include <QString>

#include <optional>

struct ItemTrouble {
    enum class Kind { unreadable, missing, noRoom, readOnly, refused, uncompressed };

    Kind kind = Kind::unreadable;
    QString fileName; // as the batch shows it
    QString reason;   // what the engine recorded; may be empty
    QString folder{}; // display name of the folder a failed save wrote to (readOnly, refused)

    // The trouble of a failed picture. A full disk wins over everything, since the source is
    // not at fault then even if it has since gone; otherwise the picture is missing when
    // nothing exists at `sourcePath` any more (this looks at the disk), and, when it is still
    // there, uncompressed when it failed `inEncoding` and unreadable otherwise.
    static ItemTrouble fromFailure(const QString& fileName, const QString& reason, const QString& sourcePath,
                                   std::optional<WriteProblem> problem, bool inEncoding = false);
    // The trouble of a picture whose save failed: the write problem, said in the words of the
    // banner a save raises, since the source is fine. `folderPath` is where the save wrote.
    static ItemTrouble fromSaveFailure(const QString& fileName, const QString& reason, const QString& folderPath,
                                       WriteProblem problem);

    QString title() const;
    QString detail() const;
    QList<Trouble::Action> actions() const;

    bool operator==(const ItemTrouble&) const = default;

private:
    // The banner's trouble whose words a failed save of this one picture borrows.
    std::optional<Trouble> asSaveTrouble() const;
};
