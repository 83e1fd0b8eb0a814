// Operations that other areas of the model own, in the simplest form the core needs until each
// area is built: the snapshot flow, the initialisers and the ready count already call them. An
// area that builds one moves it into its own source and deletes it here.

#include "BrevixUI/AppModel/AppModel.h"

#include "BrevixCore/Presets/PresetFile.h"

// ---- Presets and watermarks ----

std::optional<QString> AppModel::importPreset(const QString& path)
{
    MainThread::require("AppModel::importPreset");
    // Until the presets area keeps imported presets, a file is only checked, so that a broken one
    // is still named to the user.
    const auto read = PresetFile::read(path);
    if (const auto* problem = std::get_if<PresetFile::Problem>(&read))
        return PresetFile::text(*problem);
    return std::nullopt;
}
