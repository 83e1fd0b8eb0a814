#pragma once
// A preset store that keeps nothing: it loads the presets it was seeded with and forgets every
// save. Models built around given pictures (proofs, snapshots) use it so that the user's presets
// are never read or written.

#include "BrevixCore/Presets/CustomPresetStoring.h"

class MemoryPresetStore : public CustomPresetStoring
{
public:
    explicit MemoryPresetStore(QList<CustomPreset> seed = {}) : seed(std::move(seed)) {}

    QList<CustomPreset> load() const override { return seed; }
    void save(const QList<CustomPreset>&) override {}

    QList<CustomPreset> seed;
};
