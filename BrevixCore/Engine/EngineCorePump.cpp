/*
 * Moves waiting pictures from m_queue into running jobs, as far as the pool size and the memory
 * admission allow. queue() and unqueue() shape the running batch, pump() decides whether anything
 * may start, startWaitingJobs() picks the next picture, and startJob() books it as running and
 * hands a filled PictureJob to the launcher. They share m_runningQueuedBatch and m_queuedBatchIDs:
 * the flag says a batch is on, and the set narrows it to certain pictures.
 */
#include "BrevixCore/Engine/EngineCore.h"

#include <QDir>

bool EngineCore::isEligible(int id) const
{
    // An unset set means no restriction, so every id passes; a set that is present but empty lets
    // none through.
    return !m_queuedBatchIDs || m_queuedBatchIDs->contains(id);
}

bool EngineCore::anyEligibleQueued() const
{
    return std::any_of(m_queue.cbegin(), m_queue.cend(), [this](int id) { return isEligible(id); });
}

void EngineCore::startWaitingJobs(bool holdWatermarked)
{
    while (m_running < m_poolSize && !m_queue.isEmpty()) {
        const auto position = std::find_if(m_queue.begin(), m_queue.end(), [this](int id) { return isEligible(id); });
        if (position == m_queue.end())
            return;
        const int id = *position;
        // The first waiting picture holds back those behind it: no smaller one jumps the line.
        if (!admits(id))
            return;
        const auto found = m_items.constFind(id);
        // startJob() fixes a picture's place and the batch size from m_order. While a drop is
        // still being read that list can grow, so a watermarked picture started now could carry
        // too small a count.
        if (holdWatermarked && found != m_items.cend() && found->effectiveSettings(m_settings).hasWatermark())
            return;
        // Erased before the status check, so an entry whose picture is gone or no longer queued is
        // dropped and the loop moves on. A duplicate id ends the same way, since its first start
        // made it processing.
        m_queue.erase(position);
        if (found == m_items.cend() || !found->status.is(ItemStatus::Kind::queued))
            continue;
        startJob(id);
    }
}

void EngineCore::pumpWhileAdding()
{
    if ((m_compressesOnDrop || m_runningQueuedBatch) && m_running < m_poolSize)
        startWaitingJobs(true);
}

void EngineCore::pump()
{
    startWhatMayStart();
    m_picturePool.tell(m_running, m_poolSize);
}

void EngineCore::startWhatMayStart()
{
    if (!m_compressesOnDrop && !m_runningQueuedBatch)
        return;
    // While a drop is still being read, a queued batch is not over yet: the rest of the drop may
    // belong to it.
    if (isAdding()) {
        pumpWhileAdding();
        return;
    }
    for (;;) {
        startWaitingJobs(false);
        // A batch is over only when nothing runs and none of its pictures wait; until then a later
        // pump carries on with it.
        if (!m_runningQueuedBatch || m_running != 0 || anyEligibleQueued())
            return;
        m_runningQueuedBatch = false;
        m_queuedBatchIDs.reset();
        // Mostly the last picture's own snapshot has shown the end already.
        publishIfChanged();
        // Pictures outside the finished batch may now start; left for a later pump they could wait
        // forever when nothing else comes along.
        if (!m_compressesOnDrop || m_queue.isEmpty())
            return;
    }
}

void EngineCore::startJob(int id)
{
    BatchItem& item = m_items[id];
    item.status = ItemStatus::processing();
    ++m_running;
    m_picturePool.tell(m_running, m_poolSize);
    ++m_runningSinceStop;
    // Keyed by id and generation together, so a picture started again in a later generation gets
    // its own entry.
    m_runningPixels.insert({id, m_generation}, claimedPixels(id));
    m_peakRunning = std::max(m_peakRunning, m_running);
    m_jobVersions.insert({id, m_generation}, m_settingsVersion);

    const CompressionSettings effective = item.effectiveSettings(m_settings);
    PictureJob job;
    job.id = id;
    job.generation = m_generation;
    job.sourceURL = item.sourceURL;
    job.originalBytes = item.originalBytes;
    job.deliveries = Delivery::all(effective);
    job.orientation = item.orientation;
    job.straighten = item.straighten;
    const qsizetype index = m_order.indexOf(id);
    if (index >= 0)
        job.place = Watermark::BatchPlace{int(index), int(m_order.size())};
    job.crop = item.crop;
    job.itemCrops = item.crops;
    job.inputs = item.jobInputs();
    // Crops and staged paths are appended in step with the deliveries, because runJob() reads all
    // three lists by the same index.
    for (const Delivery& delivery : std::as_const(job.deliveries)) {
        job.crops.append(item.cropFor(delivery.id, effective.cropAnchor));
        job.stagedURLs.append(QDir(m_stagingDir).filePath(stagedFileName(id, delivery.id, delivery.settings.format)));
    }
    if (m_launcher)
        m_launcher(std::move(job));
}

int EngineCore::queue(const std::optional<QSet<int>>& ids)
{
    for (const int id : std::as_const(m_order)) {
        if (ids && !ids->contains(id))
            continue;
        const auto found = m_items.find(id);
        if (found == m_items.end() || !found->status.is(ItemStatus::Kind::cancelled))
            continue;
        clearResults(*found);
        m_queue.append(id);
    }
    // Counts pictures that were already waiting too: with 4 queued and 5 cancelled, asking for {4,
    // 5} appends only 5 but returns 2.
    const auto covered = std::count_if(m_queue.cbegin(), m_queue.cend(), [&](int id) { return !ids || ids->contains(id); });
    if (covered == 0)
        return 0;
    // Joining a running batch can only widen it: {1, 2} joined by {3} becomes {1, 2, 3}, and if
    // either side is unrestricted the whole queue is covered.
    if (!m_runningQueuedBatch)
        m_queuedBatchIDs = ids;
    else if (ids && m_queuedBatchIDs)
        m_queuedBatchIDs->unite(*ids);
    else
        m_queuedBatchIDs.reset();
    m_runningQueuedBatch = true;
    pump();
    return int(covered);
}

void EngineCore::unqueue(const QSet<int>& ids)
{
    if (!m_runningQueuedBatch || !m_queuedBatchIDs)
        return;
    QSet<int> leaving;
    for (const int id : ids) {
        const auto found = m_items.constFind(id);
        if (found != m_items.cend() && found->status.is(ItemStatus::Kind::queued))
            leaving.insert(id);
    }
    if (leaving.isEmpty())
        return;
    // The pictures stay in m_queue and merely lose their eligibility, so a later batch can still
    // take them.
    m_queuedBatchIDs->subtract(leaving);
    // With nothing running, no finishing job is left to bring the batch to its end, so it is
    // closed here.
    if (m_running == 0 && !anyEligibleQueued()) {
        m_runningQueuedBatch = false;
        m_queuedBatchIDs.reset();
    }
    publish();
}

bool EngineCore::isIdle() const
{
    // Waiting pictures do not count as work when neither compress-on-drop nor a batch would start
    // them.
    return !isAdding() && m_running < 1 && (m_queue.isEmpty() || (!m_compressesOnDrop && !m_runningQueuedBatch));
}
