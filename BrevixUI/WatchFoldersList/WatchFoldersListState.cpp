/*
 * Holds the data behind the watch-folder list and runs its add, re-choose, edit and stop flows.
 * Folders come from the store through load, are changed in m_folders, and go back through save;
 * the changed signal then tells the view to read the lists again. Flows that need the user call
 * the panels and go on with the answer once it is returned. A place that fails its check ends in
 * reject, which keeps the text in m_rejection and leaves the listed folders as they were.
 */
#include "BrevixUI/WatchFoldersList/WatchFoldersListState.h"

#include "BrevixCore/Presets/CustomPresetStoring.h"
#include "BrevixCore/WatchFolders/WatchFolderLayout.h"
#include "BrevixUI/WatchFoldersList/WatchFolderPanels.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRowTexts.h"
#include "DesignKit/MainThread.h"
#include "Platform/SecurityScope/SecurityScope.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using Panel = WatchFolderPanels::Panel;

QString WatchFoldersListState::refusedText(const WatchFolderStore::Refusal& refusal)
{
    return QStringLiteral("“") + WatchFolderRowTexts::lastComponent(refusal.folder.folder)
           + QStringLiteral("” was switched off. ") + WatchFolder::message(refusal.problem);
}

QString WatchFoldersListState::unreachableText(const WatchFolder& folder)
{
    return QStringLiteral("“") + WatchFolderRowTexts::lastComponent(folder.folder)
           + QStringLiteral("” can’t be reached, so nothing in it is being watched. It may have been moved, renamed, "
                            "or be on a drive that isn’t connected.");
}

QString WatchFoldersListState::screenshotsFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty()) {
        const QString screenshots = QDir(pictures).filePath(QStringLiteral("Screenshots"));
        // isDir also turns down a plain file named Screenshots. The pictures path is tested too,
        // since writableLocation can name a directory that does not exist.
        if (QFileInfo(screenshots).isDir())
            return screenshots;
        if (QFileInfo(pictures).isDir())
            return pictures;
    }
    return QDir::homePath();
}

WatchFoldersListState::WatchFoldersListState(WatchFolderStoring& store, CustomPresetStoring& presetStore,
                                             WatchDefaults defaults, WatchFolderPanels& panels, BadgeWriter badge,
                                             QObject* parent)
    : QObject(parent), m_store(store), m_presetStore(presetStore), m_defaults(defaults), m_panels(panels),
      m_badge(std::move(badge))
{
}

void WatchFoldersListState::load()
{
    DesignKit::requireMainThread("WatchFoldersListState::load");
    m_customPresets = m_presetStore.load();
    const WatchFolderStore::Loaded loaded = m_store.load();
    m_folders = loaded.folders;
    m_refused = loaded.refused;
    m_unreachable.clear();
    // Reachability is judged by the bookmark, not by the path. Folders that are switched off or
    // have no bookmark are passed over, so they get no notice.
    for (const WatchFolder& folder : std::as_const(m_folders)) {
        if (folder.isEnabled && folder.folderBookmark && !SecurityScope::resolve(*folder.folderBookmark))
            m_unreachable.append(folder);
    }
    emit changed();
}

void WatchFoldersListState::save()
{
    // The refused folders are added to a copy, so m_folders goes on holding just the listed ones.
    QList<WatchFolder> stored = m_folders;
    for (const WatchFolderStore::Refusal& refusal : std::as_const(m_refused))
        stored.append(refusal.folder);
    m_store.save(stored);
}

void WatchFoldersListState::reject(const QString& text)
{
    m_rejection = text;
    emit changed();
}

std::optional<QString> WatchFoldersListState::placeProblem(const WatchFolder& folder) const
{
    // The comparison is with m_folders; refused folders take no part in it.
    if (const std::optional<WatchFolder::Problem> problem = folder.check(m_folders))
        return WatchFolder::message(*problem);
    return std::nullopt;
}

void WatchFoldersListState::write(const WatchFolder& folder)
{
    DesignKit::requireMainThread("WatchFoldersListState::write");
    const auto found = std::find_if(m_folders.begin(), m_folders.end(),
                                    [&folder](const WatchFolder& listed) { return listed.id == folder.id; });
    // An id that is no longer listed and a folder equal to the stored one both end here, without a
    // save or a changed signal.
    if (found == m_folders.end() || *found == folder)
        return;
    // Only the step from off to on is checked. Other edits, such as a new preset on a running
    // folder, are stored without asking placeProblem.
    if (folder.isEnabled && !found->isEnabled) {
        if (const std::optional<QString> problem = placeProblem(folder)) {
            // The switch stays off; the row shows the stored value again.
            reject(*problem);
            return;
        }
    }
    *found = folder;
    save();
    emit changed();
}

WatchFolder WatchFoldersListState::newFolder(const QString& watched, const QString& destination) const
{
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = watched;
    folder.destination = destination;
    folder.isEnabled = true;
    // The defaults go onto a folder that already has its id and paths, and the bookmarks are
    // refreshed last, once both paths are set.
    return m_defaults.apply(folder).refreshingBookmarks();
}

std::optional<std::pair<QString, QString>> WatchFoldersListState::chooseFolders(const std::optional<QString>& startingAt)
{
    // A given start folder skips the place panel. Without one, a place that asks for no layout
    // also leads to the two panels below, and its path is not passed on to them.
    if (!startingAt) {
        const std::optional<WatchFolderPanels::Choice> place = m_panels.choose(Panel::place, std::nullopt);
        if (!place)
            return std::nullopt;
        if (place->makesLayout) {
            const WatchFolderLayout::Made made = WatchFolderLayout::make(place->path);
            // Both kinds of failure leave a text through reject before returning none. A cancelled
            // panel returns none without a text, so the caller need not tell the cases apart.
            if (const auto* problem = std::get_if<WatchFolderLayout::Problem>(&made)) {
                reject(problem->message());
                return std::nullopt;
            }
            if (std::holds_alternative<PlatformError>(made)) {
                reject(cannotMakeFolders());
                return std::nullopt;
            }
            const auto& layout = std::get<WatchFolderLayout>(made);
            // Calling an empty std::function throws, so a state built without a badge writer skips
            // this step.
            if (m_badge)
                m_badge(layout.container);
            return std::pair{layout.watch, layout.compressed};
        }
    }
    const std::optional<WatchFolderPanels::Choice> watched = m_panels.choose(Panel::folderToWatch, startingAt);
    if (!watched)
        return std::nullopt;
    const std::optional<WatchFolderPanels::Choice> destination = m_panels.choose(Panel::destination, std::nullopt);
    if (!destination)
        return std::nullopt;
    return std::pair{watched->path, destination->path};
}

void WatchFoldersListState::addFolder(const std::optional<QString>& startingAt)
{
    DesignKit::requireMainThread("WatchFoldersListState::addFolder");
    // The old text is cleared before a panel opens, so it does not stand beside the new attempt
    // and stays gone if the user cancels.
    if (m_rejection) {
        m_rejection.reset();
        emit changed();
    }
    const std::optional<std::pair<QString, QString>> chosen = chooseFolders(startingAt);
    if (!chosen)
        return;
    const WatchFolder folder = newFolder(chosen->first, chosen->second);
    // Checked before the append, so the new folder is not yet in the list it is compared with.
    if (const std::optional<QString> problem = placeProblem(folder)) {
        reject(*problem);
        return;
    }
    m_folders.append(folder);
    save();
    emit changed();
}

void WatchFoldersListState::chooseAgain(const QUuid& id)
{
    DesignKit::requireMainThread("WatchFoldersListState::chooseAgain");
    if (m_rejection) {
        m_rejection.reset();
        emit changed();
    }
    const std::optional<WatchFolderPanels::Choice> chosen = m_panels.choose(Panel::folderToWatch, std::nullopt);
    if (!chosen)
        return;
    // Looked up after the panel has returned, so no iterator into m_folders is held while it is
    // open.
    const auto found = std::find_if(m_folders.begin(), m_folders.end(),
                                    [&id](const WatchFolder& listed) { return listed.id == id; });
    if (found == m_folders.end())
        return;
    WatchFolder moved = *found;
    moved.folder = chosen->path;
    // load tests the bookmark, so it has to be refreshed after the path changes and before the
    // folder is stored.
    moved = moved.refreshingBookmarks();
    if (const std::optional<QString> problem = placeProblem(moved)) {
        reject(*problem);
        return;
    }
    *found = moved;
    save();
    // load instead of a bare changed signal: it works out m_unreachable again, which takes away
    // the notice of a folder that is now reachable, and emits changed itself.
    load();
}

void WatchFoldersListState::requestRemoval(const QUuid& id)
{
    DesignKit::requireMainThread("WatchFoldersListState::requestRemoval");
    const auto found = std::find_if(m_folders.cbegin(), m_folders.cend(),
                                    [&id](const WatchFolder& listed) { return listed.id == id; });
    if (found == m_folders.cend())
        return;
    // stopWatching searches by id again instead of using `found`, so it does not depend on the
    // list staying the same while the question is open.
    if (m_panels.confirmStopWatching(WatchFolderRowTexts::lastComponent(found->folder)))
        stopWatching(id);
}

void WatchFoldersListState::stopWatching(const QUuid& id)
{
    DesignKit::requireMainThread("WatchFoldersListState::stopWatching");
    const qsizetype removed = m_folders.removeIf([&id](const WatchFolder& listed) { return listed.id == id; });
    if (removed == 0)
        return;
    save();
    emit changed();
}
