#pragma once

// Saved presets in the preferences: one compact JSON array under "customPresets", written whole on
// every change and read entry by entry, so one damaged entry costs only itself. Loading never
// fails: missing or foreign data reads as no presets.

#include "BrevixCore/Presets/CustomPresetStoring.h"

class DefaultsStore;

class DefaultsCustomPresetStore : public CustomPresetStoring
{
public:
    static inline const QString key = QStringLiteral("customPresets");

    // The store must outlive this one.
    explicit DefaultsCustomPresetStore(DefaultsStore& defaults) : m_defaults(defaults) {}

    QList<CustomPreset> load() const override;
    void save(const QList<CustomPreset>& presets) override;

private:
    DefaultsStore& m_defaults;
};
