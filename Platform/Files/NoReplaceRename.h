// Giving a directory entry a new name on the same file system without ever replacing what holds
// that name. The kernel's RENAME_NOREPLACE is the way; file systems that refuse it get the same
// guarantee from a hard link, and those without hard links from an O_EXCL placeholder of our own
// that the rename then takes over. Each step answers 0 or an errno value.
#pragma once

#include <QByteArray>

namespace NoReplaceRename {

// The whole chain: renameat2, else byLink, else byPlaceholder.
int rename(const QByteArray& from, const QByteArray& to);

// link(from, to) claims the name, then the old name goes. Not for folders.
int byLink(const QByteArray& from, const QByteArray& to);

// An empty file created with O_EXCL claims the name, then rename() replaces that placeholder.
// Not for folders.
int byPlaceholder(const QByteArray& from, const QByteArray& to);

}
