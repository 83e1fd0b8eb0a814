/*
 * Turns a path into the UTF-8 bytes of its canonical form and back, checking each way that the
 * item exists.
 */
#include "Platform/SecurityScope/Bookmark.h"

#include <QFileInfo>

namespace Bookmark {

std::optional<QByteArray> make(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    return canonical.toUtf8();
}

std::optional<QString> resolve(const QByteArray& bookmark)
{
    // Canonical paths are absolute, so bytes with another first character or an embedded NUL
    // cannot come from make.
    if (bookmark.isEmpty() || !bookmark.startsWith('/') || bookmark.contains('\0'))
        return std::nullopt;
    const QString path = QString::fromUtf8(bookmark);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

}
