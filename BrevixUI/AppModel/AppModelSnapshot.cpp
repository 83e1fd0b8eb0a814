// The engine bridge: following the engine's snapshots, deriving the model's state from each one,
// the one-line notice and the one-picture retry.

#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelQueue.h"
#include "BrevixUI/AppModel/AppModelFraming.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"

#include "BrevixUI/AppModel/BatchNotifier.h"
#include "BrevixUI/AppModel/DockProgress.h"

#include "BrevixCore/Engine/SnapshotStream.h"

#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

const BatchItem* findItem(const BatchSnapshot& snapshot, int id)
{
    const auto found = std::find_if(snapshot.items.cbegin(), snapshot.items.cend(),
                                    [id](const BatchItem& item) { return item.id == id; });
    return found == snapshot.items.cend() ? nullptr : &*found;
}

} // namespace

void AppModel::post(const std::optional<QString>& notice)
{
    MainThread::require("AppModel::post");
    setNotice(notice);
}

void AppModel::followSnapshots()
{
    MainThread::require("AppModel::followSnapshots");
    // One subscription per model: following again replaces the old one.
    delete m_stream;
    m_stream = m_engine->snapshots(this);
    // The stream delivers on this thread, in the order the engine published, nothing merged.
    connect(m_stream, &SnapshotStream::received, this, [this](const BatchSnapshotPtr& snapshot) {
        if (snapshot)
            setSnapshot(*snapshot);
    });
}

void AppModel::retry(int id)
{
    MainThread::require("AppModel::retry");
    afterEngine(m_engine->retry(id), [] {});
}

void AppModel::snapshotDidChange(bool wasProcessing)
{
    MainThread::require("AppModel::snapshotDidChange");
    settleLiveStraighten();
    framing().settleLiveOrientation();
    showDockProgress();
    selecting().pruneToBatch();
    // Ranks hold still during a run, so that tiles do not jump under the pointer.
    if (!m_snapshot.isProcessing)
        m_queue->rebuildSortRank();
    narrowMeasuringNow();
    measuring().updateLastBatchTotals();
    measuring().measureForGridSizes();
    noteAskedWork();
    if (wasProcessing && !m_snapshot.isProcessing && !m_snapshot.items.isEmpty())
        finishBatch();
}

void AppModel::showDockProgress()
{
    if (!m_services.dockProgress)
        return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    constexpr auto interval = std::chrono::milliseconds(DockProgress::runIntervalMs);
    // Only a run the launcher already shows is paced: the first progress of a run goes out at
    // once, or a short run could end before the launcher ever heard of it.
    if (m_snapshot.isProcessing && m_dockShowsWork && m_dockShownAt && now - *m_dockShownAt < interval) {
        if (!m_dockPending) {
            m_dockPending = new QTimer(this);
            m_dockPending->setSingleShot(true);
            connect(m_dockPending, &QTimer::timeout, this, &AppModel::showDockProgress);
        }
        if (!m_dockPending->isActive())
            m_dockPending->start(std::chrono::ceil<std::chrono::milliseconds>(interval - (now - *m_dockShownAt)));
        return;
    }
    if (m_dockPending)
        m_dockPending->stop();
    m_dockShownAt = now;
    const AppModelMeasuring::AskedWorkProgress progress = measuring().askedWorkProgress();
    m_services.dockProgress->show(progress.done, progress.total, progress.working);
    m_dockShowsWork = progress.working && progress.total > 0;
}

void AppModel::settleLiveStraighten()
{
    if (!framing().liveStraighten())
        return;
    const BatchItem* item = findItem(m_snapshot, framing().liveStraighten()->id);
    // Exact equality: the engine stores the very angle the live marker shows once it has it.
    if (item && item->straighten == framing().liveStraighten()->angle)
        framing().setLiveStraighten(std::nullopt);
}

void AppModel::narrowMeasuringNow()
{
    if (measuring().measuringNow().isEmpty())
        return;
    const auto keepOnly = [this](const std::function<bool(const ItemStatus&)>& keeps) {
        editObserved(measuring(), measuring().m_measuringNow, [&](QSet<int>& ids) {
            QSet<int> kept;
            for (const BatchItem& item : std::as_const(m_snapshot.items)) {
                if (ids.contains(item.id) && keeps(item.status))
                    kept.insert(item.id);
            }
            ids = kept;
        }, &AppModelMeasuring::measuringNowChanged);
    };
    keepOnly([](const ItemStatus& status) { return status.isQueuedOrProcessing(); });
    if (!m_snapshot.isProcessing)
        keepOnly([](const ItemStatus& status) { return status.is(ItemStatus::Kind::processing); });
}

void AppModel::noteAskedWork()
{
    // Once seen, the batch's snapshots need no pass to find it again.
    if (measuring().askedWorkSeen())
        return;
    // Without pictures only looked at, any picture at work is asked work: the snapshot's tally says.
    if (measuring().lookedAtOnly().isEmpty()) {
        if (m_snapshot.processingCount() > 0)
            measuring().setAskedWorkSeen(true);
        return;
    }
    const bool seen = std::any_of(m_snapshot.items.cbegin(), m_snapshot.items.cend(), [this](const BatchItem& item) {
        return item.status.is(ItemStatus::Kind::processing)
            && (!measuring().lookedAtOnly().contains(item.id) || item.hasEarlierSave);
    });
    if (seen)
        measuring().setAskedWorkSeen(true);
}

void AppModel::finishBatch()
{
    // A batch of pictures compressed only to be looked at is no batch the user ran.
    if (!measuring().askedWorkSeen())
        return;
    const BatchSnapshot masked = measuring().maskedSnapshot(m_snapshot);
    // Only pictures with a result count: a batch stopped after 2 of 100 compressed 2.
    const int compressed = masked.readyCount() + masked.savedCount();
    if (m_services.batchNotifier)
        m_services.batchNotifier->notifyIfWanted(compressed, masked.savedBytes(), masked.savedPercent());
    measuring().setAskedWorkSeen(false);
}
