/*
 * Turns preset lists and ids into the words and entry lists that the Preset group shows. Both
 * menus are put together from the same two helpers, one for the user's presets and one for the
 * built-in groups; each opens a section with a separator, and a last step drops the separator that
 * would come first. The id stored in an entry is what choice() resolves back to a preset, and the
 * closed menu's title goes through that same lookup. Nothing is kept between calls.
 */
#include "BrevixUI/Rail/PresetSectionPlan.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/SettingsRail/PresetTitles.h"

namespace PresetSectionPlan {

namespace {

void addBuiltIn(QList<PresetMenuEntry>& entries)
{
    for (const auto& [group, presets] : Preset::grouped()) {
        entries.append(PresetMenuEntry::separator());
        entries.append(PresetMenuEntry::heading(title(group)));
        for (const Preset& preset : presets)
            entries.append(PresetMenuEntry::item(PresetTitles::of(preset), preset.id));
    }
}

void addCustom(QList<PresetMenuEntry>& entries, const QList<CustomPreset>& custom)
{
    // Returning before the heading is added keeps an empty "Your presets" section out of the menu.
    if (custom.isEmpty())
        return;
    entries.append(PresetMenuEntry::separator());
    entries.append(PresetMenuEntry::heading(QString::fromLatin1(yourPresets)));
    for (const CustomPreset& preset : custom)
        entries.append(PresetMenuEntry::item(PresetTitles::of(preset), preset.id));
}

// A menu never starts with a separator: the sections after the first one are set apart.
QList<PresetMenuEntry> trimmed(QList<PresetMenuEntry> entries)
{
    // With "Custom" in front the first entry is an item and nothing is removed. With a preset
    // selected and two user presets, separator, heading, item, item becomes heading, item, item.
    if (!entries.isEmpty() && entries.first().kind == PresetMenuEntry::Kind::separator)
        entries.removeFirst();
    return entries;
}

}

QList<PresetMenuEntry> menu(const QList<CustomPreset>& custom, const std::optional<QString>& selectedID)
{
    QList<PresetMenuEntry> entries;
    if (!selectedID)
        entries.append(PresetMenuEntry::item(QString::fromLatin1(customTitle), std::nullopt));
    addCustom(entries, custom);
    addBuiltIn(entries);
    return trimmed(entries);
}

QString shownTitle(const QList<CustomPreset>& custom, const std::optional<QString>& selectedID)
{
    const Choice chosen = choice(selectedID, custom);
    // The type held by the variant picks the matching title overload; the monostate falls through
    // to "Custom".
    if (const auto* user = std::get_if<CustomPreset>(&chosen))
        return PresetTitles::of(*user);
    if (const auto* builtIn = std::get_if<Preset>(&chosen))
        return PresetTitles::of(*builtIn);
    return QString::fromLatin1(customTitle);
}

Choice choice(const std::optional<QString>& id, const QList<CustomPreset>& custom)
{
    if (!id)
        return std::monostate();
    // An id found in both lists resolves to the user's preset, because the built-in lookup comes
    // after this loop.
    for (const CustomPreset& preset : custom)
        if (preset.id == *id)
            return preset;
    if (const std::optional<Preset> builtIn = Preset::withID(*id))
        return *builtIn;
    return std::monostate();
}

QString problemText(const CustomPresets::Problem& problem)
{
    switch (problem.kind) {
    // An empty name leaves the switch, so its sentence is also the return value at the end of the
    // function.
    case CustomPresets::Problem::Kind::emptyName:
        break;
    case CustomPresets::Problem::Kind::duplicateName:
        return QStringLiteral("You already have a preset called ") + problem.name + QStringLiteral(".");
    }
    return QStringLiteral("Give it a name first.");
}

QString deleteTitle(const QString& name)
{
    return QStringLiteral("Delete \u201C") + name + QStringLiteral("\u201D?");
}

QString deleteButtonTitle(PresetDeletion button)
{
    switch (button) {
    case PresetDeletion::deleteOnly:
        return QStringLiteral("Delete");
    case PresetDeletion::deleteKeepingFolders:
        return QStringLiteral("Delete, keep their settings");
    case PresetDeletion::switchFolders:
        return QStringLiteral("Delete and switch them to\u2026");
    case PresetDeletion::cancel:
        break;
    }
    return QStringLiteral("Cancel");
}

PresetDeleteConfirmation deleteConfirmation(const CustomPreset& preset, int folderCount)
{
    PresetDeleteConfirmation confirmation;
    confirmation.title = deleteTitle(preset.name);
    confirmation.message = AppModelPresets::watchFolderWarning(preset.name, folderCount);
    // Cancel comes last either way: 0 folders gives Delete, Cancel, while 3 folders gives keep
    // their settings, switch them, Cancel.
    if (folderCount > 0)
        confirmation.buttons = {PresetDeletion::deleteKeepingFolders, PresetDeletion::switchFolders,
                                PresetDeletion::cancel};
    else
        confirmation.buttons = {PresetDeletion::deleteOnly, PresetDeletion::cancel};
    return confirmation;
}

QString replacementHeading(int folderCount)
{
    // Any count but 1 takes the plural with its digits, so 0 would read "Switch 0 folders to".
    const QString folders = folderCount == 1 ? QStringLiteral("the folder")
                                             : QString::number(folderCount) + QStringLiteral(" folders");
    return QStringLiteral("Switch ") + folders + QStringLiteral(" to");
}

QList<CustomPreset> others(const QList<CustomPreset>& custom, const QString& deletingID)
{
    QList<CustomPreset> rest;
    for (const CustomPreset& preset : custom)
        if (preset.id != deletingID)
            rest.append(preset);
    return rest;
}

QList<PresetMenuEntry> replacementMenu(const QList<CustomPreset>& others)
{
    QList<PresetMenuEntry> entries;
    addCustom(entries, others);
    addBuiltIn(entries);
    return trimmed(entries);
}

QString preselection(const QList<CustomPreset>& others)
{
    // The order follows replacementMenu(), so the id chosen is that of the menu's first item as
    // long as the first built-in group has presets. Both lists are tested for emptiness because
    // first() on an empty QList is not allowed.
    if (!others.isEmpty())
        return others.first().id;
    const auto groups = Preset::grouped();
    if (!groups.isEmpty() && !groups.first().second.isEmpty())
        return groups.first().second.first().id;
    return {};
}

}
