// Bookmarks that keep a user's folder reachable across restarts. Linux has no sandbox grants to
// carry, so a bookmark is simply the item's canonical path: it can be made only for an item that
// exists, resolves while something is at that path, and never goes stale.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace Bookmark {

// The bookmark of `path`, or none when nothing is there.
std::optional<QByteArray> make(const QString& path);

// The path a bookmark stands for, or none when the bytes are no bookmark or nothing is there now.
std::optional<QString> resolve(const QByteArray& bookmark);

}
