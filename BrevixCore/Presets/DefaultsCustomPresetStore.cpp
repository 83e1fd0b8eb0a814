#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"

#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Json/JsonText.h"

#include "Platform/Defaults/DefaultsStore.h"

QList<CustomPreset> DefaultsCustomPresetStore::load() const
{
    const std::optional<QByteArray> data = m_defaults.dataValue(key);
    if (!data)
        return {};
    const std::optional<nlohmann::json> array = parseJsonText(*data);
    if (!array)
        return {};
    return readJsonEntries<CustomPreset>(*array);
}

void DefaultsCustomPresetStore::save(const QList<CustomPreset>& presets)
{
    nlohmann::json array = nlohmann::json::array();
    for (const CustomPreset& preset : presets)
        array.push_back(preset.toJson());
    m_defaults.setData(key, jsonText(array));
}
