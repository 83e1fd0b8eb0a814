/*
 * Spreads the refreshes of one model's views over time while a batch runs. A snapshot makes its
 * view wait out the rest of intervalMs on m_pending, or join the model's shared queue at once; the
 * queue's timer then serves one view per tick through turnCame(). A snapshot that is not
 * processing skips both waits through now().
 */
#include "BrevixUI/AppModel/SnapshotPace.h"

#include "BrevixUI/AppModel/AppModel.h"

#include <QList>
#include <QVariant>

// The views of one model waiting for their turn, served first come, first served.
class SnapshotPaceTurns : public QObject
{
public:
    explicit SnapshotPaceTurns(QObject* model) : QObject(model)
    {
        m_step.setInterval(SnapshotPace::turnMs);
        connect(&m_step, &QTimer::timeout, this, &SnapshotPaceTurns::step);
    }

    static SnapshotPaceTurns* of(AppModel& model)
    {
        static const char* const key = "snapshotPaceTurns";
        if (auto* held = qobject_cast<QObject*>(model.property(key).value<QObject*>()))
            return static_cast<SnapshotPaceTurns*>(held);
        auto* turns = new SnapshotPaceTurns(&model);
        model.setProperty(key, QVariant::fromValue<QObject*>(turns));
        return turns;
    }

    void join(SnapshotPace* pace)
    {
        if (!m_waiting.contains(pace))
            m_waiting.append(pace);
        // A running timer is not restarted, as that would put off the views already waiting.
        if (!m_step.isActive())
            m_step.start();
    }

    void leave(SnapshotPace* pace) { m_waiting.removeOne(pace); }
    bool holds(SnapshotPace* pace) const { return m_waiting.contains(pace); }

private:
    void step()
    {
        // Taken off before its refresh runs, so a snapshot arriving meanwhile can queue the view
        // again, at the back.
        if (!m_waiting.isEmpty())
            m_waiting.takeFirst()->turnCame();
        if (m_waiting.isEmpty())
            m_step.stop();
    }

    QList<SnapshotPace*> m_waiting;
    QTimer m_step;
};

SnapshotPace::SnapshotPace(AppModel& model, QObject* owner, std::function<void()> refresh)
    : QObject(owner), m_model(model), m_refresh(std::move(refresh)), m_turns(SnapshotPaceTurns::of(model))
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, [this] { m_turns->join(this); });
    connect(&model, &AppModel::snapshotChanged, this, &SnapshotPace::snapshotChanged);
}

SnapshotPace::~SnapshotPace()
{
    if (m_turns) // the turns die with the model
        m_turns->leave(this);
}

// Drops the pending wait and the queued turn first, so neither brings a second refresh after this
// one.
void SnapshotPace::now()
{
    m_pending.stop();
    if (m_turns)
        m_turns->leave(this);
    m_refresh();
}

void SnapshotPace::turnCame()
{
    m_sinceSnapshot.start();
    m_refresh();
}

void SnapshotPace::snapshotChanged()
{
    // The snapshot that ends or cancels a run does not wait behind one still to come.
    if (!m_model.snapshot().isProcessing) {
        m_sinceSnapshot.start();
        now();
        return;
    }
    // A view already waiting is not queued twice: one refresh answers for the snapshots that came
    // meanwhile.
    if (m_pending.isActive() || m_turns->holds(this))
        return;
    // With 40 ms gone since the clock started, the wait is intervalMs − 40 ms, and the queue's
    // turn comes after that.
    if (!m_sinceSnapshot.isValid() || m_sinceSnapshot.elapsed() >= intervalMs)
        m_turns->join(this);
    else
        m_pending.start(int(intervalMs - m_sinceSnapshot.elapsed()));
}
