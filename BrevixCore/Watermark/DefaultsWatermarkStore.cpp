#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"

#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Json/JsonText.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

QList<SavedWatermark> DefaultsWatermarkStore::load() const
{
    const std::optional<QByteArray> data = m_defaults.dataValue(DefaultsKeys::watermarks);
    if (!data)
        return {};
    const std::optional<nlohmann::json> array = parseJsonText(*data);
    if (!array)
        return {};
    return readJsonEntries<SavedWatermark>(*array);
}

void DefaultsWatermarkStore::save(const QList<SavedWatermark>& library)
{
    nlohmann::json array = nlohmann::json::array();
    for (const SavedWatermark& row : library)
        array.push_back(row.toJson());
    m_defaults.setData(DefaultsKeys::watermarks, jsonText(array));
}

bool DefaultsWatermarkStore::migrated() const
{
    return m_defaults.boolValue(DefaultsKeys::watermarksMigrated);
}

void DefaultsWatermarkStore::markMigrated()
{
    m_defaults.setBool(DefaultsKeys::watermarksMigrated, true);
}
