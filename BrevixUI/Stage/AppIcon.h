#pragma once
// The application's own icon for the empty window's drop target, the About window and the watch
// folders' badge: the icon theme's icon for the application, but only for an installed
// application (our desktop entry found where the desktop looks). Run from a build folder it gives
// none, and every caller draws its own fallback.

#include <QIcon>
#include <QString>

#include <functional>
#include <optional>

namespace Stage {

std::optional<QIcon> runsFromAppBundle();

// The same rule with its inputs given: whether the entry is installed, and the theme's icon for a
// name (null when the theme has none). The application id is asked first, then the name the
// packaged desktop entry gives its icon.
std::optional<QIcon> appIcon(bool installed, const std::function<QIcon(const QString&)>& themeIcon);

}
