/*
 * Forwards to Bookmark and adds the stale flag, which is false for every path resolved here, so no
 * renewal is requested.
 */
#include "Platform/SecurityScope/SecurityScope.h"

#include "Platform/SecurityScope/Bookmark.h"

std::optional<QByteArray> SecurityScope::bookmark(const QString& path)
{
    return Bookmark::make(path);
}

std::optional<SecurityScope::Resolved> SecurityScope::resolve(const QByteArray& bookmark)
{
    const std::optional<QString> path = Bookmark::resolve(bookmark);
    if (!path)
        return std::nullopt;
    return Resolved{*path, false};
}
