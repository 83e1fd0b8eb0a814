/*
 * Keeps the library and its migration flag in members behind one mutex; a load followed by a save
 * is two separate locked steps, not one atomic change.
 */
#include "BrevixCore/Watermark/MemoryWatermarkStore.h"

#include <QMutexLocker>

QList<SavedWatermark> MemoryWatermarkStore::load() const
{
    const QMutexLocker locker(&m_lock);
    return m_marks;
}

void MemoryWatermarkStore::save(const QList<SavedWatermark>& library)
{
    const QMutexLocker locker(&m_lock);
    m_marks = library;
}

bool MemoryWatermarkStore::migrated() const
{
    const QMutexLocker locker(&m_lock);
    return m_migrated;
}

void MemoryWatermarkStore::markMigrated()
{
    const QMutexLocker locker(&m_lock);
    m_migrated = true;
}
