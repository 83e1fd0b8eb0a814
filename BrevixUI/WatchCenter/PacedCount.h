#pragma once
// The watch runner's count of files in hand, carried to the main thread at a pace a view can
// follow. However fast a group of small files goes, at most one post waits in the main thread's
// queue, and the count changes there at most once per interval: a start (from 0) and the end (0)
// at once, the changes between them at the interval, always ending on the latest count.

#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>

#include <chrono>
#include <functional>

class PacedCount
{
public:
    // Made on the main thread; `receiver` (a main-thread object that outlives the reports) is the
    // one the posts are made to, so that whoever takes the receiver's posted events takes these.
    PacedCount(QObject* receiver, std::chrono::milliseconds interval, std::function<void(int)> apply);

    // Any thread.
    void report(int count);

private:
    void take();
    void applyPending();

    QObject* m_receiver;
    qint64 m_interval;
    std::function<void(int)> m_apply;

    QMutex m_lock;
    int m_latest = 0;      // guarded by m_lock
    bool m_posted = false; // guarded by m_lock

    // Main thread.
    QTimer m_timer;
    QElapsedTimer m_since; // since the last count applied
    int m_pending = 0;
    int m_shown = 0;
};
