/*
 * Keeps one inotify instance and two hashes, descriptor to path and path to descriptor, so that an
 * event leads to its folder and a folder leads to its watch. open() has to succeed before trees
 * are added, and it begins by emptying both hashes. addTree() then fills them through addOne(),
 * while removeTree() and forget() take entries out again.
 */
#include "Platform/FileEvents/InotifyWatches.h"

#include "Platform/FileEvents/TreeScan.h"
#include "Platform/Files/FilePaths.h"

#include <sys/inotify.h>

#include <cerrno>

namespace {

// Attribute changes are left out on purpose: a chmod or a touch does not make a new picture.
constexpr uint32_t folderMask = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE | IN_MODIFY
    | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

bool isBelow(const QString& path, const QString& folder)
{
    // The slash goes on before the prefix test so that "/a/bc" does not count as below "/a/b"; the
    // root "/" already ends in one.
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

}

bool InotifyWatches::open()
{
    close();
    m_fd = UniqueFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    return m_fd.isValid();
}

void InotifyWatches::close()
{
    m_fd.reset();
    m_folders.clear();
    m_watches.clear();
}

InotifyWatches::Added InotifyWatches::addOne(const QString& folder)
{
    const int wd = ::inotify_add_watch(m_fd.get(), FilePaths::nativePath(folder).constData(), folderMask);
    if (wd < 0)
        return errno == ENOSPC ? Added::outOfWatches : Added::failed;
    // A folder reached again under another name (a bind mount) keeps one watch; the newest name wins.
    if (const auto old = m_folders.constFind(wd); old != m_folders.constEnd())
        m_watches.remove(*old);
    m_folders.insert(wd, folder);
    m_watches.insert(folder, wd);
    return Added::ok;
}

InotifyWatches::Added InotifyWatches::addTree(const QString& folder)
{
    const Added top = addOne(folder);
    if (top != Added::ok)
        return top;
    // The top folder is watched before this scan, so a subfolder created directly in it afterwards
    // raises an event even when the scan misses it.
    for (const QString& sub : TreeScan::folders(folder)) {
        // A folder removed meanwhile is no failure of the tree.
        if (addOne(sub) == Added::outOfWatches)
            return Added::outOfWatches;
    }
    return Added::ok;
}

void InotifyWatches::removeTree(const QString& folder)
{
    // A copy of the keys, because take() below changes the hash while the loop runs.
    const QList<QString> known = m_watches.keys();
    for (const QString& path : known) {
        if (!isBelow(path, folder))
            continue;
        const int wd = m_watches.take(path);
        m_folders.remove(wd);
        ::inotify_rm_watch(m_fd.get(), wd);
    }
}

void InotifyWatches::forget(int wd)
{
    // The kernel also sends IN_IGNORED for watches that removeTree() dropped; their entries are
    // gone by then and nothing happens here.
    if (const auto path = m_folders.constFind(wd); path != m_folders.constEnd()) {
        m_watches.remove(*path);
        m_folders.erase(path);
    }
}

std::optional<QString> InotifyWatches::folder(int wd) const
{
    const auto found = m_folders.constFind(wd);
    return found == m_folders.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<int> InotifyWatches::watch(const QString& folder) const
{
    const auto found = m_watches.constFind(folder);
    return found == m_watches.constEnd() ? std::nullopt : std::optional<int>(*found);
}
