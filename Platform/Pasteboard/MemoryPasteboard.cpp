/*
 * Imitates a clipboard with a map from type to bytes and a change counter that a test can steer.
 * Successful writes through the Pasteboard interface end in ownChange(), which marks the contents
 * as ours and counts the change now or holds it back. copy() plays another application: it clears
 * that mark and counts at once.
 */
#include "Platform/Pasteboard/MemoryPasteboard.h"

#include <QUrl>

std::optional<QStringList> MemoryPasteboard::types() const
{
    if (m_empty)
        return std::nullopt;
    return m_items.keys();
}

std::optional<QByteArray> MemoryPasteboard::data(const QString& type) const
{
    const auto found = m_items.constFind(type);
    if (found == m_items.constEnd())
        return std::nullopt;
    return *found;
}

void MemoryPasteboard::clearContents()
{
    m_items.clear();
    m_empty = true;
    ownChange();
}

bool MemoryPasteboard::setData(const QByteArray& data, const QString& type)
{
    if (m_failsWrites)
        return false;
    m_items.insert(type, data);
    m_empty = false;
    ownChange();
    return true;
}

void MemoryPasteboard::copy(const Items& items)
{
    m_items = items;
    m_empty = items.isEmpty();
    m_ownWrite = false;
    ++m_changeCount;
}

void MemoryPasteboard::deliverLateChanges()
{
    // A held-back clearContents() and setData() move the counter by 2 in one step; calling again
    // adds nothing.
    m_changeCount += m_lateChanges;
    m_lateChanges = 0;
}

void MemoryPasteboard::ownChange()
{
    m_ownWrite = true;
    if (m_delaysOwnChanges)
        ++m_lateChanges;
    else
        ++m_changeCount;
}

QStringList MemoryPasteboard::filePaths() const
{
    QStringList paths;
    const auto found = m_items.constFind(PasteboardType::fileURL);
    if (found == m_items.constEnd())
        return paths;
    // Trimming removes the carriage return that a URI list has before each newline.
    for (const QByteArray& line : found->split('\n')) {
        const QUrl url(QString::fromUtf8(line.trimmed()));
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool MemoryPasteboard::offersImage() const
{
    for (const QString& type : {PasteboardType::png, PasteboardType::jpeg, PasteboardType::tiff,
                                QStringLiteral("public.image")}) {
        if (m_items.contains(type))
            return true;
    }
    return false;
}
