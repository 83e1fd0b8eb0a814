// The batch's progress on the launcher: the remaining count and the share done through the
// launcher entry, and the painted tile as the main window's icon while work runs. The first call
// that is not running (or has an empty batch) clears both; the next run paints a fresh tile.
// A run's updates are coalesced: the desktop hears at most a few a second (the first of a run at
// once, the latest of a burst once the pause has passed), only when what it shows changes, and
// the tile is painted again only when its bar moves. Main thread only.
#pragma once

#include "BrevixUI/AppModel/DockProgress.h"
#include "BrevixUI/Signals/DockTileView.h"

#include "Platform/Desktop/LauncherEntry.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class LauncherDockProgress : public DockProgress {
public:
    struct Tile {
        QImage icon;                       // the application's icon
        std::function<QColor()> accent;    // the desktop's accent colour, read when a run starts
        // Shows the painted tile as the window icon; a null image puts the plain icon back.
        std::function<void(const QImage&)> showIcon;
        int pixels = 128;
    };

    // The shortest time between two updates the desktop is sent while a run goes on: the pace the
    // model already keeps, held here too for the first progress of a run, which it sends at once.
    static constexpr int minimumIntervalMs = runIntervalMs;

    LauncherDockProgress(LauncherEntry& launcher, Tile tile);

    void show(int done, int total, bool working) override;

    // The tile view in use; none while nothing is shown.
    const DockTileView* currentView() const { return m_view.get(); }

private:
    void send();

    LauncherEntry& m_launcher;
    Tile m_tile;
    std::unique_ptr<DockTileView> m_view;
    // What the desktop shows now, and what it is to show once the pause between updates is over.
    std::optional<LauncherState> m_shown;
    std::optional<LauncherState> m_wanted;
    std::optional<int> m_paintedFill; // the tile's bar as last painted, in whole pixels (-1: none)
    QElapsedTimer m_sinceSent;
    QTimer m_pause;
};
