// The badge of the made-for-you "Watch Folder": the desktop's folder icon with the application's
// icon on its lower middle, set as that folder's own icon in the file manager. The picture is a
// PNG of ours inside the folder; GNOME-style file managers learn of it through GIO's
// "metadata::custom-icon" (`gio set`, run without a shell, skipped when there is no gio), KDE's
// through a ".directory" with an Icon= line, made only when the folder has none. Nothing of the
// user's is replaced and no outcome is reported. Main thread.
#pragma once

#include "DesignKit/Theme/Theme.h"

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

namespace WatchFolderBadge {

inline const QString pictureName = QStringLiteral(".tessary-watch-folder.png");
inline const QString kdeDirectoryName = QStringLiteral(".directory");
inline constexpr int appliedEdge = 512;

// Where the application's icon stands in an image `edge` wide, y down: a square 0.42 of the edge,
// centred across, its bottom 0.16 of the edge above the image's bottom.
QRectF badgeSquare(double edge);

// The icon theme's folder, else the 512-px Adwaita folder; a null image when neither is there.
QImage folderIcon(int pixels);

// The badge `edge` pixels square: the folder, and on it `appIcon` when one is given, else the
// drawn application icon rendered once at the square's size in `theme`'s accent. None when
// nothing could be drawn.
std::optional<QImage> image(const std::optional<QIcon>& appIcon, int edge, const Theme& theme);

// Writes the 512-px badge (the installed application's icon when there is one) into `folder` and
// names it as the folder's icon.
void apply(const QString& folder, const Theme& theme);

}
