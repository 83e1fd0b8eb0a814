#pragma once
// Values a view has sent to its owner and not yet seen come back, oldest first. While any are
// pending the view shows the newest, so a late echo of an older value never moves the view back
// while the pointer is still moving. Bounded, so an owner that never echoes costs nothing.

#include <QList>

#include <optional>

template<typename T>
class Authored
{
public:
    static constexpr qsizetype capacity = 256;

    const QList<T>& pending() const { return m_pending; }
    std::optional<T> latest() const { return m_pending.isEmpty() ? std::nullopt : std::optional<T>(m_pending.last()); }

    void record(const T& value)
    {
        m_pending.append(value);
        if (m_pending.size() > capacity)
            m_pending.remove(0, m_pending.size() - capacity);
    }

    // The owner's value came back: it and every older pending value are done. Returns false (and
    // forgets everything) when the value was none of ours: it was changed elsewhere.
    bool settle(const T& echoed)
    {
        const qsizetype at = m_pending.indexOf(echoed);
        if (at < 0) {
            m_pending.clear();
            return false;
        }
        m_pending.remove(0, at + 1);
        return true;
    }

private:
    QList<T> m_pending;
};
