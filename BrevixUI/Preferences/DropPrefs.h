#pragma once
// What a new batch starts with, read from the preferences the Settings window keeps: the starting
// recipe (a built-in preset, one of the user's presets, or the settings last worked with), the
// recipe defaults of new drops (naming, colour, metadata, progressive JPEG, PNG colours, chroma,
// sharpening) and the two switches for dropped folders.
//
// Nothing is cached: every call reads the store afresh. A key that is missing or holds a value of
// the wrong kind gives its fallback, and a stored enumeration matches only its exact text; nothing
// is ever repaired in the store by reading it.

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "BrevixCore/Settings/ColourHandling.h"
#include "BrevixCore/Settings/CompressionSettings.h"
#include "BrevixCore/Settings/MetadataPolicy.h"
#include "BrevixCore/Settings/NamingRule.h"

#include <QList>

#include <optional>

class DefaultsStore;

namespace DropPrefs {

// By "startingPreset" ("web" when absent): "last" gives the stored last recipe, else the default
// settings; a user preset's id gives its settings exactly (user presets are looked at first); a
// built-in preset's id gives that preset's own settings (Preset::settings); anything else gives
// the default settings. The launch then folds the recipe defaults below over whichever it gave.
CompressionSettings startingRecipe(const DefaultsStore& store, const QList<CustomPreset>& customPresets);
// The settings stored under "lastRecipe"; none when missing, not data or not readable settings.
std::optional<CompressionSettings> lastRecipe(const DefaultsStore& store);
// Stores the settings as JSON under "lastRecipe"; when they cannot be written the old value stays.
void setLastRecipe(DefaultsStore& store, const CompressionSettings& settings);

// True unless the key holds the Boolean false.
bool lookInsideSubfolders(const DefaultsStore& store);
bool keepFolderStructure(const DefaultsStore& store);
bool progressiveJPEG(const DefaultsStore& store);
bool reducePNGColours(const DefaultsStore& store);
bool sharpenAfterResize(const DefaultsStore& store);

// The style from "naming" (suffix for anything else), the affix from "suffix" whatever the style
// ("-web" when absent), no find or replacement text.
NamingRule naming(const DefaultsStore& store);
// Writes the affix to "suffix", then the style's name to "naming" (whoever follows "naming" finds
// the affix of the new style already there); find and replacement are not stored.
void setNaming(DefaultsStore& store, const NamingRule& rule);

ColourHandling colourHandling(const DefaultsStore& store); // keepOriginalProfile unless "convertToSRGB"
MetadataKeep metadataKeep(const DefaultsStore& store);     // allButLocation for anything unknown
ChromaSubsampling chromaSubsampling(const DefaultsStore& store); // auto for anything unknown

} // namespace DropPrefs
