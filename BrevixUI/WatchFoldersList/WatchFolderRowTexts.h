// The words and choices of one watch-folder row, worked out from the folder alone: the preset its
// settings belong to, the preset menu, the line under the folder's name and the example of what a
// new picture becomes. Pure; any thread.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/WatchFolders/WatchFolder.h"

#include <QList>
#include <QString>

#include <optional>

namespace WatchFolderRowTexts {

// The menu's tag for settings that match no preset; no preset carries it.
inline const QString customID = QStringLiteral("__custom__");

// The id of the first saved preset whose settings equal `settings`, else of the first built-in
// preset whose own settings (Preset::settings) they are, else customID.
QString presetID(const CompressionSettings& settings, const QList<CustomPreset>& customPresets);

struct MenuEntry
{
    bool isHeading = false; // a section's title: shown, never chosen
    QString title;
    QString tag;            // the preset id an entry stands for
    bool operator==(const MenuEntry&) const = default;
};

// "Custom" only while `current` is customID, "Your presets" only with saved presets, then each
// group of built-in presets under its title; every preset named as the rail's menu names it, so
// the two "Web" presets read apart.
QList<MenuEntry> presetMenu(const QString& current, const QList<CustomPreset>& customPresets);

// The folder with the whole settings of the preset `id`; none when the id names no preset
// ("Custom" among them), so nothing is written.
std::optional<WatchFolder> choosingPreset(const WatchFolder& folder, const QString& id,
                                          const QList<CustomPreset>& customPresets);

// The last component of a path ("" for "/").
QString lastComponent(const QString& path);

// "in <parent> → <destination>", or "→ <destination>" for a folder right under "/".
QString subtitle(const WatchFolder& folder);

// "hero-shot.png → <destination>/<output name>", with "  ·  original → Done/" when originals move.
QString exampleLine(const WatchFolder& folder);

// The accessible names of the row's controls.
QString switchName(const WatchFolder& folder);     // "Watch <name>"
QString disclosureName(const WatchFolder& folder); // "Settings for <name>"
QString removeName(const WatchFolder& folder);     // "Stop watching <name>"

}
