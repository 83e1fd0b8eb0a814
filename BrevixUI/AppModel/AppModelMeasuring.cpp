// Measuring: compressing pictures only to show what they would weigh, while compress-on-drop is
// off. The picture left open for the settle time, the picture the user looks at, and every queued
// picture while the grid shows sizes are asked for; such results are bookkeeping, not the user's
// work, so they are masked as still queued and kept out of the progress, the finished count and
// the quit warning until the user edits or compresses the picture. Also the totals of the last
// finished batch.

#include "BrevixUI/AppModel/AppModelMeasuring.h"

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"

#include "BrevixUI/AppModel/AskChain.h"
#include "BrevixUI/AppModel/MainWindowTallies.h"
#include "BrevixUI/AppModel/ViewPreferenceKeys.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QPromise>
#include <QTimer>

#include <algorithm>

namespace {

QFuture<void> queueOnly(CompressionEngine& engine, const QSet<int>& ids)
{
    // Only the end of the queueing matters here, not how many were queued.
    return QFuture<void>(engine.queue(ids));
}

} // namespace

void AppModelMeasuring::scheduleLiveMeasure()
{
    MainThread::require("AppModelMeasuring::scheduleLiveMeasure");
    if (m_liveMeasureTask)
        m_liveMeasureTask->cancel();
    const std::optional<int> target = model().croppingItemID() ? model().croppingItemID() : model().previewItemID();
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
        const std::optional<int> open = model().croppingItemID() ? model().croppingItemID() : model().previewItemID();
        if (!task->isCanceled() && open == id)
            askLiveMeasure(id);
        promise->finish();
    });
    setLiveMeasureTask(task);
}

void AppModelMeasuring::askLiveMeasure(int id)
{
    MainThread::require("AppModelMeasuring::askLiveMeasure");
    const std::optional<BatchItem> found = model().item(id);
    if (!found || !found->status.is(ItemStatus::Kind::queued) || found->resultBytes() || m_measuringNow.contains(id)
        || compressOnDropInForce())
        return;
    setLookedAtOnly(m_lookedAtOnly + QSet<int>{id});
    setMeasuringNow(m_measuringNow + QSet<int>{id});
    setLiveAsks(m_liveAsks + QSet<int>{id});
    setAskChain(AskChain::append(m_askChain, model().engine(), [id](CompressionEngine& engine) {
        return queueOnly(engine, {id});
    }));
}

void AppModelMeasuring::withdrawLiveAsk(int id)
{
    MainThread::require("AppModelMeasuring::withdrawLiveAsk");
    // While the grid shows sizes the picture is wanted anyway.
    if (m_gridSizes != GridSizes::off || !m_liveAsks.contains(id) || !m_measuringNow.contains(id))
        return;
    const std::optional<BatchItem> found = model().item(id);
    // A picture whose compression has started is left to finish.
    if (!found || !found->status.is(ItemStatus::Kind::queued))
        return;
    setLiveAsks(m_liveAsks - QSet<int>{id});
    setMeasuringNow(m_measuringNow - QSet<int>{id});
    // Behind the ask it takes back, so it never overtakes it.
    setAskChain(AskChain::append(m_askChain, model().engine(), [id](CompressionEngine& engine) {
        return engine.unqueue({id});
    }));
}

void AppModelMeasuring::markMeasured(int id)
{
    MainThread::require("AppModelMeasuring::markMeasured");
    const std::optional<BatchItem> found = model().item(id);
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
    model().afterEngine(model().engine()->queue(QSet<int>{id}), [](int) {});
}

void AppModelMeasuring::measureForGridSizes()
{
    MainThread::require("AppModelMeasuring::measureForGridSizes");
    if (m_gridSizes == GridSizes::off || compressOnDropInForce())
        return;
    QSet<int> waiting;
    for (const BatchItem& candidate : std::as_const(model().snapshot().items)) {
        if (candidate.status.is(ItemStatus::Kind::queued) && !m_measuringNow.contains(candidate.id))
            waiting.insert(candidate.id);
    }
    if (waiting.isEmpty())
        return;
    setLookedAtOnly(m_lookedAtOnly + waiting);
    setMeasuringNow(m_measuringNow + waiting);
    // One request for all of them; the engine takes them in batch order.
    setAskChain(AskChain::append(m_askChain, model().engine(), [waiting](CompressionEngine& engine) {
        return queueOnly(engine, waiting);
    }));
}

bool AppModelMeasuring::wantsRemeasure(int id) const
{
    MainThread::require("AppModelMeasuring::wantsRemeasure");
    if (model().previewItemID() == id && (model().preview().previewComparing() || m_liveSizesWhenOpened))
        return true;
    if (model().croppingItemID() == id)
        return true;
    return m_gridSizes != GridSizes::off;
}

BatchSnapshot AppModelMeasuring::maskedSnapshot(const BatchSnapshot& snapshot) const
{
    MainThread::require("AppModelMeasuring::maskedSnapshot");
    if (m_lookedAtOnly.isEmpty())
        return snapshot;
    BatchSnapshot masked = snapshot;
    masked.forgetChanges();
    for (BatchItem& item : masked.items) {
        if (!m_lookedAtOnly.contains(item.id) || item.status.is(ItemStatus::Kind::saved) || item.hasEarlierSave)
            continue;
        item.status = ItemStatus::queued();
        item.compressedBytes.reset();
        item.outputs.clear();
        item.version = {}; // no longer the published copy
    }
    masked.isProcessing = std::any_of(masked.items.cbegin(), masked.items.cend(), [](const BatchItem& item) {
        return item.status.is(ItemStatus::Kind::processing);
    });
    return masked;
}

int AppModelMeasuring::unsavedCount() const
{
    MainThread::require("AppModelMeasuring::unsavedCount");
    return int(std::count_if(model().snapshot().items.cbegin(), model().snapshot().items.cend(), [this](const BatchItem& item) {
        const bool unsaved = item.status.is(ItemStatus::Kind::processing) || item.status.is(ItemStatus::Kind::ready);
        return unsaved && (!m_lookedAtOnly.contains(item.id) || m_changedSinceLooked.contains(item.id));
    }));
}

AppModelMeasuring::AskedWorkProgress AppModelMeasuring::askedWorkProgress() const
{
    MainThread::require("AppModelMeasuring::askedWorkProgress");
    AskedWorkProgress progress;
    // Without pictures only looked at, every picture counts: the snapshot's own tally answers.
    if (m_lookedAtOnly.isEmpty()) {
        const BatchSnapshot& snapshot = model().snapshot();
        progress.total = int(snapshot.items.size());
        progress.done = snapshot.settledCount();
        progress.working = snapshot.isProcessing && progress.total > 0;
        return progress;
    }
    // Work is running for the user as the masked snapshot says (maskedSnapshot): the engine's
    // word, or with pictures only looked at, a picture that counts in work; found without
    // copying the batch on every snapshot.
    bool askedRunning = false;
    for (const BatchItem& item : std::as_const(model().snapshot().items)) {
        const bool counts = item.status.is(ItemStatus::Kind::saved) || item.hasEarlierSave
                         || !m_lookedAtOnly.contains(item.id);
        if (!counts)
            continue;
        ++progress.total;
        if (!item.status.isQueuedOrProcessing())
            ++progress.done;
        askedRunning = askedRunning || item.status.is(ItemStatus::Kind::processing);
    }
    progress.working = (m_lookedAtOnly.isEmpty() ? model().snapshot().isProcessing : askedRunning) && progress.total > 0;
    return progress;
}

void AppModelMeasuring::updateLastBatchTotals()
{
    MainThread::require("AppModelMeasuring::updateLastBatchTotals");
    // The set of the batch's pictures is made only when there are totals to check or to store,
    // not on every snapshot of a run.
    std::optional<QSet<int>> batchIDs;
    const auto batch = [this, &batchIDs]() -> const QSet<int>& {
        if (!batchIDs) {
            batchIDs.emplace();
            batchIDs->reserve(model().snapshot().items.size());
            for (const BatchItem& item : std::as_const(model().snapshot().items))
                batchIDs->insert(item.id);
        }
        return *batchIDs;
    };
    // Totals of another set of pictures would describe a batch that is no longer there.
    if (m_lastBatchTotals && (m_lastBatchTotals->ids.size() != model().snapshot().items.size() || m_lastBatchTotals->ids != batch()))
        setLastBatchTotals(std::nullopt);
    if (MainWindowTallies::countMatching(model().snapshot().items))
        setLastBatchTotals(BatchTotals{batch(), model().snapshot().totalOriginalBytes(), model().snapshot().totalResultBytes()});
}

void AppModelMeasuring::setMeasuringNow(QSet<int> value)
{
    assign(m_measuringNow, std::move(value), &AppModelMeasuring::measuringNowChanged);
}

void AppModelMeasuring::setLiveSizesWhenOpened(bool value)
{
    if (!assign(m_liveSizesWhenOpened, value, &AppModelMeasuring::liveSizesWhenOpenedChanged))
        return;
    if (m_viewPreferences)
        m_viewPreferences->setBool(ViewPreferenceKeys::liveSizesWhenOpened, value);
    scheduleLiveMeasure();
}

void AppModelMeasuring::setGridSizes(GridSizes value)
{
    if (!assign(m_gridSizes, value, &AppModelMeasuring::gridSizesChanged))
        return;
    if (m_viewPreferences)
        m_viewPreferences->setString(ViewPreferenceKeys::gridSizes, storedNameText(value));
    measureForGridSizes();
}

void AppModelMeasuring::setViewPreferences(std::shared_ptr<DefaultsStore> value)
{
    assign(m_viewPreferences, std::move(value), &AppModelMeasuring::viewPreferencesChanged);
}

void AppModelMeasuring::setLiveSettle(std::chrono::milliseconds value)
{
    assign(m_liveSettle, std::move(value), &AppModelMeasuring::liveSettleChanged);
}

void AppModelMeasuring::setLiveMeasureTask(TaskHandle value)
{
    assign(m_liveMeasureTask, std::move(value), &AppModelMeasuring::liveMeasureTaskChanged);
}

void AppModelMeasuring::setLiveAsks(QSet<int> value)
{
    assign(m_liveAsks, std::move(value), &AppModelMeasuring::liveAsksChanged);
}

void AppModelMeasuring::setAskChain(TaskHandle value)
{
    assign(m_askChain, std::move(value), &AppModelMeasuring::askChainChanged);
}

void AppModelMeasuring::setLastBatchTotals(std::optional<BatchTotals> value)
{
    assign(m_lastBatchTotals, std::move(value), &AppModelMeasuring::lastBatchTotalsChanged);
}

void AppModelMeasuring::setAskedWorkSeen(bool value)
{
    assign(m_askedWorkSeen, std::move(value), &AppModelMeasuring::askedWorkSeenChanged);
}

void AppModelMeasuring::setLookedAtOnly(QSet<int> value)
{
    assign(m_lookedAtOnly, std::move(value), &AppModelMeasuring::lookedAtOnlyChanged);
}

void AppModelMeasuring::setChangedSinceLooked(QSet<int> value)
{
    assign(m_changedSinceLooked, std::move(value), &AppModelMeasuring::changedSinceLookedChanged);
}

// Its meta-object code is built with this source, not in one file with every area's, so that a
// change to this header recompiles no other area.
#include "moc_AppModelMeasuring.cpp"
