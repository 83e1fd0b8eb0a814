#pragma once
// Which preset the batch settings are, as the rail's preset menu names it: a function of the
// settings and the user's presets alone, so the name is the same whatever road led to the
// settings (a preset chosen, a hand edit and its undo, Settings closing, a restart).
//
// File names never count: the naming rule, the save layout and the output rows' names and
// suffixes follow the user from batch to batch. A user preset is named while the settings are its
// own settings in every other field. A built-in preset carries less: Settings' recipe defaults
// (colour, metadata, progressive scans, PNG colours, chroma, sharpening) are written over
// whichever preset a batch starts from, so they never count against one; in every other field
// (format, quality, size and shape, target, effort, watermark, output rows, crop start) the
// settings must be the preset's own.

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QList>
#include <QString>

#include <optional>

namespace PresetInForce {

// The first user preset, in their order, that the settings are; else the first built-in preset,
// in table order; else none ("Custom").
std::optional<QString> id(const CompressionSettings& settings, const QList<CustomPreset>& customPresets);

}
