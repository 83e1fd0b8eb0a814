#include "BrevixCore/Input/FolderWalk.h"

#include "Platform/Files/FilePaths.h"
#include "Platform/Files/NativeNames.h"

#include <QFile>

#include <optional>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

struct Entry
{
    QString name;
    mode_t mode = 0;
};

using FilePaths::joined;

// The folder's entries with their own types (links not followed), sorted by name so that the walk
// order does not depend on the file system. None when the folder cannot be listed.
std::optional<QList<Entry>> listFolder(const QString& folder)
{
    const QByteArray native = FilePaths::nativePath(folder);
    DIR* dir = native.isEmpty() ? nullptr : ::opendir(native.constData());
    if (!dir)
        return std::nullopt;
    QList<Entry> entries;
    while (const dirent* item = ::readdir(dir)) {
        const QByteArray name(item->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat info {};
        if (::fstatat(::dirfd(dir), item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // vanished or unreadable: passed over
        entries.append({NativeNames::decode(name), info.st_mode});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return entries;
}

}

QString FolderWalk::placeholderTarget(const QString& name)
{
    static const QString suffix = QStringLiteral(".icloud");
    if (!name.startsWith(QLatin1Char('.')) || !name.endsWith(suffix) || name.size() < 9)
        return {};
    return name.mid(1, name.size() - 1 - suffix.size());
}

FolderWalk::Found FolderWalk::walk(const QString& folder, bool lookInsideSubfolders)
{
    Found found;
    // An explicit stack keeps an absurdly deep tree from exhausting the call stack; links are
    // never descended into, so the walk cannot loop.
    QStringList folders{folder};
    bool first = true;
    while (!folders.isEmpty()) {
        const QString current = folders.takeLast();
        const auto entries = listFolder(current);
        if (first)
            found.listed = entries.has_value();
        first = false;
        if (!entries)
            continue;
        QStringList below;
        for (const Entry& entry : *entries) {
            if (entry.name.startsWith(QLatin1Char('.'))) {
                const QString target = placeholderTarget(entry.name);
                if (!target.isEmpty())
                    found.placeholders.append(target);
                continue; // hidden: skipped with everything below it
            }
            const QString path = joined(current, entry.name);
            if (S_ISREG(entry.mode) || S_ISLNK(entry.mode))
                found.candidates.append(path);
            else if (S_ISDIR(entry.mode) && lookInsideSubfolders)
                below.append(path);
        }
        // Reversed so that the stack hands out subfolders in name order.
        std::reverse(below.begin(), below.end());
        folders.append(below);
    }
    return found;
}
