#include "BrevixCore/Engine/EngineCore.h"

#include "BrevixCore/Engine/CodecFileChecks.h"
#include "BrevixCore/Engine/EngineFiles.h"
#include "BrevixCore/Engine/MachineResources.h"
#include "BrevixCore/Engine/SourceFormat.h"
#include "BrevixCore/Input/Diagnostician.h"
#include "BrevixCore/Naming/Naming.h"
#include "BrevixCore/Settings/OutputRows.h"

#include <atomic>
#include <QFile>

#include <algorithm>
#include <utility>

EngineCore::Services EngineCore::Services::standard()
{
    Services services;
    services.pixelProbe = &EngineFiles::pixelCount;
    services.diagnose = [](const QString& path, const CompressionSettings& settings, qint64 bytes) {
        return std::optional<Diagnosis>(Diagnostician::diagnose(path, settings, bytes));
    };
    services.isPicture = &Codec::isPicture;
    services.sourceFormat = &SourceFormat::nameOf;
    return services;
}

EngineCore::EngineCore(const CompressionSettings& settings, std::optional<int> poolSize,
                       std::optional<qint64> memoryBudget, Services services, QString stagingDir)
    : m_services(std::move(services))
    , m_settings(settings)
    , m_stagingDir(std::move(stagingDir))
{
    m_poolSize = poolSize ? *poolSize : MachineResources::automaticPoolSize(MachineResources::activeProcessors());
    m_memoryBudget = memoryBudget ? *memoryBudget : MachineResources::automaticMemoryBudget();
    const Services standard = Services::standard();
    if (!m_services.pixelProbe)
        m_services.pixelProbe = standard.pixelProbe;
    if (!m_services.diagnose)
        m_services.diagnose = standard.diagnose;
    if (!m_services.isPicture)
        m_services.isPicture = standard.isPicture;
    if (!m_services.sourceFormat)
        m_services.sourceFormat = standard.sourceFormat;
}

void EngineCore::setPoolSize(int size)
{
    const int clamped = std::clamp(size, 1, 32);
    if (clamped == m_poolSize)
        return;
    m_poolSize = clamped;
    pump();
}

bool EngineCore::admits(int id) const
{
    qint64 runningPixels = 0;
    for (const qint64 running : m_runningPixels)
        runningPixels += running;
    return MachineResources::admits(m_running, runningPixels, claimedPixels(id), m_memoryBudget);
}

qint64 EngineCore::claimedPixels(int id) const
{
    const qint64 pixels = m_pixels.value(id, 0);
    const auto found = m_items.constFind(id);
    if (pixels <= 0 || found == m_items.cend())
        return pixels;
    qint64 claimed = pixels;
    for (const Delivery& delivery : Delivery::all(found->effectiveSettings(m_settings)))
        claimed = std::max(claimed, MachineResources::admissionPixels(pixels, delivery.settings.format));
    return claimed;
}

void EngineCore::setCompressesOnDrop(bool on)
{
    m_compressesOnDrop = on;
    if (on)
        pump();
}

std::optional<BatchItem> EngineCore::item(int id) const
{
    const auto found = m_items.constFind(id);
    if (found == m_items.cend())
        return std::nullopt;
    return *found;
}

namespace {

// Versions are drawn from one counter for the whole process, never from one per engine: a
// thread's caches of pictures' parts (the batch figures) and every view's comparisons take two
// copies with one version as the same, whichever engine made them.
quint64 nextItemVersion()
{
    static std::atomic<quint64> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}

BatchSnapshot EngineCore::snapshot() const
{
    BatchSnapshot snapshot;
    // The list's storage in one block: grown picture by picture, a batch of thousands was copied
    // into a dozen ever larger blocks, each taken and given back under the engine thread's heap
    // lock, which the window's thread also takes when it frees or grows what the engine made.
    snapshot.items.reserve(m_order.size());
    // Each copy keeps the version of the last snapshot's copy when it still holds the same
    // values, and takes a new one otherwise. Compared here, once for every view.
    const QList<BatchItem>& last = m_lastSnapshotItems;
    std::optional<QHash<int, qsizetype>> lastPlaces; // made only once the order changed
    // The places stamped anew, for the views to read only those (BatchChanges.h), while every
    // picture of the last snapshot is still in its place.
    bool keptPlaces = true;
    std::vector<int> stamped;
    for (const int id : m_order) {
        const auto found = m_items.constFind(id);
        if (found == m_items.cend())
            continue;
        BatchItem item = *found;
        const qsizetype here = snapshot.items.size();
        qsizetype place = here;
        if (place >= last.size() || last.at(place).id != id) {
            keptPlaces = keptPlaces && place >= last.size();
            if (!lastPlaces) {
                lastPlaces.emplace();
                lastPlaces->reserve(last.size());
                for (qsizetype i = 0; i < last.size(); ++i)
                    lastPlaces->insert(last.at(i).id, i);
            }
            place = lastPlaces->value(id, -1);
        }
        if (place >= 0 && last.at(place) == item) {
            item.version.value = last.at(place).version.value;
        } else {
            item.version.value = nextItemVersion();
            if (keptPlaces)
                stamped.push_back(int(here));
        }
        snapshot.items.append(std::move(item));
    }
    keptPlaces = keptPlaces && snapshot.items.size() >= last.size();
    const quint64 serial = BatchChanges::nextSerial();
    const void* items = snapshot.items.constData();
    m_lastSnapshotChanges = keptPlaces
        ? BatchChanges::after(m_lastSnapshotChanges, serial, std::move(stamped), snapshot.items.size(), items)
        : BatchChanges::start(serial, items);
    snapshot.changes.record = m_lastSnapshotChanges;
    m_lastSnapshotItems = snapshot.items;
    // A drop still being read belongs to the batch that compresses it: between two of its files
    // nothing may be running, yet the batch has not ended (it would be announced once per wave).
    // A drop whose batch was stopped compresses nothing more: its batch ended with the stop.
    const bool compressing = m_compressesOnDrop || m_runningQueuedBatch;
    const bool addingToBatch = m_adding && !m_adding->stopped;
    // A stopped batch stops working when it is stopped, not when the encodes it left running end:
    // their results are dropped, and Cancel is answered at once.
    snapshot.isProcessing = m_runningSinceStop > 0 || ((!m_queue.isEmpty() || addingToBatch) && compressing);
    snapshot.outputsInTheSet = int(m_settings.outputs.size());
    snapshot.renamePending = renamePending();
    return snapshot;
}

void EngineCore::publish()
{
    if (m_publisher)
        publish(snapshot());
}

void EngineCore::publish(BatchSnapshot made)
{
    const SnapshotPtr published = std::make_shared<const BatchSnapshot>(std::move(made));
    m_lastPublished = published;
    m_publisher(published);
}

void EngineCore::publishIfChanged()
{
    if (!m_publisher)
        return;
    // Made once: compared with what a window still holds, and published as it is when it differs.
    BatchSnapshot made = snapshot();
    if (const SnapshotPtr last = m_lastPublished.lock(); last && last->sameAs(made))
        return;
    publish(std::move(made));
}

QMap<QString, Delivery> EngineCore::deliveriesByID() const
{
    QMap<QString, Delivery> byID;
    for (const Delivery& delivery : Delivery::all(m_settings))
        if (!byID.contains(delivery.id))
            byID.insert(delivery.id, delivery);
    return byID;
}

NamingRule EngineCore::batchNamingRule() const
{
    return m_settings.outputs.isEmpty() ? m_settings.naming : OutputRows::forOutputs(m_settings.naming);
}

QMap<QString, QString> EngineCore::expectedNames(const BatchItem& item, const NamingRule& rule) const
{
    const QMap<QString, Delivery> deliveries = deliveriesByID();
    QMap<QString, QString> names;
    for (const ItemOutput& output : item.outputs) {
        const auto delivery = deliveries.constFind(output.id);
        const QString suffix = delivery == deliveries.cend() ? QString() : delivery->suffix;
        names.insert(output.id, Naming::baseName(item.sourceURL, rule, item.customName, QString()) + suffix);
    }
    return names;
}

QSet<int> EngineCore::renamePending() const
{
    QSet<int> pending;
    if (m_savedNames.isEmpty())
        return pending;
    const NamingRule rule = batchNamingRule();
    for (auto it = m_savedNames.cbegin(); it != m_savedNames.cend(); ++it) {
        const auto found = m_items.constFind(it.key());
        if (found != m_items.cend() && found->status.is(ItemStatus::Kind::saved) && expectedNames(*found, rule) != it.value())
            pending.insert(it.key());
    }
    return pending;
}

void EngineCore::deleteStagedFiles(const BatchItem& item) const
{
    if (item.outputs.isEmpty()) {
        if (item.stagedURL)
            QFile::remove(*item.stagedURL);
        return;
    }
    for (const ItemOutput& output : item.outputs)
        if (output.stagedURL)
            QFile::remove(*output.stagedURL);
}

void EngineCore::clearResults(BatchItem& item)
{
    deleteStagedFiles(item);
    item.status = ItemStatus::queued();
    item.clearResult();
}
