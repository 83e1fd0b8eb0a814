#include "BrevixUI/AppModel/SnapshotPace.h"

#include "BrevixUI/AppModel/AppModel.h"

SnapshotPace::SnapshotPace(AppModel& model, QObject* owner, std::function<void()> refresh)
    : QObject(owner), m_model(model), m_refresh(std::move(refresh))
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, [this] {
        m_sinceSnapshot.start();
        m_refresh();
    });
    connect(&model, &AppModel::snapshotChanged, this, &SnapshotPace::snapshotChanged);
}

void SnapshotPace::now()
{
    m_pending.stop();
    m_refresh();
}

void SnapshotPace::snapshotChanged()
{
    // The snapshot that ends or cancels a run does not wait behind one still to come.
    const bool running = m_model.snapshot().isProcessing;
    if (running && m_pending.isActive())
        return;
    if (!running || !m_sinceSnapshot.isValid() || m_sinceSnapshot.elapsed() >= intervalMs) {
        m_sinceSnapshot.start();
        now();
        return;
    }
    m_pending.start(int(intervalMs - m_sinceSnapshot.elapsed()));
}
