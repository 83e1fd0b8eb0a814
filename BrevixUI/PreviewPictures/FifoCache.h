#pragma once
// A small first-in-first-out table: keys leave in the order they came in, a hit does not move
// its key, and storing under a key already present keeps its place. Each entry carries a stamp
// from its owner's one counter, so several tables can be emptied oldest first across them.
// Found by equality: the tables hold a handful of entries.

#include <QtGlobal>

#include <algorithm>
#include <vector>

template<typename Key, typename Value>
class FifoCache
{
public:
    struct Entry
    {
        Key key;
        Value value;
        quint64 stamp = 0; // when the key came in
    };

    explicit FifoCache(int capacity) : m_capacity(capacity) {}

    const Value* find(const Key& key) const
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
        return found == m_entries.end() ? nullptr : &found->value;
    }

    // Stores the value and drops the oldest keys beyond the capacity.
    void put(const Key& key, Value value, quint64 stamp)
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.key == key; });
        if (found != m_entries.end()) {
            found->value = std::move(value);
            return;
        }
        m_entries.push_back(Entry{key, std::move(value), stamp});
        while (int(m_entries.size()) > m_capacity)
            m_entries.erase(m_entries.begin());
    }

    bool removeStamp(quint64 stamp)
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.stamp == stamp; });
        if (found == m_entries.end())
            return false;
        m_entries.erase(found);
        return true;
    }

    const std::vector<Entry>& entries() const { return m_entries; }

private:
    int m_capacity;
    std::vector<Entry> m_entries; // oldest first
};
