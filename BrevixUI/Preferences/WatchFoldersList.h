#pragma once
// What a preset id stands for in a watch folder: the settings a folder takes when the user picks
// that preset for it, or when the preset it used is deleted and another is chosen in its place.
// The watch-folder list of the Settings window and the app model both ask it.

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QList>
#include <QString>

#include <optional>

namespace WatchFoldersList {

// The settings of the first user preset with the id; else the default settings with the built-in
// preset of that id applied; else none. User presets win over a built-in one of the same id.
std::optional<CompressionSettings> settings(const QString& presetID, const QList<CustomPreset>& customPresets);

}
