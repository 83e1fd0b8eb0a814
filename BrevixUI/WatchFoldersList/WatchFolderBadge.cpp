/*
 * Composes a folder picture with an application mark on it and installs it as a folder's icon.
 * image() takes the folder from folderIcon() and the mark from the icon it is given or from
 * AppIconArt, then draws the mark into the square that badgeSquare() works out. apply() saves that
 * picture inside the folder first and then points GIO and KDE at it, so a failed save changes no
 * icon setting.
 */
#include "BrevixUI/WatchFoldersList/WatchFolderBadge.h"

#include "BrevixUI/AppIcon/AppIconArt.h"
#include "BrevixUI/Stage/AppIcon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cmath>

namespace WatchFolderBadge {

// At edge 512 the side is 215.04, the left 148.48 and the top 215.04, which puts the bottom at
// 430.08.
QRectF badgeSquare(double edge)
{
    const double side = 0.42 * edge;
    return {(edge - side) * 0.5, 0.84 * edge - side, side, side};
}

QImage folderIcon(int pixels)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("folder"));
    if (!themed.isNull()) {
        // QIcon may hand back a pixmap smaller than asked for; image() stretches whatever comes to
        // the full edge.
        const QImage image = themed.pixmap(QSize(pixels, pixels)).toImage();
        if (!image.isNull())
            return image;
    }
    const QString adwaita = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   QStringLiteral("icons/Adwaita/512x512/places/folder.png"));
    return adwaita.isEmpty() ? QImage() : QImage(adwaita);
}

std::optional<QImage> image(const std::optional<QIcon>& appIcon, int edge, const Theme& theme)
{
    // A zero or negative edge gives no badge, so the sizes below are positive.
    if (edge <= 0)
        return std::nullopt;
    const QRectF square = badgeSquare(edge);
    QImage mark;
    if (appIcon && !appIcon->isNull()) {
        // Rounded up, 215.04 to 216 at edge 512, so that an icon able to fill the request is
        // scaled down into the square rather than up.
        const int side = int(std::ceil(square.width()));
        mark = appIcon->pixmap(QSize(side, side)).toImage();
    } else {
        // Made once at the square's own size, as the badge is a file and not drawn on demand.
        mark = AppIconArt::render(int(std::lround(square.width())), theme);
    }
    const QImage folder = folderIcon(edge);
    // One missing part is tolerated: the badge is then the folder alone or the mark alone.
    if (mark.isNull() && folder.isNull())
        return std::nullopt;

    QImage badge(edge, edge, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!folder.isNull())
        painter.drawImage(QRectF(0, 0, edge, edge), folder);
    if (!mark.isNull())
        painter.drawImage(square, mark);
    // Ended before the return, so that the image is not handed out while a painter is still active
    // on it.
    painter.end();
    return badge;
}

namespace {

// A ".directory" is the user's once it exists: it is made with our Icon= line only when missing.
void writeKdeDirectory(const QString& folder, const QString& picture)
{
    QFile entry(QDir(folder).filePath(kdeDirectoryName));
    // NewOnly makes the open itself fail when the file exists, so there is no gap between a check
    // and the creation.
    if (!entry.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    entry.write("[Desktop Entry]\nIcon=" + picture.toUtf8() + "\n");
}

void setGioIcon(const QString& folder, const QString& picture)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        return;
    QProcess::startDetached(gio, {QStringLiteral("set"), folder, QStringLiteral("metadata::custom-icon"),
                                  QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded)});
}

}

void apply(const QString& folder, const Theme& theme)
{
    const std::optional<QImage> badge = image(Stage::runsFromAppBundle(), appliedEdge, theme);
    if (!badge)
        return;
    const QString picture = QDir(folder).filePath(pictureName);
    // Our own picture is written again each time; anything else under its name (a link, a
    // folder) is left alone.
    const QFileInfo existing(picture);
    if (existing.exists() && (existing.isSymLink() || !existing.isFile()))
        return;
    // QSaveFile puts the new picture in place only at commit(), so a failed write keeps the
    // earlier one whole.
    QSaveFile file(picture);
    if (!file.open(QIODevice::WriteOnly) || !badge->save(&file, "PNG") || !file.commit())
        return;
    setGioIcon(folder, picture);
    writeKdeDirectory(folder, picture);
}

}
