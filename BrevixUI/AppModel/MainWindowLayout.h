#pragma once
// How the main window shows the queue: as the grid of tiles or as the list of rows. The window
// keeps the choice as its "layout" preference and tells the model whenever it changes.

#include <QString>

#include <optional>

enum class MainWindowLayout { grid, list };

namespace MainWindowLayouts {

// The stored words: "grid", "list".
inline QString rawValue(MainWindowLayout layout)
{
    return layout == MainWindowLayout::list ? QStringLiteral("list") : QStringLiteral("grid");
}

// The layout a stored value names; the grid for an absent value or any other text.
inline MainWindowLayout fromStored(const std::optional<QString>& stored)
{
    return stored && *stored == rawValue(MainWindowLayout::list) ? MainWindowLayout::list : MainWindowLayout::grid;
}

}
