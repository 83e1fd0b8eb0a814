// Running pictures again, stopping, taking pictures out of the batch and putting them back, and
// naming them. Undo in the interface relies on `remove`/`readd` and `clearAll`/`readdItems`
// being each other's inverse.

#include "BrevixCore/Engine/EngineCore.h"

#include "BrevixCore/Engine/EngineFiles.h"
#include "BrevixCore/Naming/Naming.h"

bool EngineCore::resume(int id)
{
    const auto found = m_items.find(id);
    if (found == m_items.end() || !found->status.is(ItemStatus::Kind::cancelled))
        return false;
    clearResults(*found);
    m_queue.append(id);
    return true;
}

void EngineCore::retry(int id)
{
    const auto found = m_items.find(id);
    if (found == m_items.end())
        return;
    if (found->status.is(ItemStatus::Kind::failed)) {
        // Outputs stay until the new run's result replaces them; its completion deletes their
        // staged files.
        found->status = ItemStatus::queued();
        m_queue.append(id);
    } else if (!resume(id)) {
        return;
    }
    publish();
    pump();
}

void EngineCore::stop()
{
    // A drop being read when the batch is stopped belongs to the stopped batch: its later files
    // come in cancelled, as if they had been waiting.
    if (m_adding)
        m_adding->stopped = true;
    ++m_generation;
    m_runningSinceStop = 0;
    m_queue.clear();
    for (BatchItem& item : m_items)
        if (item.status.isQueuedOrProcessing())
            item.status = ItemStatus::cancelled();
    publish();
}

std::optional<BatchItem> EngineCore::remove(int id)
{
    const auto found = m_items.constFind(id);
    if (found == m_items.cend())
        return std::nullopt;
    const BatchItem item = *found;
    m_signatures.remove(EngineFiles::fileSignature(item.sourceURL));
    m_queue.removeAll(id);
    deleteStagedFiles(item);
    m_items.remove(id);
    m_pixels.remove(id);
    m_order.removeAll(id);
    publish();
    return item;
}

QList<BatchItem> EngineCore::removeItems(const QSet<int>& ids)
{
    QList<BatchItem> removed;
    const QList<int> order = m_order;
    for (const int id : order) {
        if (!ids.contains(id))
            continue;
        if (auto item = remove(id))
            removed.append(*item);
    }
    return removed;
}

void EngineCore::readd(BatchItem item)
{
    const QString signature = EngineFiles::fileSignature(item.sourceURL);
    if (m_signatures.contains(signature))
        return; // the same file was added again meanwhile
    m_signatures.insert(signature);
    if (!item.status.is(ItemStatus::Kind::saved)) {
        item.status = ItemStatus::queued();
        item.outputs.clear();
        item.clearResult();
    }
    // Measured again: counted as 0 pixels, several huge pictures put back at once would all be
    // admitted past the memory budget.
    if (const auto pixels = m_services.pixelProbe(item.sourceURL))
        m_pixels.insert(item.id, *pixels);
    else
        m_pixels.remove(item.id);
    const int id = item.id;
    const bool queued = item.status.is(ItemStatus::Kind::queued);
    m_items.insert(id, std::move(item));
    m_order.append(id);
    if (queued)
        m_queue.append(id);
    publish();
    pump();
}

void EngineCore::readdItems(const QList<BatchItem>& items)
{
    for (const BatchItem& item : items)
        readd(item);
}

QList<BatchItem> EngineCore::clearAll()
{
    stop();
    QList<BatchItem> cleared;
    for (const int id : std::as_const(m_order)) {
        const auto found = m_items.constFind(id);
        if (found != m_items.cend())
            cleared.append(*found);
    }
    for (const BatchItem& item : std::as_const(m_items))
        deleteStagedFiles(item);
    m_items.clear();
    m_pixels.clear();
    m_order.clear();
    m_signatures.clear();
    publish();
    return cleared;
}

void EngineCore::rename(int id, const std::optional<QString>& name)
{
    const auto found = m_items.find(id);
    if (found == m_items.end())
        return;
    const QString trimmed = name ? name->trimmed() : QString();
    found->customName = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    publish();
}

int EngineCore::renameOutputs(const NamingRule& rule, const QSet<int>& ids)
{
    int renamed = 0;
    for (const int id : std::as_const(m_order)) {
        const auto found = m_items.find(id);
        if (!ids.contains(id) || found == m_items.end())
            continue;
        if (rule.style == NamingRule::Style::original)
            found->customName.reset();
        else
            found->customName = Naming::outputBaseName(rule, found->sourceURL, found->customName);
        ++renamed;
    }
    if (renamed > 0)
        publish();
    return renamed;
}
