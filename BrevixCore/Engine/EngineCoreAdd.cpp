/*
 * Takes dropped files into the batch. readFile gathers the facts about one file from its arguments
 * alone, and addFile turns those facts into an item, so the reading stays apart from the engine's
 * state. A run has to be opened with beginAdd before addFile is called; endAdd closes it, starts
 * what is waiting and returns the names of the duplicates that were skipped. add does all of this
 * in one call.
 */
#include "BrevixCore/Engine/EngineCore.h"

#include "BrevixCore/Engine/EngineFiles.h"
#include "Platform/Files/FilePaths.h"
#include "Platform/ImageIO/SourceBytes.h"

namespace {

BatchItem newItem(int id, const QString& file, qint64 bytes, const ItemStatus& status)
{
    BatchItem item;
    item.id = id;
    item.sourceURL = file;
    item.fileName = FilePaths::lastComponent(file);
    item.originalBytes = bytes;
    item.status = status;
    return item;
}

} // namespace

EngineCore::FileFacts EngineCore::readFile(const QString& path, const CompressionSettings& settings,
                                           const Services& services, bool diagnose)
{
    FileFacts facts;
    facts.path = path;
    facts.isPicture = services.isPicture(path);
    if (!facts.isPicture) {
        facts.bytes = EngineFiles::fileSize(path);
        return facts;
    }
    // The probe, the diagnosis and the format name below all read this one file.
    const SourceBytes::ReuseScope readOnce;
    facts.signature = EngineFiles::fileSignature(path);
    facts.bytes = EngineFiles::fileSize(path);
    facts.pixels = services.pixelProbe(path);
    // The diagnosis takes the file size, so facts.bytes has to be filled in first.
    if (diagnose)
        facts.diagnosis = services.diagnose(path, settings, facts.bytes);
    facts.sourceFormat = services.sourceFormat(path);
    return facts;
}

QStringList EngineCore::add(const QStringList& files, const QHash<QString, QString>& subpaths)
{
    beginAdd(subpaths);
    for (const QString& file : files)
        addFile(readFile(file, m_settings, m_services));
    return endAdd();
}

void EngineCore::beginAdd(const QHash<QString, QString>& subpaths)
{
    m_adding = AddRun{subpaths, {}, 0, false};
}

// Dereferences m_adding, so it may only run between beginAdd and endAdd.
void EngineCore::addFile(const FileFacts& facts)
{
    AddRun& run = *m_adding;
    const QString& file = facts.path;
    // A long drop shows its progress every few files rather than only at the end.
    if (run.sinceSnapshot == addProgressEvery) {
        publish();
        run.sinceSnapshot = 0;
    }
    // Counted after the check above: with an interval of 5, the sixth file publishes the first
    // five, and the last few wait for endAdd.
    ++run.sinceSnapshot;

    if (!facts.isPicture) {
        // An unsupported file is listed as failed but registers no signature, so dropping it twice
        // lists it twice.
        BatchItem item = newItem(++m_nextId, file, facts.bytes, ItemStatus::failed(ItemStatus::unsupportedReason()));
        item.diagnosis = Diagnosis::unreadable();
        m_items.insert(item.id, item);
        m_order.append(item.id);
        return;
    }

    if (m_signatures.contains(facts.signature)) {
        // The same file after a stop takes up its cancelled item again (not when this very drop
        // was stopped: it stays cancelled with the rest).
        if (run.stopped)
            return;
        for (const int id : std::as_const(m_order)) {
            const auto found = m_items.constFind(id);
            if (found != m_items.cend() && found->status.is(ItemStatus::Kind::cancelled)
                && EngineFiles::fileSignature(found->sourceURL) == facts.signature) {
                // This only queues the item; a later pump starts it, at the latest the one in
                // endAdd. It is not reported as a duplicate.
                resume(id);
                return;
            }
        }
        run.duplicates.append(FilePaths::lastComponent(file));
        return;
    }

    m_signatures.insert(facts.signature);
    const int id = ++m_nextId;
    if (facts.pixels)
        m_pixels.insert(id, *facts.pixels);
    else
        m_pixels.remove(id);
    BatchItem item = newItem(id, file, facts.bytes, run.stopped ? ItemStatus::cancelled() : ItemStatus::queued());
    item.diagnosis = facts.diagnosis;
    // The keys of subpaths must be standardized paths, because the lookup uses that form.
    const auto subpath = run.subpaths.constFind(FilePaths::standardized(file));
    if (subpath != run.subpaths.cend())
        item.subpath = *subpath;
    item.sourceFormat = facts.sourceFormat;
    m_items.insert(id, item);
    m_order.append(id);
    if (run.stopped)
        return;
    m_queue.append(id);
    pumpWhileAdding();
}

QStringList EngineCore::endAdd()
{
    const QStringList duplicates = m_adding ? m_adding->duplicates : QStringList();
    // The names are copied out before this destroys the run, and the run has to be gone before
    // runHeadroomChecks, which does nothing while isAdding() holds.
    m_adding.reset();
    publish();
    pump();
    // Jobs that ended while the files were read left their checks for now.
    runHeadroomChecks();
    return duplicates;
}
