#pragma once
// Lists of records kept under one preferences key as a JSON array (presets, history, watch
// folders, watermarks). Reading is lenient: unreadable data gives an empty list, and an entry
// that cannot be read is skipped while the others are kept.

#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Json/JsonText.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QList>
#include <QString>

template<JsonRecord T>
QList<T> readStoredRecords(const DefaultsStore& defaults, const QString& key)
{
    const std::optional<QByteArray> data = defaults.dataValue(key);
    if (!data)
        return {};
    const std::optional<nlohmann::json> array = parseJsonText(*data);
    if (!array)
        return {};
    return readJsonEntries<T>(*array);
}

// The records as the JSON text stored under a key.
template<typename T>
QByteArray storedRecordsText(const QList<T>& records)
{
    nlohmann::json array = nlohmann::json::array();
    for (const T& record : records)
        array.push_back(record.toJson());
    return jsonText(array);
}
