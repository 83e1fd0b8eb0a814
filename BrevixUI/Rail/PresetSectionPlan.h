// What the Preset group and its two popovers say and offer, worked out from the model's preset
// lists: the preset menu's entries and the entry it shows closed, what a chosen id applies, the
// naming problem's words, the delete confirmation by the number of watch folders that use the
// preset, and the replacement picker's heading, menu and first choice. Pure: no widgets, no model.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Presets/Preset.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct PresetMenuEntry
{
    enum class Kind { item, heading, separator };

    Kind kind = Kind::item;
    QString text;
    std::optional<QString> id; // items: the preset's id; none for "Custom"

    bool operator==(const PresetMenuEntry&) const = default;

    static PresetMenuEntry item(const QString& text, std::optional<QString> id) { return {Kind::item, text, std::move(id)}; }
    static PresetMenuEntry heading(const QString& text) { return {Kind::heading, text, std::nullopt}; }
    static PresetMenuEntry separator() { return {Kind::separator, {}, std::nullopt}; }
};

// The buttons of the delete confirmation, in the order they are offered.
enum class PresetDeletion { deleteOnly, deleteKeepingFolders, switchFolders, cancel };

struct PresetDeleteConfirmation
{
    QString title;   // "Delete “name”?"
    QString message; // the model's watch-folder warning
    QList<PresetDeletion> buttons;

    bool operator==(const PresetDeleteConfirmation&) const = default;
};

namespace PresetSectionPlan {

inline constexpr const char* customTitle = "Custom";
inline constexpr const char* yourPresets = "Your presets";

// "Custom" while nothing is selected, "Your presets" with the user's presets, then each built-in
// group under its title; every preset named by PresetTitles.
QList<PresetMenuEntry> menu(const QList<CustomPreset>& custom, const std::optional<QString>& selectedID);
// The entry the closed menu shows: the user preset's name, the built-in's label and detail, or
// "Custom" when nothing (or nothing known) is selected.
QString shownTitle(const QList<CustomPreset>& custom, const std::optional<QString>& selectedID);

// What choosing an id in the menu applies: a user preset (searched first), a built-in one, or
// nothing for "Custom" and for an id found nowhere.
using Choice = std::variant<std::monostate, CustomPreset, Preset>;
Choice choice(const std::optional<QString>& id, const QList<CustomPreset>& custom);

// The line under the name field for the model's refusal.
QString problemText(const CustomPresets::Problem& problem);

QString deleteTitle(const QString& name);
QString deleteButtonTitle(PresetDeletion button);
// Only "Delete" and "Cancel" when no watch folder uses the preset; otherwise the folders may keep
// their settings or be switched to another preset first.
PresetDeleteConfirmation deleteConfirmation(const CustomPreset& preset, int folderCount);

// The replacement picker: "Switch the folder to" for one folder, "Switch 3 folders to" otherwise.
QString replacementHeading(int folderCount);
// The user's presets but the one being deleted, in stored order.
QList<CustomPreset> others(const QList<CustomPreset>& custom, const QString& deletingID);
// "Your presets" with the others, then the built-in groups, every entry named as the preset menu
// names it; no "Custom" and nothing for the preset being deleted.
QList<PresetMenuEntry> replacementMenu(const QList<CustomPreset>& others);
// The first other preset, else the first built-in one, else empty.
QString preselection(const QList<CustomPreset>& others);

}
