#include "BrevixCore/Troubles/ItemTrouble.h"

#include <QFileInfo>

ItemTrouble ItemTrouble::fromFailure(const QString& fileName, const QString& reason, const QString& sourcePath,
                                     std::optional<WriteProblem> problem)
{
    Kind kind = Kind::noRoom;
    if (problem != WriteProblem::outOfSpace)
        kind = !sourcePath.isEmpty() && QFileInfo::exists(sourcePath) ? Kind::unreadable : Kind::missing;
    return {kind, fileName, reason};
}

QString ItemTrouble::title() const
{
    switch (kind) {
    case Kind::unreadable: return fileName + QStringLiteral(" couldn’t be read");
    case Kind::missing: return fileName + QStringLiteral(" has moved");
    case Kind::noRoom: return QStringLiteral("There’s no room on the disk");
    }
    return {};
}

QString ItemTrouble::detail() const
{
    switch (kind) {
    case Kind::unreadable:
        return reason.isEmpty() ? QStringLiteral("It isn’t a decodable image.") : reason;
    case Kind::missing:
        return QStringLiteral("The drive may have been ejected, or the file was renamed.");
    case Kind::noRoom:
        return QStringLiteral("“") + fileName + QStringLiteral("” is fine. Free up some space and try again.");
    }
    return {};
}

QList<Trouble::Action> ItemTrouble::actions() const
{
    using Action = Trouble::Action;
    switch (kind) {
    case Kind::unreadable: return {Action::tryAgain, Action::removeFromQueue, Action::showInFinder};
    case Kind::missing: return {Action::locate, Action::removeFromQueue};
    case Kind::noRoom: return {Action::tryAgain};
    }
    return {};
}
