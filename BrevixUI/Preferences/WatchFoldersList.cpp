/*
 * Scans the user's presets in list order and asks for a built-in one only when that scan finds
 * nothing.
 */
#include "BrevixUI/Preferences/WatchFoldersList.h"

#include "BrevixCore/Presets/Preset.h"

namespace WatchFoldersList {

std::optional<CompressionSettings> settings(const QString& presetID, const QList<CustomPreset>& customPresets)
{
    for (const CustomPreset& preset : customPresets) {
        if (preset.id == presetID)
            return preset.settings;
    }
    if (const std::optional<Preset> builtIn = Preset::withID(presetID))
        return builtIn->settings();
    return std::nullopt;
}

}
