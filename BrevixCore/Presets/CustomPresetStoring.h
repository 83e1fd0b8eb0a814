#pragma once

// Where saved presets are kept. The application keeps them in the preferences
// (DefaultsCustomPresetStore); sample and preview models keep them in memory.

#include "BrevixCore/Presets/CustomPreset.h"

#include <QList>

class CustomPresetStoring
{
public:
    virtual ~CustomPresetStoring() = default;

    virtual QList<CustomPreset> load() const = 0;
    // Replaces everything stored with the list.
    virtual void save(const QList<CustomPreset>& presets) = 0;
};
