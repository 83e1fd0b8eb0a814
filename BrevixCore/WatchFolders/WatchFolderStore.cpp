/*
 * Loads, checks and saves the list of watch folders held in the preferences. Loading decodes the
 * records and passes them to `validate`, which separates accepted folders from refused ones.
 * Saving sets missing resume marks, writes the list and then announces the change. Renewed
 * bookmarks are merged into the decoded list and go through the same save.
 */
#include "BrevixCore/WatchFolders/WatchFolderStore.h"

#include "BrevixCore/Json/StoredRecords.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QHash>

namespace WatchFolderStore {

Loaded validate(const QList<WatchFolder>& folders)
{
    Loaded result;
    for (const WatchFolder& folder : folders) {
        if (!folder.isEnabled) {
            result.folders.append(folder);
            continue;
        }
        // Only accepted folders are compared against, so a refused one blocks nothing: if the
        // second folder is refused for its output, a third watching the same place may still be
        // accepted.
        if (std::optional<WatchFolder::Problem> problem = folder.check(result.folders))
            result.refused.append(Refusal{folder, *problem});
        else
            result.folders.append(folder);
    }
    return result;
}

Announcer& announcer()
{
    // It is never deleted, so code that runs during exit can still reach it.
    static Announcer* instance = new Announcer; // lives as long as the process
    return *instance;
}

}

QList<WatchFolder> DefaultsWatchFolderStore::decode() const
{
    return readStoredRecords<WatchFolder>(m_defaults, key);
}

WatchFolderStore::Loaded DefaultsWatchFolderStore::load() const
{
    const QList<WatchFolder> folders = decode();
    if (folders.isEmpty())
        return {};
    return WatchFolderStore::validate(folders);
}

void DefaultsWatchFolderStore::save(const QList<WatchFolder>& folders)
{
    const QByteArray data = storedRecordsText(folders);

    WatchWatermarks marks(m_defaults);
    QList<QUuid> unmarked;
    for (const WatchFolder& folder : folders) {
        // A folder that already has a mark keeps it, so saving again does not skip events it has
        // yet to handle.
        if (!marks.mark(folder.id))
            unmarked.append(folder.id);
    }
    if (!unmarked.isEmpty()) {
        // Read once, so all folders new in this save start from the same event.
        const quint64 now = marks.currentEventID();
        for (const QUuid& id : unmarked)
            marks.advance(now, id);
    }

    // The marks are set before the list is written and announced, so an observer that reloads on
    // the signal finds both in place.
    m_defaults.setData(key, data);
    emit WatchFolderStore::announcer().watchFoldersDidChange();
}

void DefaultsWatchFolderStore::updateBookmarks(const QList<WatchFolder>& renewed)
{
    if (renewed.isEmpty())
        return;
    // This uses `decode` rather than `load`, because saving only the accepted folders would delete
    // the refused ones from the preferences.
    QList<WatchFolder> stored = decode();
    if (stored.isEmpty())
        return;
    QHash<QUuid, WatchFolder> byID;
    for (const WatchFolder& folder : renewed)
        byID.insert(folder.id, folder);

    bool changed = false;
    auto take = [&changed](std::optional<QByteArray>& into, const std::optional<QByteArray>& from) {
        // An absent bookmark never erases a stored one, while a present one fills an empty place.
        if (from && from != into) {
            into = from;
            changed = true;
        }
    };
    for (WatchFolder& folder : stored) {
        const auto found = byID.constFind(folder.id);
        // Renewed folders only update stored ones, so a folder removed in the meantime is not
        // brought back.
        if (found == byID.constEnd())
            continue;
        take(folder.folderBookmark, found->folderBookmark);
        take(folder.destinationBookmark, found->destinationBookmark);
    }
    // Each save announces a change, so an unchanged list is not written and observers are not
    // woken for nothing.
    if (changed)
        save(stored);
}
