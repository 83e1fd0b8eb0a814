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
    if (job.generation == m_generation)
        --m_runningSinceStop;
    const JobKey key{job.id, job.generation};
    m_runningPixels.remove(key);
    const std::optional<int> version =
        m_jobVersions.contains(key) ? std::optional<int>(m_jobVersions.take(key)) : std::nullopt;

    const auto found = m_items.find(job.id);
    const bool current =
        found != m_items.end() && found->status.is(ItemStatus::Kind::processing) && m_generation == job.generation;
    if (current) {
        BatchItem& item = *found;
        const bool fresh = version == m_settingsVersion && item.crop == job.crop && item.crops == job.itemCrops
            && item.jobInputs() == job.inputs;
        if (!fresh) {
            // Edited while its job ran: compress it again with what it holds now.
            deleteOutputs(job.result);
            item.status = ItemStatus::queued();
            m_queue.append(job.id);
        } else if (const auto* failure = std::get_if<JobFailure>(&job.result)) {
            item.status = failure->inEncoding ? ItemStatus::failedInEncoding(failure->reason)
                                              : ItemStatus::failed(failure->reason);
            item.writeProblem = failure->problem;
        } else {
            // A retried picture still holds the staged files of its earlier run; the new ones
            // replace them, so the old ones go now rather than with the staging folder.
            deleteStagedFiles(item);
            item.status = ItemStatus::ready();
            item.setOutputs(std::get<QList<ItemOutput>>(job.result));
        }
    } else {
        // Removed, stopped or otherwise moved on: the files belong to no one.
        deleteOutputs(job.result);
    }
    // After a Cancel the encodes under way end one by one, each changing nothing shown.
    if (current)
        publish();
    else
        publishIfChanged();
    pump();
    runHeadroomChecks();
}
