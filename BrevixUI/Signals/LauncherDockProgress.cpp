#include "BrevixUI/Signals/LauncherDockProgress.h"

#include "BrevixUI/AppModel/MainThread.h"

#include <algorithm>
#include <cmath>

LauncherDockProgress::LauncherDockProgress(LauncherEntry& launcher, Tile tile)
    : m_launcher(launcher)
    , m_tile(std::move(tile))
{
    m_pause.setSingleShot(true);
    m_pause.callOnTimeout([this] { send(); });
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
        // A bar shows no finer than a hundredth; finer steps would only be more messages.
        state.progress = std::round(std::clamp(m_view->fraction, 0.0, 1.0) * 100) / 100;
        state.progressVisible = true;
        m_wanted = state;
        if (m_pause.isActive())
            return; // sent when the pause is over
        if (!m_shown || m_sinceSent.elapsed() >= minimumIntervalMs)
            send();
        else
            m_pause.start(int(minimumIntervalMs - m_sinceSent.elapsed()));
        return;
    }
    // Idle snapshots keep coming; only the first after a run has anything to clear.
    if (!m_view)
        return;
    m_pause.stop();
    m_view.reset();
    m_wanted.reset();
    m_shown.reset();
    m_paintedFill.reset();
    m_launcher.update(LauncherState{});
    if (m_tile.showIcon)
        m_tile.showIcon(QImage());
}

void LauncherDockProgress::send()
{
    if (!m_view || !m_wanted)
        return;
    if (m_wanted == m_shown)
        return;
    m_shown = m_wanted;
    m_sinceSent.start();
    m_launcher.update(*m_shown);
    const std::optional<QRectF> bar = DockTileView::fill(QSizeF(m_tile.pixels, m_tile.pixels), m_view->fraction);
    const int fill = bar ? int(std::lround(bar->width())) : -1;
    if (m_tile.showIcon && m_paintedFill != fill) {
        m_paintedFill = fill;
        m_tile.showIcon(m_view->render(m_tile.pixels));
    }
}
