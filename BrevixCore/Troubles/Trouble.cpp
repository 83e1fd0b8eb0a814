/*
 * Turns the stored case of a failed save into wording and buttons: title(), detail() and actions()
 * each visit the variant, and overload resolution picks the helper for the case held. The helpers
 * read nothing but that case, so the calls may come in any order. The static functions deal with
 * single actions, and action() reads a raw text back by trying each entry of allActions() against
 * rawValue().
 */
#include "BrevixCore/Troubles/Trouble.h"

namespace {

QString quoted(const QString& name)
{
    return QStringLiteral("“") + name + QStringLiteral("”");
}

QString titleOf(const Trouble::DestinationUnwritable&)
{
    return QStringLiteral("Can’t write to that folder");
}

QString titleOf(const Trouble::DiskFull& full)
{
    // With saved 3 and of 10 this reads "Ran out of disk space after 3 of 10".
    return QStringLiteral("Ran out of disk space after ") + QString::number(full.saved) + QStringLiteral(" of ")
        + QString::number(full.of);
}

QString titleOf(const Trouble::SaveRefused& refused)
{
    // Zero saved gets its own wording, as there is no partial success to report. Saved 3 of 8 to
    // “Photos” gives "Saved 3 of 8, then “Photos” refused the rest".
    if (refused.saved == 0)
        return QStringLiteral("Couldn’t save to ") + quoted(refused.folder);
    return QStringLiteral("Saved ") + QString::number(refused.saved) + QStringLiteral(" of ")
        + QString::number(refused.of) + QStringLiteral(", then ") + quoted(refused.folder)
        + QStringLiteral(" refused the rest");
}

QString detailOf(const Trouble::DestinationUnwritable& unwritable)
{
    return quoted(unwritable.folder) + QStringLiteral(" is read-only. Nothing was saved.");
}

QString detailOf(const Trouble::DiskFull& full)
{
    // An empty size text would read "Free up about  to finish": treat it as unknown.
    if (full.needed && !full.needed->isEmpty())
        return QStringLiteral("The rest are still here. Free up about ") + *full.needed + QStringLiteral(" to finish.");
    return QStringLiteral("The rest are still here. Free up some space to finish.");
}

QString detailOf(const Trouble::SaveRefused& refused)
{
    // The same zero test as in titleOf, so the headline and this sentence agree.
    if (refused.saved == 0)
        return QStringLiteral("The app isn’t allowed to write there. Your originals are untouched.");
    return QStringLiteral("The rest are still here, and your originals are untouched.");
}

// A plain function wins over the template below for a full disk; without it that case would get
// the folder buttons.
QList<Trouble::Action> actionsOf(const Trouble::DiskFull&)
{
    return {Trouble::Action::tryTheRest};
}

// Catches the cases without an overload of their own. A case added to the variant would get these
// buttons unnoticed, whereas a missing titleOf or detailOf overload stops the build.
template <typename Case>
QList<Trouble::Action> actionsOf(const Case&)
{
    return {Trouble::Action::chooseAnotherFolder, Trouble::Action::showInFinder};
}

}

QString Trouble::title() const
{
    return std::visit([](const auto& c) { return titleOf(c); }, value);
}

QString Trouble::detail() const
{
    return std::visit([](const auto& c) { return detailOf(c); }, value);
}

QList<Trouble::Action> Trouble::actions() const
{
    return std::visit([](const auto& c) { return actionsOf(c); }, value);
}

QList<Trouble::Action> Trouble::allActions()
{
    // action() searches just this list, so an action left out here could not be read back from its
    // raw text.
    return {Action::chooseAnotherFolder, Action::showInFinder, Action::tryTheRest,
            Action::tryAgain,            Action::removeFromQueue, Action::locate};
}

QString Trouble::title(Action action)
{
    switch (action) {
    case Action::chooseAnotherFolder: return QStringLiteral("Choose another folder…");
    case Action::showInFinder: return QStringLiteral("Show in File Manager");
    case Action::tryTheRest: return QStringLiteral("Try the rest");
    case Action::tryAgain: return QStringLiteral("Try again");
    case Action::removeFromQueue: return QStringLiteral("Remove from queue");
    case Action::locate: return QStringLiteral("Locate…");
    }
    // Reached only by a value outside the enum; having no default label lets the compiler warn
    // about an unhandled action.
    return {};
}

QString Trouble::rawValue(Action action)
{
    switch (action) {
    case Action::chooseAnotherFolder: return QStringLiteral("chooseAnotherFolder");
    case Action::showInFinder: return QStringLiteral("showInFinder");
    case Action::tryTheRest: return QStringLiteral("tryTheRest");
    case Action::tryAgain: return QStringLiteral("tryAgain");
    case Action::removeFromQueue: return QStringLiteral("removeFromQueue");
    case Action::locate: return QStringLiteral("locate");
    }
    return {};
}

std::optional<Trouble::Action> Trouble::action(const QString& raw)
{
    for (Action candidate : allActions()) {
        // The comparison is exact and case-sensitive: "tryAgain" is found, while "TryAgain" or an
        // empty text gives nullopt.
        if (rawValue(candidate) == raw)
            return candidate;
    }
    return std::nullopt;
}
