// The list of watch folders in the preferences: one compact JSON array under "watchFolders", read
// entry by entry (a damaged entry costs only itself) and checked on every load, so that a folder
// that would compress its own results, or another folder's, comes back refused with its reason
// instead of being watched. Every write is announced with "watchFoldersDidChange".
//
// The store keeps no state; its owners call it on the main thread. The checks depend only on
// their arguments and the file system and may run on any thread.
#pragma once

#include "BrevixCore/WatchFolders/WatchFolder.h"

#include <QList>
#include <QObject>
#include <QString>

class DefaultsStore;

namespace WatchFolderStore {

struct Refusal {
    WatchFolder folder;
    WatchFolder::Problem problem;
    bool operator==(const Refusal&) const = default;
};

struct Loaded {
    QList<WatchFolder> folders; // accepted, in list order
    QList<Refusal> refused;     // in list order
    bool operator==(const Loaded&) const = default;
};

// Checks enabled folders in list order against those accepted before them; disabled folders are
// accepted without checks. Of two folders that clash, the earlier one is kept.
Loaded validate(const QList<WatchFolder>& folders);

inline const QString didChange = QStringLiteral("watchFoldersDidChange");

// Emits `watchFoldersDidChange` on the saving thread after every write of the list.
class Announcer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void watchFoldersDidChange();
};

// The one process-wide announcer that observers connect to.
Announcer& announcer();

}

class WatchFolderStoring {
public:
    virtual ~WatchFolderStoring() = default;
    virtual WatchFolderStore::Loaded load() const = 0;
    virtual void save(const QList<WatchFolder>& folders) = 0;
    // Takes renewed bookmarks into the stored list; saves only when one changed.
    virtual void updateBookmarks(const QList<WatchFolder>& renewed) = 0;
};

class DefaultsWatchFolderStore : public WatchFolderStoring {
public:
    static inline const QString key = QStringLiteral("watchFolders");

    // The store must outlive this one.
    explicit DefaultsWatchFolderStore(DefaultsStore& defaults) : m_defaults(defaults) {}

    WatchFolderStore::Loaded load() const override;
    // Gives every folder without a resume mark the current event id as its mark, so that events
    // from before it was added are never replayed; writes the list (unchecked: it is checked again
    // on each load) and announces the change.
    void save(const QList<WatchFolder>& folders) override;
    void updateBookmarks(const QList<WatchFolder>& renewed) override;

    // The stored list, unreadable entries skipped; empty when nothing readable is stored.
    QList<WatchFolder> decode() const;

private:
    DefaultsStore& m_defaults;
};
