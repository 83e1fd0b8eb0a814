// The batch's progress on the launcher: the remaining count and the share done through the
// launcher entry, and the painted tile as the main window's icon while work runs. The first call
// that is not running (or has an empty batch) clears both; the next run paints a fresh tile.
// Main thread only.
#pragma once

#include "BrevixUI/AppModel/DockProgress.h"
#include "BrevixUI/Signals/DockTileView.h"

#include "Platform/Desktop/LauncherEntry.h"

#include <functional>
#include <memory>

class LauncherDockProgress : public DockProgress {
public:
    struct Tile {
        QImage icon;                       // the application's icon
        std::function<QColor()> accent;    // the desktop's accent colour, read when a run starts
        // Shows the painted tile as the window icon; a null image puts the plain icon back.
        std::function<void(const QImage&)> showIcon;
        int pixels = 128;
    };

    LauncherDockProgress(LauncherEntry& launcher, Tile tile);

    void show(int done, int total, bool working) override;

    // The tile view in use; none while nothing is shown.
    const DockTileView* currentView() const { return m_view.get(); }

private:
    LauncherEntry& m_launcher;
    Tile m_tile;
    std::unique_ptr<DockTileView> m_view;
};
