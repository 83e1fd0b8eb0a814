#pragma once
// Batch items made by hand: a name, a size and a state, nothing compressed for real. No model
// here, so that a test of plain values does not compile the app model (QueueItems.h adds one).

#include "BrevixCore/Batch/BatchItem.h"
#include "BrevixCore/Batch/BatchSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
