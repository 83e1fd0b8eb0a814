// What the General pane shows, as plain values: the option lists of its choices, the texts of its
// Keyboard and Trackpad rows, which groups it has, and the sections of the preset-on-drop menu.
// The pane validates nothing: a stored value outside a list selects no option and stays stored.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixUI/Rail/PresetSectionPlan.h"
#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace GeneralPanePlan {

QList<RailOption<QString>> themeOptions();
// 100 % to 200 %, each tagged by its percentage as a number.
QList<RailOption<double>> textSizeOptions();
// "Automatic" for 0, then 1, 2, 4 and 8.
QList<RailOption<qint64>> imagesAtOnceOptions();

inline constexpr const char* keyboardTitle = "Control everything without the mouse";
inline constexpr const char* keyboardExplanation =
    "Tab moves between every control, and Space presses the one in focus; on this desktop that is always on. "
    "Menu shortcuts and Escape work too.";

// The groups' titles, in order: Trackpad only when something can play a click under the
// fingers, Updates only with an updater.
QStringList groupTitles(bool hasHaptics, bool hasUpdater);

// One choice of the preset-on-drop menu: a saved preset, a built-in one, or the last settings.
struct OnDropRow
{
    struct LastUsed
    {
        bool operator==(const LastUsed&) const = default;
    };
    std::variant<CustomPreset, Preset, LastUsed> kind;

    // What a pick stores under "startingPreset".
    QString id() const;
    // The menu item's words, before the menu's own escaping.
    QString text() const;
};

struct OnDropSection
{
    std::optional<QString> heading;
    QList<OnDropRow> rows;

    QString id() const { return heading.value_or(QString()); }
};

inline constexpr const char* yourPresetsHeading = "Your presets";
inline constexpr const char* lastUsedText = "Last used";
inline constexpr const char* lastUsedID = "last";

// "Your presets" (when there are any), then the built-ins with "Last used" last.
QList<OnDropSection> onDropSections(const QList<CustomPreset>& customPresets);
// The sections as menu entries: a heading as a disabled entry, a separator between sections.
QList<PresetMenuEntry> onDropMenu(const QList<OnDropSection>& sections);
// The words of the item tagged `id`; none when no item is.
std::optional<QString> onDropTitle(const QList<OnDropSection>& sections, const QString& id);

}
