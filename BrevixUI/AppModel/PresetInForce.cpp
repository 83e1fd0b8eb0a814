#include "BrevixUI/AppModel/PresetInForce.h"

#include "BrevixCore/Presets/Preset.h"

namespace {

// What is left to compare once the file names and the recipe defaults are set aside.
CompressionSettings withoutRecipeOrNames(CompressionSettings settings)
{
    const CompressionSettings defaults;
    // The switches linked to the metadata and the naming go with them.
    settings.setStripMetadata(defaults.stripMetadata());
    settings.metadata = defaults.metadata;
    settings.setKeepOriginalName(defaults.keepOriginalName());
    settings.colour = defaults.colour;
    settings.progressiveJPEG = defaults.progressiveJPEG;
    settings.reducePNGColours = defaults.reducePNGColours;
    settings.chromaSubsampling = defaults.chromaSubsampling;
    settings.sharpenAfterResize = defaults.sharpenAfterResize;
    return settings.ignoringNames();
}

}

namespace PresetInForce {

std::optional<QString> id(const CompressionSettings& settings, const QList<CustomPreset>& customPresets)
{
    const CompressionSettings unnamed = settings.ignoringNames();
    for (const CustomPreset& preset : customPresets) {
        if (preset.settings.ignoringNames() == unnamed)
            return preset.id;
    }
    const CompressionSettings plain = withoutRecipeOrNames(settings);
    for (const Preset& preset : Preset::builtIn()) {
        if (withoutRecipeOrNames(preset.settings()) == plain)
            return preset.id;
    }
    return std::nullopt;
}

}
