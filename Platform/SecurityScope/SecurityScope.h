#pragma once
// Bookmarks of user folders in the shape their owners store and renew them. On Linux a bookmark
// is the item's canonical path (Bookmark.h), so it never goes stale; the flag stays so that every
// owner keeps the renewal step it needs where bookmarks can go stale.

#include <QByteArray>
#include <QString>

#include <optional>

namespace SecurityScope {

struct Resolved
{
    QString path;
    // The caller should make a new bookmark of `path` and store it in place of the old one.
    bool isStale = false;

    bool operator==(const Resolved&) const = default;
};

// None when nothing is at the path; the reason is not passed on.
std::optional<QByteArray> bookmark(const QString& path);
// None for empty, damaged or dangling bookmarks. Starts no access: a ScopedAccess does that.
std::optional<Resolved> resolve(const QByteArray& bookmark);

}
