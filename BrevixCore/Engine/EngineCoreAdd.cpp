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

QStringList EngineCore::add(const QStringList& files, const QHash<QString, QString>& subpaths)
{
    QStringList duplicates;
    int sinceSnapshot = 0;
    for (const QString& file : files) {
        // A long drop shows its progress every few files rather than only at the end.
        if (sinceSnapshot == addProgressEvery) {
            publish();
            sinceSnapshot = 0;
        }
        ++sinceSnapshot;

        if (!m_services.isPicture(file)) {
            BatchItem item = newItem(++m_nextId, file, EngineFiles::fileSize(file),
                                     ItemStatus::failed(ItemStatus::unsupportedReason()));
            item.diagnosis = Diagnosis::unreadable();
            m_items.insert(item.id, item);
            m_order.append(item.id);
            continue;
        }

        // The probe, the diagnosis and the format name below all read this one file.
        const SourceBytes::ReuseScope readOnce;
        const QString signature = EngineFiles::fileSignature(file);
        if (m_signatures.contains(signature)) {
            // The same file after a stop takes up its cancelled item again.
            bool resumed = false;
            for (const int id : std::as_const(m_order)) {
                const auto found = m_items.constFind(id);
                if (found != m_items.cend() && found->status.is(ItemStatus::Kind::cancelled)
                    && EngineFiles::fileSignature(found->sourceURL) == signature) {
                    resume(id);
                    resumed = true;
                    break;
                }
            }
            if (!resumed)
                duplicates.append(FilePaths::lastComponent(file));
            continue;
        }

        m_signatures.insert(signature);
        const int id = ++m_nextId;
        const qint64 bytes = EngineFiles::fileSize(file);
        if (const auto pixels = m_services.pixelProbe(file))
            m_pixels.insert(id, *pixels);
        else
            m_pixels.remove(id);
        BatchItem item = newItem(id, file, bytes, ItemStatus::queued());
        item.diagnosis = m_services.diagnose(file, m_settings, bytes);
        const auto subpath = subpaths.constFind(FilePaths::standardized(file));
        if (subpath != subpaths.cend())
            item.subpath = *subpath;
        item.sourceFormat = m_services.sourceFormat(file);
        m_items.insert(id, item);
        m_order.append(id);
        m_queue.append(id);
        pumpWhileAdding();
    }
    publish();
    pump();
    return duplicates;
}
