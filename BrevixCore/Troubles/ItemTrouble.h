// The failure of one picture as the block on its tile shows it: the picture could not be read,
// has gone from where it was, or there was no room to write its output.
#pragma once

#include "BrevixCore/Troubles/Trouble.h"
#include "BrevixCore/Troubles/WriteProblem.h"

#include <QList>
#include <QString>

#include <optional>

struct ItemTrouble {
    enum class Kind { unreadable, missing, noRoom };

    Kind kind = Kind::unreadable;
    QString fileName; // as the batch shows it
    QString reason;   // what the engine recorded; may be empty

    // The trouble of a failed picture. A full disk wins over everything, since the source is
    // not at fault then even if it has since gone; otherwise the picture is missing when
    // nothing exists at `sourcePath` any more (this looks at the disk), and unreadable when it
    // is still there.
    static ItemTrouble fromFailure(const QString& fileName, const QString& reason, const QString& sourcePath,
                                   std::optional<WriteProblem> problem);

    QString title() const;
    QString detail() const;
    QList<Trouble::Action> actions() const;

    bool operator==(const ItemTrouble&) const = default;
};
