// Measuring: compressing pictures only to show what they would weigh, while compress-on-drop is
// off. The picture left open for the settle time, the picture the user looks at, and every queued
// picture while the grid shows sizes are asked for; such results are bookkeeping, not the user's
// work, so they are masked as still queued and kept out of the progress, the finished count and
// the quit warning until the user edits or compresses the picture. Also the totals of the last
// finished batch.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"

#include "BrevixUI/AppModel/AskChain.h"
#include "BrevixUI/AppModel/MainWindowTallies.h"

#include <QPromise>
#include <QTimer>

#include <algorithm>

namespace {

QFuture<void> queueOnly(CompressionEngine& engine, const QSet<int>& ids)
{
    return engine.queue(ids).then(QtFuture::Launch::Sync, [](int) {});
}

} // namespace

void AppModel::scheduleLiveMeasure()
{
    MainThread::require("AppModel::scheduleLiveMeasure");
    if (m_liveMeasureTask)
        m_liveMeasureTask->cancel();
    const std::optional<int> target = m_croppingItemID ? m_croppingItemID : m_previewItemID;
    if (!m_liveSizesWhenOpened || !target) {
        setLiveMeasureTask(nullptr);
        return;
    }
    // A picture passed over quickly is never asked for: the ask waits for the settle time, and a
    // later schedule (another picture opened, this one closed) calls it off.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto task = std::make_shared<QFuture<void>>(promise->future());
    const int id = *target;
    QTimer::singleShot(std::max(m_liveSettle, std::chrono::milliseconds(0)), this, [this, task, promise, id] {
        const std::optional<int> open = m_croppingItemID ? m_croppingItemID : m_previewItemID;
        if (!task->isCanceled() && open == id)
            askLiveMeasure(id);
        promise->finish();
    });
    setLiveMeasureTask(task);
}

void AppModel::askLiveMeasure(int id)
{
    MainThread::require("AppModel::askLiveMeasure");
    const std::optional<BatchItem> found = item(id);
    if (!found || !found->status.is(ItemStatus::Kind::queued) || found->resultBytes() || m_measuringNow.contains(id)
        || compressOnDropInForce())
        return;
    setLookedAtOnly(m_lookedAtOnly + QSet<int>{id});
    setMeasuringNow(m_measuringNow + QSet<int>{id});
    setLiveAsks(m_liveAsks + QSet<int>{id});
    setAskChain(AskChain::append(m_askChain, m_engine, [id](CompressionEngine& engine) {
        return queueOnly(engine, {id});
    }));
}

void AppModel::withdrawLiveAsk(int id)
{
    MainThread::require("AppModel::withdrawLiveAsk");
    // While the grid shows sizes the picture is wanted anyway.
    if (m_gridSizes != GridSizes::off || !m_liveAsks.contains(id) || !m_measuringNow.contains(id))
        return;
    const std::optional<BatchItem> found = item(id);
    // A picture whose compression has started is left to finish.
    if (!found || !found->status.is(ItemStatus::Kind::queued))
        return;
    setLiveAsks(m_liveAsks - QSet<int>{id});
    setMeasuringNow(m_measuringNow - QSet<int>{id});
    // Behind the ask it takes back, so it never overtakes it.
    setAskChain(AskChain::append(m_askChain, m_engine, [id](CompressionEngine& engine) {
        return engine.unqueue({id});
    }));
}

void AppModel::markMeasured(int id)
{
    MainThread::require("AppModel::markMeasured");
    const std::optional<BatchItem> found = item(id);
    if (!found || found->resultBytes() || found->status.is(ItemStatus::Kind::failed))
        return;
    // While compress-on-drop is in force the engine compresses the picture as the user's work:
    // marking it looked-at-only would hide that work as never compressed. It is still asked for,
    // so that it comes first.
    if (!compressOnDropInForce()) {
        setLookedAtOnly(m_lookedAtOnly + QSet<int>{id});
        setMeasuringNow(m_measuringNow + QSet<int>{id});
    }
    // Looked at on purpose: closing the picture no longer takes the request back.
    setLiveAsks(m_liveAsks - QSet<int>{id});
    afterEngine(m_engine->queue(QSet<int>{id}), [](int) {});
}

void AppModel::measureForGridSizes()
{
    MainThread::require("AppModel::measureForGridSizes");
    if (m_gridSizes == GridSizes::off || compressOnDropInForce())
        return;
    QSet<int> waiting;
    for (const BatchItem& candidate : std::as_const(m_snapshot.items)) {
        if (candidate.status.is(ItemStatus::Kind::queued) && !m_measuringNow.contains(candidate.id))
            waiting.insert(candidate.id);
    }
    if (waiting.isEmpty())
        return;
    setLookedAtOnly(m_lookedAtOnly + waiting);
    setMeasuringNow(m_measuringNow + waiting);
    // One request for all of them; the engine takes them in batch order.
    setAskChain(AskChain::append(m_askChain, m_engine, [waiting](CompressionEngine& engine) {
        return queueOnly(engine, waiting);
    }));
}

bool AppModel::wantsRemeasure(int id) const
{
    MainThread::require("AppModel::wantsRemeasure");
    if (m_previewItemID == id && (m_preview->previewComparing() || m_liveSizesWhenOpened))
        return true;
    if (m_croppingItemID == id)
        return true;
    return m_gridSizes != GridSizes::off;
}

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

int AppModel::unsavedCount() const
{
    MainThread::require("AppModel::unsavedCount");
    return int(std::count_if(m_snapshot.items.cbegin(), m_snapshot.items.cend(), [this](const BatchItem& item) {
        const bool unsaved = item.status.is(ItemStatus::Kind::processing) || item.status.is(ItemStatus::Kind::ready);
        return unsaved && (!m_lookedAtOnly.contains(item.id) || m_changedSinceLooked.contains(item.id));
    }));
}

AppModel::AskedWorkProgress AppModel::askedWorkProgress() const
{
    MainThread::require("AppModel::askedWorkProgress");
    AskedWorkProgress progress;
    // Work is running for the user as the masked snapshot says (maskedSnapshot): the engine's
    // word, or with pictures only looked at, a picture that counts in work; found without
    // copying the batch on every snapshot.
    bool askedRunning = false;
    for (const BatchItem& item : std::as_const(m_snapshot.items)) {
        const bool counts = item.status.is(ItemStatus::Kind::saved) || item.hasEarlierSave
                         || !m_lookedAtOnly.contains(item.id);
        if (!counts)
            continue;
        ++progress.total;
        if (!item.status.isQueuedOrProcessing())
            ++progress.done;
        askedRunning = askedRunning || item.status.is(ItemStatus::Kind::processing);
    }
    progress.working = (m_lookedAtOnly.isEmpty() ? m_snapshot.isProcessing : askedRunning) && progress.total > 0;
    return progress;
}

void AppModel::updateLastBatchTotals()
{
    MainThread::require("AppModel::updateLastBatchTotals");
    // The set of the batch's pictures is made only when there are totals to check or to store,
    // not on every snapshot of a run.
    std::optional<QSet<int>> batchIDs;
    const auto batch = [this, &batchIDs]() -> const QSet<int>& {
        if (!batchIDs) {
            batchIDs.emplace();
            batchIDs->reserve(m_snapshot.items.size());
            for (const BatchItem& item : std::as_const(m_snapshot.items))
                batchIDs->insert(item.id);
        }
        return *batchIDs;
    };
    // Totals of another set of pictures would describe a batch that is no longer there.
    if (m_lastBatchTotals && (m_lastBatchTotals->ids.size() != m_snapshot.items.size() || m_lastBatchTotals->ids != batch()))
        setLastBatchTotals(std::nullopt);
    if (MainWindowTallies::countMatching(m_snapshot.items))
        setLastBatchTotals(BatchTotals{batch(), m_snapshot.totalOriginalBytes(), m_snapshot.totalResultBytes()});
}
