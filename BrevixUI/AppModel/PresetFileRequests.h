#pragma once
// The panels' questions for preset files, the same wherever a preset is exported or imported
// (the File menu's commands, the preset editor): one preset file or plain JSON to open, and a
// preset file to write under the preset's name made into one file name, and the writing of it.

#include "BrevixUI/AppModel/ModelDialogs.h"

#include "BrevixCore/Presets/CustomPreset.h"
#include "Platform/Errors/PlatformError.h"

#include <optional>

namespace PresetFileRequests {

ModelDialogs::OpenFileRequest open();
ModelDialogs::SaveFileRequest save(const CustomPreset& preset);

// Writes the preset where the save panel said, whole or not at all. A name without the preset
// extension gets it: a file without it would be taken for something else when it comes back. A
// file there is replaced only when the user agreed to replace exactly that one, not the one with
// the extension added.
std::optional<PlatformError> write(const CustomPreset& preset, const ModelDialogs::SaveFileChoice& choice);

}
