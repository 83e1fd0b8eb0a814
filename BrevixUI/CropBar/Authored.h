// The values a view has sent to its owner and not yet seen come back, oldest first, at most
// 256: the view shows the newest of them so its control does not jump back to a stale value
// while the owner catches up.
#pragma once

#include <QList>

template<typename T>
struct Authored
{
    static constexpr qsizetype capacity = 256;

    QList<T> pending;

    void record(const T& value)
    {
        pending.append(value);
        if (pending.size() > capacity)
            pending.remove(0, pending.size() - capacity);
    }

    // The owner now reports `value`: drops the oldest entry equal to it and everything older;
    // a value never sent (an undo, another control) drops them all.
    void settle(const T& value)
    {
        const qsizetype at = pending.indexOf(value);
        if (at < 0)
            pending.clear();
        else
            pending.remove(0, at + 1);
    }
};
