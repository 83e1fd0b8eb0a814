// The two-item context menu of a row that stands for one file or folder: "Show in File Manager"
// and a divider when the row has a path, then one remove item whose title the caller chooses
// ("Remove from History", "Stop Watching…"). Holds nothing between openings; main thread.
#pragma once

#include "BrevixUI/ShortFileMenu/MenuPlan.h"

#include <QString>

#include <functional>
#include <optional>

class FileRevealer;
class QMenu;

struct ShortFileMenu
{
    std::optional<QString> path;    // the file or folder to show; none offers no showing
    QString removeTitle;            // shown as it is
    std::function<void()> onRemove;
    FileRevealer* revealer = nullptr; // shows `path`; needed only with a path

    QList<MenuRow> rows() const;
    void addTo(QMenu& menu) const;
};
