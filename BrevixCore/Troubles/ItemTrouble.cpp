/*
 * Sorts the failure of one picture into a kind and gives the title, explanation and actions to
 * show for it. The two factories settle the kind, one for a failed picture and one for a failed
 * save, and the other methods only switch on it. A read-only or refusing folder borrows all its
 * words and actions from a Trouble built on demand.
 */
#include "BrevixCore/Troubles/ItemTrouble.h"

#include "Platform/Files/FilePaths.h"

#include <QFileInfo>

ItemTrouble ItemTrouble::fromFailure(const QString& fileName, const QString& reason, const QString& sourcePath,
                                     std::optional<WriteProblem> problem, bool inEncoding)
{
    Kind kind = Kind::noRoom;
    // An absent problem also differs from outOfSpace, so it goes on to the disk check. So does any
    // other write problem: here only a full disk is told apart.
    if (problem != WriteProblem::outOfSpace) {
        // An empty path counts as missing without asking the disk.
        const bool present = !sourcePath.isEmpty() && QFileInfo::exists(sourcePath);
        kind = !present ? Kind::missing : inEncoding ? Kind::uncompressed : Kind::unreadable;
    }
    // The folder stays empty because none of the kinds chosen here uses it in its texts.
    return {kind, fileName, reason, {}};
}

ItemTrouble ItemTrouble::fromSaveFailure(const QString& fileName, const QString& reason, const QString& folderPath,
                                         WriteProblem problem)
{
    // Whatever is neither a full disk nor a read-only volume ends up as refused, including any
    // problem added to the enum later.
    const Kind kind = problem == WriteProblem::outOfSpace   ? Kind::noRoom
        : problem == WriteProblem::readOnlyVolume           ? Kind::readOnly
                                                            : Kind::refused;
    return {kind, fileName, reason, FilePaths::lastComponent(folderPath)};
}

std::optional<Trouble> ItemTrouble::asSaveTrouble() const
{
    // Must give a value for readOnly and refused, since title(), detail() and actions()
    // dereference the result unchecked for these two kinds. Another kind that borrows the banner's
    // words needs a case here first.
    switch (kind) {
    case Kind::readOnly: return Trouble::destinationUnwritable(folder);
    case Kind::refused: return Trouble::saveRefused(folder, 0, 1);
    default: return std::nullopt;
    }
}

QString ItemTrouble::title() const
{
    switch (kind) {
    case Kind::unreadable: return fileName + QStringLiteral(" couldn’t be read");
    case Kind::uncompressed: return fileName + QStringLiteral(" couldn’t be compressed");
    case Kind::missing: return fileName + QStringLiteral(" has moved");
    case Kind::noRoom: return QStringLiteral("There’s no room on the disk");
    case Kind::readOnly:
    case Kind::refused: return asSaveTrouble()->title();
    }
    return {};
}

QString ItemTrouble::detail() const
{
    switch (kind) {
    case Kind::unreadable:
        // The recorded reason goes first; the fixed sentence only fills in when it is empty.
        return reason.isEmpty() ? QStringLiteral("It isn’t a decodable image.") : reason;
    case Kind::uncompressed:
        return reason.isEmpty() ? QStringLiteral("Encoding the compressed image failed.") : reason;
    case Kind::missing:
        return QStringLiteral("The drive may have been ejected, or the file was renamed.");
    case Kind::noRoom:
        return QStringLiteral("“") + fileName + QStringLiteral("” is fine. Free up some space and try again.");
    case Kind::readOnly:
    case Kind::refused: return asSaveTrouble()->detail();
    }
    return {};
}

QList<Trouble::Action> ItemTrouble::actions() const
{
    using Action = Trouble::Action;
    switch (kind) {
    // Showing the file makes sense here because fromFailure picks this kind only when something
    // still exists at the path. A missing picture is offered a search instead of a retry.
    case Kind::unreadable: return {Action::tryAgain, Action::removeFromQueue, Action::showInFinder};
    case Kind::uncompressed: return {Action::tryAgain, Action::removeFromQueue};
    case Kind::missing: return {Action::locate, Action::removeFromQueue};
    case Kind::noRoom: return {Action::tryAgain};
    case Kind::readOnly:
    case Kind::refused: return asSaveTrouble()->actions();
    }
    return {};
}
