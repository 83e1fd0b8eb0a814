/*
 * Keeps the watermark list under one preferences key, rewritten whole by each save, and the
 * migrated flag under another; saving the list leaves the flag alone, so markMigrated has to be
 * called separately.
 */
#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"

#include "BrevixCore/Json/StoredRecords.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

QList<SavedWatermark> DefaultsWatermarkStore::load() const
{
    return readStoredRecords<SavedWatermark>(m_defaults, DefaultsKeys::watermarks);
}

void DefaultsWatermarkStore::save(const QList<SavedWatermark>& library)
{
    m_defaults.setData(DefaultsKeys::watermarks, storedRecordsText(library));
}

bool DefaultsWatermarkStore::migrated() const
{
    return m_defaults.boolValue(DefaultsKeys::watermarksMigrated);
}

void DefaultsWatermarkStore::markMigrated()
{
    m_defaults.setBool(DefaultsKeys::watermarksMigrated, true);
}
