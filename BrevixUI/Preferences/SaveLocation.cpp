/*
 * Answers where pictures go without asking, from three stored values. fixedFolder is the gate: it
 * reads the mode, lets refreshedURL find the folder, then has isUsableFolder test it on disk, and
 * a failure at any of these steps gives none.
 */
#include "BrevixUI/Preferences/SaveLocation.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/SecurityScope/SecurityScope.h"

#include <QFileInfo>

namespace SaveLocation {

Mode mode(const DefaultsStore& store)
{
    return store.stringValue(QStringLiteral("saveLocationMode")) == QStringLiteral("fixed") ? Mode::fixed : Mode::ask;
}

std::optional<QString> refreshedURL(DefaultsStore& store)
{
    if (const std::optional<QByteArray> data = store.dataValue(QStringLiteral("saveLocationBookmark"))) {
        if (const std::optional<SecurityScope::Resolved> resolved = SecurityScope::resolve(*data)) {
            if (resolved->isStale) {
                // A renewal that fails leaves the stale bookmark in the store; the path it
                // resolved to is returned either way.
                if (const std::optional<QByteArray> renewed = SecurityScope::bookmark(resolved->path))
                    store.setData(QStringLiteral("saveLocationBookmark"), *renewed);
            }
            return resolved->path;
        }
    }
    // Reached when there is no bookmark or it does not resolve; an empty stored path counts as
    // none.
    const std::optional<QString> path = store.stringValue(QStringLiteral("saveLocationPath"));
    if (path && !path->isEmpty())
        return path;
    return std::nullopt;
}

std::optional<QString> fixedFolder(DefaultsStore& store)
{
    if (mode(store) != Mode::fixed)
        return std::nullopt;
    const std::optional<QString> folder = refreshedURL(store);
    if (!folder || !isUsableFolder(*folder))
        return std::nullopt;
    return folder;
}

bool isUsableFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    // QFileInfo follows links: a dangling link or a loop reads as missing.
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace SaveLocation
