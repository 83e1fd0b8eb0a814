/*
 * Turns a watch folder into the strings and menu entries of its row, and turns a menu choice back
 * into a folder value. The id found by presetID is what presetMenu takes as `current`; a chosen
 * tag goes through choosingPreset, which hands back a changed copy for the caller to store. The
 * text functions shorten paths with lastComponent. Nothing here keeps state between calls.
 */
#include "BrevixUI/WatchFoldersList/WatchFolderRowTexts.h"

#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixUI/Preferences/WatchFoldersList.h"
#include "BrevixUI/SettingsRail/PresetTitles.h"

namespace WatchFolderRowTexts {

QString presetID(const CompressionSettings& settings, const QList<CustomPreset>& customPresets)
{
    // Saved presets are searched first, so one with the same settings as a built-in preset wins
    // over it.
    for (const CustomPreset& preset : customPresets) {
        if (preset.settings == settings)
            return preset.id;
    }
    // Built-in settings are made exactly as choosing one makes them, so a chosen built-in preset
    // is found again here.
    for (const Preset& preset : Preset::builtIn()) {
        if (preset.settings() == settings)
            return preset.id;
    }
    return customID;
}

QList<MenuEntry> presetMenu(const QString& current, const QList<CustomPreset>& customPresets)
{
    QList<MenuEntry> menu;
    if (current == customID)
        menu.append({false, QStringLiteral("Custom"), customID});
    if (!customPresets.isEmpty()) {
        menu.append({true, QStringLiteral("Your presets"), {}});
        for (const CustomPreset& preset : customPresets)
            menu.append({false, PresetTitles::of(preset), preset.id});
    }
    for (const auto& [group, presets] : Preset::grouped()) {
        menu.append({true, title(group), {}});
        for (const Preset& preset : presets)
            menu.append({false, PresetTitles::of(preset), preset.id});
    }
    return menu;
}

std::optional<WatchFolder> choosingPreset(const WatchFolder& folder, const QString& id,
                                          const QList<CustomPreset>& customPresets)
{
    const std::optional<CompressionSettings> settings = WatchFoldersList::settings(id, customPresets);
    if (!settings)
        return std::nullopt;
    // Only the settings are replaced. The copy keeps its id, by which WatchFoldersListState::write
    // finds the listed folder.
    WatchFolder chosen = folder;
    chosen.settings = *settings;
    return chosen;
}

QString lastComponent(const QString& path)
{
    QString trimmed = path;
    // The size check keeps a lone "/" from being chopped away: "/a/b//" becomes "/a/b", and "//"
    // becomes "/".
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (trimmed == QLatin1String("/"))
        return {};
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and a bare name comes back whole.
    // In "/a/b" the last slash is at 2, which gives "b".
    return trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {

QString parentPath(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    // A slash at 0 is the root itself and has to be kept: "/in" gives "/", while "/data/in" gives
    // "/data".
    return slash == 0 ? QStringLiteral("/") : trimmed.left(slash);
}

}

QString subtitle(const WatchFolder& folder)
{
    const QString destination = lastComponent(folder.destination);
    const QString parent = lastComponent(parentPath(folder.folder));
    if (!parent.isEmpty() && parent != QLatin1String("/"))
        return QStringLiteral("in ") + parent + QStringLiteral(" → ") + destination;
    return QStringLiteral("→ ") + destination;
}

QString exampleLine(const WatchFolder& folder)
{
    static const QString sample = QStringLiteral("hero-shot.png");
    // The sample runs through the folder's own naming settings, and the extension comes from the
    // output format, not from the sample's ".png".
    const QString output = Naming::outputBaseName(folder.settings.naming, sample, std::nullopt) + QLatin1Char('.')
                           + fileExtension(folder.settings.format);
    QString line = sample + QStringLiteral(" → ") + lastComponent(folder.destination) + QLatin1Char('/') + output;
    if (folder.afterwards == WatchFolder::Afterwards::moveToDone)
        line += QStringLiteral("  ·  original → Done/");
    return line;
}

QString switchName(const WatchFolder& folder)
{
    return QStringLiteral("Watch ") + lastComponent(folder.folder);
}

QString disclosureName(const WatchFolder& folder)
{
    return QStringLiteral("Settings for ") + lastComponent(folder.folder);
}

QString removeName(const WatchFolder& folder)
{
    return QStringLiteral("Stop watching ") + lastComponent(folder.folder);
}

}
