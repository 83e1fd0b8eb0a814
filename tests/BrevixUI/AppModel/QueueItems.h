#pragma once
// Batch items made by hand for the queue's tests: a name, a size and a state, nothing compressed
// for real. A model around them keeps them until a test gives it another snapshot.

#include "AppModelFixture.h"

#include <initializer_list>

namespace QueueItems {

inline BatchItem item(int id, const QString& fileName, qint64 originalBytes = 1000,
                      ItemStatus status = ItemStatus::queued(), std::optional<qint64> compressedBytes = std::nullopt)
{
    BatchItem made;
    made.id = id;
    made.fileName = fileName;
    made.sourceURL = QStringLiteral("/pictures/") + fileName;
    made.originalBytes = originalBytes;
    made.status = status;
    made.compressedBytes = compressedBytes;
    return made;
}

inline QList<int> ids(const QList<BatchItem>& items)
{
    QList<int> result;
    for (const BatchItem& i : items)
        result.append(i.id);
    return result;
}

inline QStringList names(const QList<BatchItem>& items)
{
    QStringList result;
    for (const BatchItem& i : items)
        result.append(i.displayName());
    return result;
}

inline BatchSnapshot snapshotOf(const QList<BatchItem>& items, bool processing = false)
{
    BatchSnapshot snapshot;
    snapshot.items = items;
    snapshot.isProcessing = processing;
    return snapshot;
}

} // namespace QueueItems

// A model around hand-made pictures that does not follow its engine.
class QueueFixture : public AppModelFixture
{
protected:
    std::unique_ptr<AppModel> modelOf(const QList<BatchItem>& items)
    {
        return std::make_unique<AppModel>(items, CompressionSettings(), QList<CustomPreset>(), watchStore,
                                          QList<SavedWatermark>(), false, services());
    }
};
