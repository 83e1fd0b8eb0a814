#include "Platform/Pasteboard/MemoryPasteboard.h"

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
