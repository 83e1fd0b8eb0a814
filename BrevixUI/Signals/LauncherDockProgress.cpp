#include "BrevixUI/Signals/LauncherDockProgress.h"

#include "BrevixUI/AppModel/MainThread.h"

#include <algorithm>
#include <cmath>

LauncherDockProgress::LauncherDockProgress(LauncherEntry& launcher, Tile tile)
    : m_launcher(launcher)
    , m_tile(std::move(tile))
{
}

void LauncherDockProgress::show(int done, int total, bool working)
{
    MainThread::require("LauncherDockProgress::show");
    if (working && total > 0) {
        if (!m_view)
            m_view = std::make_unique<DockTileView>(m_tile.icon, m_tile.accent ? m_tile.accent() : QColor(Qt::blue));
        // The tile clamps when it draws; the launcher is told a share it can show.
        m_view->fraction = double(done) / double(total);
        LauncherState state;
        state.count = std::max<qint64>(0, qint64(total) - done);
        state.countVisible = true;
        state.progress = std::clamp(m_view->fraction, 0.0, 1.0);
        state.progressVisible = true;
        m_launcher.update(state);
        if (m_tile.showIcon)
            m_tile.showIcon(m_view->render(m_tile.pixels));
        return;
    }
    // Idle snapshots keep coming; only the first after a run has anything to clear.
    if (!m_view)
        return;
    m_view.reset();
    m_launcher.update(LauncherState{});
    if (m_tile.showIcon)
        m_tile.showIcon(QImage());
}
