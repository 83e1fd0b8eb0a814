// The watch-folder list as the Settings window's Automatic pane shows it, top to bottom 8 apart:
// a row per folder (or "Nothing is being watched yet."), the buttons "Add a folder…" and "Watch
// my screenshots…", the notice of the last refused addition, a notice per stored folder refused
// on load, and per unreachable folder a notice with "Choose again…". Each row's context menu is
// the short file menu: "Show in File Manager", a divider, "Stop Watching…".
//
// It loads each time it comes on screen. Rows are kept by folder id and updated in place, so a
// control keeps its focus while its own change is stored. Main thread.
#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

class CustomPresetStoring;
class DefaultsStore;
class FileRevealer;
class RailGhostButton;
class QVBoxLayout;
class WatchFolderNotice;
class WatchFolderPanels;
class WatchFolderRow;
class WatchFolderStoring;
class WatchFoldersListState;

class WatchFoldersListView : public QWidget {
    Q_OBJECT

public:
    static constexpr int spacing = 8;

    // Over the preferences store: its watch folders, saved presets and watch defaults, the widget
    // panels and the desktop's file manager.
    explicit WatchFoldersListView(DefaultsStore& store, QWidget* parent = nullptr);
    // With each part given (tests, scenes); all must outlive the view. A null revealer shows no
    // "Show in File Manager".
    WatchFoldersListView(DefaultsStore& store, WatchFolderStoring& folders, CustomPresetStoring& presets,
                         WatchFolderPanels& panels, FileRevealer* revealer, QWidget* parent = nullptr);
    ~WatchFoldersListView() override;

    WatchFoldersListState& state() const { return *m_state; }
    QList<WatchFolderRow*> rows() const;
    WatchFolderRow* row(const QUuid& id) const { return m_rows.value(id); }
    QWidget* emptyLine() const { return m_empty; }
    RailGhostButton* addButton() const { return m_add; }
    RailGhostButton* screenshotsButton() const { return m_screenshots; }
    // The notices shown now, top to bottom.
    QList<WatchFolderNotice*> notices() const;
    QList<RailGhostButton*> chooseAgainButtons() const;
    // The context menu's rows for a folder, as the menu would show them.
    QStringList contextMenuOutline(const QUuid& id) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The flows of the buttons: each hands the keys that started it to what it leaves in their
    // place (the new folder's row, the row found again, the neighbour of a removed row).
    void addFolder(const RailGhostButton* opener, const std::optional<QString>& startingAt);
    void chooseAgain(const QUuid& id);
    void requestRemoval(const QUuid& id);
    static QString chooseAgainPlace(const QUuid& id);
    void build(DefaultsStore& store);
    void refresh();
    void refreshRows();
    void refreshNotices();
    void openContextMenu(const QUuid& id, const QPoint& at);

    DefaultsStore& m_store;
    // Owned only by the store-backed constructor.
    std::unique_ptr<WatchFolderStoring> m_ownFolders;
    std::unique_ptr<CustomPresetStoring> m_ownPresets;
    std::unique_ptr<WatchFolderPanels> m_ownPanels;
    std::unique_ptr<FileRevealer> m_ownRevealer;
    FileRevealer* m_revealer = nullptr;
    WatchFoldersListState* m_state = nullptr;

    QVBoxLayout* m_rowsColumn = nullptr;
    QHash<QUuid, WatchFolderRow*> m_rows;
    QWidget* m_empty = nullptr;
    RailGhostButton* m_add = nullptr;
    RailGhostButton* m_screenshots = nullptr;
    QVBoxLayout* m_noticesColumn = nullptr;
    QStringList m_shownNotices; // what the notices say now, with the ids of the unreachable ones
};
