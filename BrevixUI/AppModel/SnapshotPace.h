// Follows the app model's snapshots for a view whose refresh costs a pass over the whole batch.
// While a batch runs, snapshots come for every picture read, started and finished; the view then
// refreshes at most once per interval (from the latest snapshot), so that the main thread's work
// per snapshot does not grow with the batch. The views of one model that are due together take
// turns, one per step of the event loop, so that no single turn pays for all of them and the
// window answers in between. A snapshot while nothing runs, the one that ends a run and anything
// else the user did (`now`) refresh at once, with any snapshot still waiting.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class AppModel;

class SnapshotPace : public QObject
{
public:
    static constexpr int intervalMs = 200;
    // Between the turns of two views due together.
    static constexpr int turnMs = 2;

    // Owned by `owner`; `refresh` is the view's own.
    SnapshotPace(AppModel& model, QObject* owner, std::function<void()> refresh);
    ~SnapshotPace() override;

    // Refreshes now, and drops a snapshot still waiting.
    void now();

private:
    friend class SnapshotPaceTurns;

    void snapshotChanged();
    void turnCame();

    AppModel& m_model;
    std::function<void()> m_refresh;
    QTimer m_pending;
    QElapsedTimer m_sinceSnapshot;
    QPointer<class SnapshotPaceTurns> m_turns;
};
