// What the watch-folder list shows and does, without a widget: the folders it lists (in stored
// order), the stored folders refused on load, the enabled folders that cannot be reached, and the
// text of the last refused addition or re-choice; the add, re-choose and stop-watching flows.
//
// Every change is stored at once: the listed folders followed by the refused ones, so a refused
// folder survives unchanged until the user resolves the clash. Storing posts
// "watchFoldersDidChange"; the list never talks to the watch centre. Nothing here touches a
// watched folder or its files on disk except the made-for-you layout the user asks for.
//
// Switching a folder on is checked against the other enabled folders first: the store checks in
// stored order on the next load, so an unchecked switch could quietly switch off a folder that
// runs now. Main thread.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixUI/WatchCenter/WatchDefaults.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class CustomPresetStoring;
class WatchFolderPanels;

class WatchFoldersListState : public QObject {
    Q_OBJECT

public:
    static QString emptyLine() { return QStringLiteral("Nothing is being watched yet."); }
    static QString cannotMakeFolders() { return QStringLiteral("The folders couldn’t be made there."); }
    static QString cannotWatch() { return QStringLiteral("That folder can’t be watched."); }
    // "“<name>” was switched off. <problem>"
    static QString refusedText(const WatchFolderStore::Refusal& refusal);
    // "“<name>” can’t be reached, so nothing in it is being watched. …"
    static QString unreachableText(const WatchFolder& folder);

    // Where "Watch my screenshots…" starts: <XDG pictures>/Screenshots, where desktops save them,
    // when it exists; else the pictures folder; else home.
    static QString screenshotsFolder();

    // Writes the badge into the made-for-you container.
    using BadgeWriter = std::function<void(const QString& container)>;

    // Everything given must outlive the state.
    WatchFoldersListState(WatchFolderStoring& store, CustomPresetStoring& presetStore, WatchDefaults defaults,
                          WatchFolderPanels& panels, BadgeWriter badge, QObject* parent = nullptr);

    const QList<WatchFolder>& folders() const { return m_folders; }
    const QList<WatchFolderStore::Refusal>& refusedOnLoad() const { return m_refused; }
    const QList<WatchFolder>& unreachableOnLoad() const { return m_unreachable; }
    const std::optional<QString>& rejection() const { return m_rejection; }
    const QList<CustomPreset>& customPresets() const { return m_customPresets; }

    // Reads the saved presets and the stored folders again; the rejection stays.
    void load();
    // A row's control changed its folder (found by id).
    void write(const WatchFolder& folder);
    // "Add a folder…" without a start folder, "Watch my screenshots…" with one.
    void addFolder(const std::optional<QString>& startingAt);
    // Points an unreachable folder at a folder the user picks.
    void chooseAgain(const QUuid& id);
    // Asks first; on "Stop Watching" stops watching the folder.
    void requestRemoval(const QUuid& id);
    void stopWatching(const QUuid& id);

signals:
    void changed();

private:
    void save();
    void reject(const QString& text);
    std::optional<QString> placeProblem(const WatchFolder& folder) const;
    WatchFolder newFolder(const QString& watched, const QString& destination) const;
    // The watched folder and destination of the add flow; none when it ends early.
    std::optional<std::pair<QString, QString>> chooseFolders(const std::optional<QString>& startingAt);

    WatchFolderStoring& m_store;
    CustomPresetStoring& m_presetStore;
    WatchDefaults m_defaults;
    WatchFolderPanels& m_panels;
    BadgeWriter m_badge;

    QList<WatchFolder> m_folders;
    QList<WatchFolderStore::Refusal> m_refused;
    QList<WatchFolder> m_unreachable;
    std::optional<QString> m_rejection;
    QList<CustomPreset> m_customPresets;
};
