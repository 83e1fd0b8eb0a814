/*
 * Passes the preset list to and from the preferences through the shared stored-record helpers,
 * keeping no copy of its own.
 */
#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"

#include "BrevixCore/Json/StoredRecords.h"

#include "Platform/Defaults/DefaultsStore.h"

QList<CustomPreset> DefaultsCustomPresetStore::load() const
{
    return readStoredRecords<CustomPreset>(m_defaults, key);
}

void DefaultsCustomPresetStore::save(const QList<CustomPreset>& presets)
{
    m_defaults.setData(key, storedRecordsText(presets));
}
