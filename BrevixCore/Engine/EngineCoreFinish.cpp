#include "BrevixCore/Engine/EngineCore.h"

#include <QFile>

namespace {

void deleteOutputs(const JobResult& result)
{
    if (const auto* outputs = std::get_if<QList<ItemOutput>>(&result))
        for (const ItemOutput& output : *outputs)
            if (output.stagedURL)
                QFile::remove(*output.stagedURL);
}

} // namespace

void EngineCore::finish(const JobCompletion& job)
{
    --m_running;
    m_runningPixels.remove(job.id);
    const std::optional<int> version =
        m_jobVersions.contains(job.id) ? std::optional<int>(m_jobVersions.take(job.id)) : std::nullopt;

    const auto found = m_items.find(job.id);
    if (found != m_items.end() && found->status.is(ItemStatus::Kind::processing) && m_generation == job.generation) {
        BatchItem& item = *found;
        const bool fresh = version == m_settingsVersion && item.crop == job.crop && item.crops == job.itemCrops
            && item.jobInputs() == job.inputs;
        if (!fresh) {
            // Edited while its job ran: compress it again with what it holds now.
            deleteOutputs(job.result);
            item.status = ItemStatus::queued();
            m_queue.append(job.id);
        } else if (const auto* failure = std::get_if<JobFailure>(&job.result)) {
            item.status = ItemStatus::failed(failure->reason);
            item.writeProblem = failure->problem;
        } else {
            item.status = ItemStatus::ready();
            item.setOutputs(std::get<QList<ItemOutput>>(job.result));
        }
    } else {
        // Removed, stopped or otherwise moved on: the files belong to no one.
        deleteOutputs(job.result);
    }
    publish();
    pump();
}

bool EngineCore::resetForRerun(int id)
{
    const auto found = m_items.find(id);
    if (found == m_items.end())
        return false;
    BatchItem& item = *found;
    switch (item.status.kind) {
    case ItemStatus::Kind::queued:
    case ItemStatus::Kind::processing:
        return true;
    case ItemStatus::Kind::cancelled:
        return false;
    case ItemStatus::Kind::failed:
        if (item.status.isUnsupported())
            return false;
        break;
    case ItemStatus::Kind::saved:
        item.hasEarlierSave = true;
        break;
    case ItemStatus::Kind::ready:
        break;
    }
    clearResults(item);
    m_queue.append(id);
    return true;
}

bool EngineCore::resume(int id)
{
    const auto found = m_items.find(id);
    if (found == m_items.end() || !found->status.is(ItemStatus::Kind::cancelled))
        return false;
    clearResults(*found);
    m_queue.append(id);
    return true;
}

bool EngineCore::setCrop(const CropChoice& crop, const std::optional<QString>& outputKey, int id)
{
    const auto found = m_items.find(id);
    if (found == m_items.end())
        return false;
    BatchItem& item = *found;
    if (outputKey ? (item.crops.contains(*outputKey) && item.crops.value(*outputKey) == crop) : item.crop == crop)
        return false;
    const bool wasSaved = item.status.is(ItemStatus::Kind::saved);
    if (outputKey)
        item.crops.insert(*outputKey, crop);
    else
        item.crop = crop;
    resetForRerun(id);
    publish();
    pump();
    return wasSaved;
}

void EngineCore::stop()
{
    ++m_generation;
    m_queue.clear();
    for (BatchItem& item : m_items)
        if (item.status.isQueuedOrProcessing())
            item.status = ItemStatus::cancelled();
    publish();
}
