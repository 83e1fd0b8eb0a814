// The Settings window's view: the pane list on the left and the chosen pane on the right, 760 ×
// 580 at 100 % and larger with larger text, within the room its host gives it (SettingsFrame
// says how; a pane taller than the area scrolls, over "panel"). It is given
// the preferences store (the user's in the application, a throw-away one elsewhere), the user's
// presets and, when there is one, the updater.
//
// The frame writes only "settingsPane": clicking a row or pressing Up or Down there. A value that
// names no pane shows General and stays stored as it is until the user picks a pane. Every
// control of a pane reads its key the way the key's consumer reads it and writes it at once; its
// key's change signal redraws it, so a value changed elsewhere shows at once. The pane shown
// changes at most once per event-loop turn, however many writes arrived.
//
// The recent save folders shown by Files & destination are read again each time that pane comes
// into view: when it is chosen, and when the window opens on it.
//
// The keyboard-navigation state is read when the window appears and when the application becomes
// active: at once, and again 0.6 s and 2 s later (someone back from the desktop's settings). The
// delayed reads belong to the window and end with it. Opening (and opening again) puts the
// keyboard on the window, not on a control: the pane list is the first Tab stop. Main thread.
#pragma once

#include "BrevixCore/Presets/CustomPreset.h"
#include "BrevixUI/Preferences/RecentDestinations.h"
#include "BrevixUI/SettingsWindow/SettingsPane.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <functional>
#include <optional>

class AccentSwatches;
class AppUpdater;
class DefaultsStore;
class PlanRefresh;
class PrefsPane;
class QScrollArea;
class QTimer;
class QVBoxLayout;
class SettingsPaneList;
class SettingsSwitch;

class SettingsWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int soonRefreshMs = 600;
    static constexpr int laterRefreshMs = 2000;

    SettingsWindow(DefaultsStore& store, QList<CustomPreset> customPresets, AppUpdater* updater,
                   QWidget* parent = nullptr);
    ~SettingsWindow() override;

    DefaultsStore& store() const { return m_store; }
    AppUpdater* updater() const { return m_updater; }
    const QList<CustomPreset>& customPresets() const { return m_customPresets; }
    void setCustomPresets(const QList<CustomPreset>& presets);

    SettingsPane currentPane() const;
    void select(SettingsPane pane);
    // The pointer entered (inside) or left a row; a late exit never clears a newer row's enter.
    void setHover(bool inside, SettingsPane pane);
    std::optional<SettingsPane> hoveredPane() const;

    bool keyboardNavigationIsOn() const { return m_keyboardNavigationIsOn; }
    void refreshKeyboardNavigation();
    // What the application's becoming active does: refresh now, and again twice later.
    void applicationBecameActive();
    // For tests: shorter waits for the two later refreshes.
    void setKeyboardRefreshDelays(int soonMs, int laterMs);
    int keyboardRefreshCount() const { return m_keyboardRefreshes; }

    const QList<RecentDestinations::Entry>& recentFolders() const { return m_recentFolders; }
    void reloadRecentFolders();
    // Files & destination: the save-folder panel as the application runs it (none: the user
    // cancelled), whose pick becomes the fixed folder whatever its "Always save here" box says.
    // Without a chooser, nothing is chosen.
    using SaveFolderChooser = std::function<std::optional<QString>()>;
    void setSaveFolderChooser(SaveFolderChooser chooser) { m_chooseSaveFolder = std::move(chooser); }
    void chooseFixedFolder();
    // Forgets every recent save folder, those not shown because they are gone too.
    void clearRecentFolders();

    // A pane's switch bound to a Boolean preference: shows the stored Boolean (anything else reads
    // `defaultValue`), writes every flip at once, and follows the key when it changes elsewhere.
    SettingsSwitch* boolSwitch(const QString& name, const QString& key, bool defaultValue);
    // The accent swatches bound to "accent": a pick writes it (the look follows it live), and a
    // value written elsewhere moves the ring. A stored name of no accent rings none and stays.
    AccentSwatches* accentSwatches();

    SettingsPaneList* paneList() const { return m_list; }
    QScrollArea* paneArea() const { return m_scroll; }
    // The pane view shown now.
    PrefsPane* shownPane() const;
    // Fills `view` with `pane`'s groups over this window's bindings (the window fills its own
    // panes as they are first shown; a proof shows one at its full height elsewhere).
    void fillPane(SettingsPane pane, PrefsPane& view);

    // The room the desktop leaves the window's own area (none: as large as the text asks).
    void setRoom(std::optional<QSize> room);

    QSize sizeHint() const override;

signals:
    void keyboardNavigationChanged(bool on);
    void customPresetsChanged();
    void recentFoldersChanged();

protected:
    void showEvent(QShowEvent* event) override;
    // Tab and Backtab walk the window in reading order (ReadingOrder): a watch folder's row, made
    // after the groups under it, comes before them.
    bool focusNextPrevChild(bool next) override;

private:
    void fitToTextSize();
    // A pane chosen in the list by a key or a click.
    void choose(SettingsPane pane);
    void showCurrentPane();
    PrefsPane* paneView(SettingsPane pane);

    DefaultsStore& m_store;
    QList<CustomPreset> m_customPresets;
    AppUpdater* m_updater;
    SettingsPaneList* m_list;
    QScrollArea* m_scroll;
    QVBoxLayout* m_panes;
    QMap<SettingsPane, PrefsPane*> m_paneViews;
    std::optional<SettingsPane> m_shown;
    PlanRefresh* m_refresh;
    QTimer* m_soonRefresh;
    QTimer* m_laterRefresh;
    bool m_keyboardNavigationIsOn = false;
    int m_keyboardRefreshes = 0;
    QList<RecentDestinations::Entry> m_recentFolders;
    SaveFolderChooser m_chooseSaveFolder;
    std::optional<QSize> m_room;
};
