// Saving: every staged output of the ready pictures moves to its final name, and files of earlier
// saves whose names have changed are renamed in place. Every file operation goes through the
// never-replacing FileManager: a name taken meanwhile fails that output, it never overwrites;
// an original is only ever read (copied), never moved or changed. A failure never stops the
// save: it is recorded and the next output goes on. A picture whose save failed keeps its status
// and its staged files, so that the next save (into another folder, or once there is room)
// finishes it: outputs already in place are left alone then, and nothing is written twice.

#include "BrevixCore/Engine/EngineCore.h"

#include "BrevixCore/Naming/Naming.h"
#include "Platform/Files/FilePaths.h"

#include <algorithm>

struct EngineCore::SaveRun
{
    QMap<QString, Delivery> deliveries;
    NamingRule rule;
    std::optional<QString> destination;
    bool keepFolderStructure = false;
    SaveOutcome outcome;
    std::optional<SaveOutcome::Failure> itemFailure; // the first failure of the picture at hand
    qint64 bytesNeeded = 0; // what the failed outputs would have put in place
};

namespace {

using FilePaths::joined;

// The subfolder path comes from our own walk of a dropped folder; still, only plain components
// are mirrored, so that nothing in it can lead out of the destination.
QString mirroredFolder(const QString& destination, const QString& subpath)
{
    QString folder = destination;
    for (const QString& component : subpath.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        if (FilePaths::isSinglePathComponent(component))
            folder = joined(folder, component);
    return folder;
}

bool hasFolderName(const std::optional<QString>& folderName)
{
    return folderName && !Naming::cleanedName(*folderName).isEmpty();
}

std::optional<QString> keptExtension(const BatchItem& item, const ItemOutput& output)
{
    if (!output.mustKeepOriginal)
        return std::nullopt;
    return FilePaths::splitName(FilePaths::lastComponent(item.sourceURL)).extension;
}

} // namespace

const FileManager& EngineCore::files() const
{
    return m_services.files ? *m_services.files : FileManager::standard();
}

SaveOutcome EngineCore::save(const std::optional<QSet<int>>& ids, const std::optional<QString>& destination,
                             bool keepFolderStructure)
{
    SaveRun run{deliveriesByID(), batchNamingRule(), destination, keepFolderStructure, {}, {}, 0};
    // Taken first: a picture saved by this very save is never renamed by it.
    const QSet<int> pending = renamePending();
    const QList<int> order = m_order;
    for (const int id : order) {
        const auto found = m_items.find(id);
        if ((!ids || ids->contains(id)) && found != m_items.end() && found->status.is(ItemStatus::Kind::ready))
            saveItem(run, *found);
    }
    renameEarlierSaves(run, ids, pending, order);
    if (run.outcome.mainProblem() == WriteProblem::outOfSpace && run.bytesNeeded >= 1)
        run.outcome.bytesStillNeeded = run.bytesNeeded;
    publish();
    return run.outcome;
}

SaveOutcome EngineCore::renameSaved(const std::optional<QSet<int>>& ids)
{
    SaveRun run{deliveriesByID(), batchNamingRule(), std::nullopt, false, {}, {}, 0};
    renameEarlierSaves(run, ids, renamePending(), m_order);
    publish();
    return run.outcome;
}

void EngineCore::renameEarlierSaves(SaveRun& run, const std::optional<QSet<int>>& ids, const QSet<int>& pending,
                                    const QList<int>& order)
{
    for (const int id : order) {
        const auto found = m_items.find(id);
        if ((ids && !ids->contains(id)) || found == m_items.end())
            continue;
        if (pending.contains(id))
            renameEarlierSave(run, *found);
        else if (found->status.is(ItemStatus::Kind::saved))
            found->saveFailure.reset(); // a rename no longer needed has nothing left to fail
    }
}

void EngineCore::saveItem(SaveRun& run, BatchItem& item)
{
    if (item.outputs.isEmpty()) {
        ++run.outcome.skipped;
        return;
    }
    QList<ItemOutput> outputs = item.outputs;
    // Kept whole once, not once per delivery.
    const bool allKeepWhole = std::all_of(outputs.cbegin(), outputs.cend(), [](const ItemOutput& o) { return o.mustKeepOriginal; });
    if (outputs.size() >= 2 && allKeepWhole)
        outputs = {outputs.first()};

    const auto inPlace = [](const QList<ItemOutput>& list) {
        return std::any_of(list.cbegin(), list.cend(), [](const ItemOutput& o) { return o.outputURL.has_value(); });
    };
    // An earlier attempt that put part of the picture in place has counted its original already.
    const bool countedBefore = inPlace(outputs);
    beginSaveAttempt(run, item);
    for (ItemOutput& output : outputs)
        saveOutput(run, item, output);
    if (!countedBefore && inPlace(outputs))
        run.outcome.originalBytes += item.originalBytes;
    item.setOutputs(outputs);
    if (!endSaveAttempt(run, item)) {
        item.status = ItemStatus::saved();
        m_savedNames.insert(item.id, expectedNames(item, run.rule));
    }
}

void EngineCore::beginSaveAttempt(SaveRun& run, BatchItem& item)
{
    run.itemFailure.reset();
    item.saveFailure.reset();
    item.writeProblem.reset();
}

bool EngineCore::endSaveAttempt(const SaveRun& run, BatchItem& item)
{
    if (!run.itemFailure)
        return false;
    // The status stays: what was not saved is still staged and can be saved again.
    item.saveFailure = BatchItem::SaveFailure{run.itemFailure->reason, run.itemFailure->folder, run.itemFailure->problem};
    item.writeProblem = run.itemFailure->problem;
    return true;
}

void EngineCore::saveOutput(SaveRun& run, const BatchItem& item, ItemOutput& output)
{
    const auto delivery = run.deliveries.constFind(output.id);
    const bool known = delivery != run.deliveries.cend();
    const bool keepsOriginal = output.mustKeepOriginal || output.alreadyOptimal;
    const std::optional<QString> folderName = known ? delivery->folderName : std::nullopt;
    SaveOutcome& outcome = run.outcome;

    // In place since an earlier attempt at saving this picture.
    if (output.outputURL)
        return;

    // The original itself is the result: nothing is written, and no folder is made for it.
    if (keepsOriginal && !run.destination && !hasFolderName(folderName)) {
        output.outputURL = item.sourceURL;
        ++outcome.keptOriginal;
        outcome.keptAnimated += output.mustKeepOriginal ? 1 : 0;
        outcome.resultBytes += item.originalBytes;
        return;
    }
    if (!keepsOriginal && !output.stagedURL) {
        ++outcome.skipped;
        return;
    }

    std::optional<QString> target = run.destination;
    if (target && run.keepFolderStructure && item.subpath && !item.subpath->isEmpty())
        target = mirroredFolder(*target, *item.subpath);
    Naming::OutputRequest request{item.sourceURL, output.format, keptExtension(item, output), run.rule,
                                  item.customName, target, known ? delivery->suffix : QString(), folderName,
                                  std::nullopt};
    const QString failureFolder = run.destination.value_or(FilePaths::parentFolder(item.sourceURL));
    const qint64 needed = keepsOriginal ? item.originalBytes : output.bytes.value_or(item.originalBytes);
    const FileResult<QString> location = Naming::outputURL(request, files());
    if (!location) {
        recordFailure(run, item, failureFolder, location.error(), needed);
        return;
    }

    if (keepsOriginal) {
        if (const auto error = files().copyItem(item.sourceURL, location.value())) {
            recordFailure(run, item, failureFolder, *error, needed);
            return;
        }
        output.outputURL = location.value();
        ++outcome.keptOriginal;
        outcome.keptAnimated += output.mustKeepOriginal ? 1 : 0;
        outcome.resultBytes += item.originalBytes;
        return;
    }

    const NameParts parts = FilePaths::splitName(FilePaths::lastComponent(location.value()));
    const QString plainBase = Naming::fittedBaseName(
        Naming::baseName(item.sourceURL, run.rule, item.customName, request.suffix), parts.extension);
    const QString plain = joined(FilePaths::parentFolder(location.value()),
                                 parts.extension.isEmpty() ? plainBase : plainBase + QLatin1Char('.') + parts.extension);
    if (plain != location.value() && files().fileExists(plain))
        outcome.earlierUnderPlainName.append(FilePaths::lastComponent(plain));
    if (const auto error = files().moveItem(*output.stagedURL, location.value())) {
        recordFailure(run, item, failureFolder, *error, needed);
        return;
    }
    output.stagedURL.reset();
    output.outputURL = location.value();
    ++outcome.written;
    outcome.resultBytes += output.bytes.value_or(item.originalBytes);
}

void EngineCore::renameEarlierSave(SaveRun& run, BatchItem& item)
{
    beginSaveAttempt(run, item);
    QList<ItemOutput> outputs = item.outputs;
    for (ItemOutput& output : outputs) {
        // An original kept in place as the result is never renamed.
        if (!output.outputURL || *output.outputURL == item.sourceURL)
            continue;
        const QString current = *output.outputURL;
        const QString folder = FilePaths::parentFolder(current);
        const auto delivery = run.deliveries.constFind(output.id);
        const QString suffix = delivery != run.deliveries.cend() ? delivery->suffix : QString();
        const Naming::OutputRequest request{item.sourceURL, output.format, keptExtension(item, output), run.rule,
                                            item.customName, folder, suffix, std::nullopt, current};
        const FileResult<QString> location = Naming::outputURL(request, files());
        if (!location) {
            recordFailure(run, item, folder, location.error(), 0);
            continue;
        }
        if (location.value() == current)
            continue;
        if (const auto error = files().moveItem(current, location.value())) {
            recordFailure(run, item, folder, *error, 0);
            continue;
        }
        output.outputURL = location.value();
        ++run.outcome.renamed;
        const QString newFolder = FilePaths::parentFolder(location.value());
        if (newFolder != folder)
            run.outcome.renamedInto = FilePaths::lastComponent(newFolder);
    }
    item.setOutputs(outputs);
    // A failed rename leaves the picture saved and its names pending, so the next save tries again.
    if (!endSaveAttempt(run, item))
        m_savedNames.insert(item.id, expectedNames(item, run.rule));
}

void EngineCore::recordFailure(SaveRun& run, const BatchItem& item, const QString& folder, const PlatformError& error,
                               qint64 bytesNeeded)
{
    const SaveOutcome::Failure failure{item.fileName, folder, error.text, writeProblemFrom(error)};
    run.outcome.failures.append(failure);
    if (!run.itemFailure)
        run.itemFailure = failure;
    run.bytesNeeded += bytesNeeded;
}
