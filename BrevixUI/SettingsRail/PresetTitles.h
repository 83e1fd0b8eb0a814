// How a preset is named wherever the user picks one (the rail's preset menu and its replacement
// picker, Settings' On drop and clipboard menus, a watch folder's "Compress with"): one function,
// so that the menus never disagree and two built-in presets that share a label ("Web" in JPEG and
// in WebP) are told apart everywhere by their detail.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Presets/Preset.h"

#include <QString>

namespace PresetTitles {

// "Web · JPEG 75, max 2560 px"; the label alone when there is no detail.
QString of(const Preset& preset);
// The name the user gave it, on one line.
QString of(const CustomPreset& preset);

}
