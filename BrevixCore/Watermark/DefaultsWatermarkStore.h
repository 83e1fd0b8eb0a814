#pragma once
// The saved-watermark library in the preferences: one compact JSON array under "watermarks",
// written whole on every change and read row by row, so a damaged row costs only itself; the flag
// "watermarksMigrated" says the marks in use have been taken into the library.

#include "BrevixCore/Watermark/WatermarkStoring.h"

class DefaultsStore;

class DefaultsWatermarkStore : public WatermarkStoring
{
public:
    // The store must outlive this one.
    explicit DefaultsWatermarkStore(DefaultsStore& defaults) : m_defaults(defaults) {}

    // Nothing is written back, however much of the stored list was unreadable.
    QList<SavedWatermark> load() const override;
    void save(const QList<SavedWatermark>& library) override;
    bool migrated() const override;
    void markMigrated() override;

private:
    DefaultsStore& m_defaults;
};
