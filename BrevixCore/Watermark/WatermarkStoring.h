#pragma once
// Where the saved-watermark library is kept, and whether the marks that were in use before the
// library existed have been taken into it. The application keeps both in the preferences
// (DefaultsWatermarkStore); models built from given rows keep them in memory
// (MemoryWatermarkStore).

#include "BrevixCore/Watermark/SavedWatermark.h"

#include <QList>

class WatermarkStoring
{
public:
    virtual ~WatermarkStoring() = default;

    // Never fails: what cannot be read is left out.
    virtual QList<SavedWatermark> load() const = 0;
    // Replaces the whole stored list.
    virtual void save(const QList<SavedWatermark>& library) = 0;
    virtual bool migrated() const = 0;
    // Once set, the flag stays set.
    virtual void markMigrated() = 0;
};
