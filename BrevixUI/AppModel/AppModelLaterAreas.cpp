// Operations that other areas of the model own, in the simplest form the core needs until each
// area is built: the snapshot flow, the initialisers and the ready count already call them. An
// area that builds one moves it into its own source and deletes it here.

#include "BrevixUI/AppModel/AppModel.h"

#include <algorithm>

// ---- The open picture, measuring and totals ----

BatchSnapshot AppModel::maskedSnapshot(const BatchSnapshot& snapshot) const
{
    MainThread::require("AppModel::maskedSnapshot");
    if (m_lookedAtOnly.isEmpty())
        return snapshot;
    BatchSnapshot masked = snapshot;
    for (BatchItem& item : masked.items) {
        if (!m_lookedAtOnly.contains(item.id) || item.status.is(ItemStatus::Kind::saved) || item.hasEarlierSave)
            continue;
        item.status = ItemStatus::queued();
        item.compressedBytes.reset();
        item.outputs.clear();
    }
    masked.isProcessing = std::any_of(masked.items.cbegin(), masked.items.cend(), [](const BatchItem& item) {
        return item.status.is(ItemStatus::Kind::processing);
    });
    return masked;
}

AppModel::AskedWorkProgress AppModel::askedWorkProgress() const
{
    MainThread::require("AppModel::askedWorkProgress");
    AskedWorkProgress progress;
    for (const BatchItem& item : std::as_const(m_snapshot.items)) {
        const bool counts = item.status.is(ItemStatus::Kind::saved) || item.hasEarlierSave
                         || !m_lookedAtOnly.contains(item.id);
        if (!counts)
            continue;
        ++progress.total;
        if (!item.status.isQueuedOrProcessing())
            ++progress.done;
    }
    progress.working = maskedSnapshot(m_snapshot).isProcessing && progress.total > 0;
    return progress;
}

void AppModel::updateLastBatchTotals()
{
    MainThread::require("AppModel::updateLastBatchTotals");
}

void AppModel::measureForGridSizes()
{
    MainThread::require("AppModel::measureForGridSizes");
}
