#pragma once
// A library kept in memory, for models built from given rows that must not touch the user's
// preferences (design proofs, snapshots). Safe to share between threads.

#include "BrevixCore/Watermark/WatermarkStoring.h"

#include <QMutex>

class MemoryWatermarkStore : public WatermarkStoring
{
public:
    explicit MemoryWatermarkStore(const QList<SavedWatermark>& marks = {}, bool migrated = true)
        : m_marks(marks)
        , m_migrated(migrated)
    {
    }

    // A copy: later saves do not change a list already loaded.
    QList<SavedWatermark> load() const override;
    void save(const QList<SavedWatermark>& library) override;
    bool migrated() const override;
    void markMigrated() override;

private:
    mutable QMutex m_lock; // around each single read or write, never held across calls
    QList<SavedWatermark> m_marks;
    bool m_migrated;
};
