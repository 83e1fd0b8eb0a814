// One inotify instance with a watch on every folder of the watched trees. Inotify watches single
// folders, not trees, so every folder below a root gets its own watch, and folders that appear
// later are added as they are reported. The table maps each watch back to its folder's path.
#pragma once

#include "Platform/Files/UniqueFd.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class InotifyWatches {
public:
    // What adding a tree came to.
    enum class Added { ok, outOfWatches, failed };

    InotifyWatches() = default;
    InotifyWatches(const InotifyWatches&) = delete;
    InotifyWatches& operator=(const InotifyWatches&) = delete;

    // Opens the instance; false when the kernel refuses one (the limit of instances is reached).
    bool open();
    void close();
    int fd() const { return m_fd.get(); }

    // Watches `folder` and every folder below it. Running out of watches
    // (fs.inotify.max_user_watches) is told apart, because the stream then falls back to polling.
    Added addTree(const QString& folder);
    // Forgets the watches of `folder` and of everything below it (a folder moved out or deleted).
    void removeTree(const QString& folder);
    // Forgets one watch the kernel has dropped (IN_IGNORED).
    void forget(int wd);

    // The folder a watch stands for, or none for a watch no longer known.
    std::optional<QString> folder(int wd) const;
    // The watch of a folder, or none.
    std::optional<int> watch(const QString& folder) const;

private:
    Added addOne(const QString& folder);

    UniqueFd m_fd;
    QHash<int, QString> m_folders;
    QHash<QString, int> m_watches;
};
