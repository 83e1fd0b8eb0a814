// The Settings window's panes, each in the whole window (dark, then each again light), the
// General pane alone at its full height on the dark "panel", the application's pop-up open on its
// chosen entry in both schemes, and the Files, Automatic and Compression panes alone at their
// full height (the Automatic pane also with a watched folder's settings open).
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixCore/Json/StoredRecords.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"

#include "BrevixUI/Preferences/RecentDestinations.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsPlan.h"
#include "BrevixUI/SettingsRail/PopUpChoice.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/Panes/NotificationsPane.h"
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/Snapshot/ProofFocus.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRowTexts.h"
#include "BrevixUI/WatchFoldersList/WatchFoldersListState.h"
#include "BrevixUI/WatchFoldersList/WatchFoldersListView.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "DesignKit/Theme/Theme.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Notifications/NotificationCenter.h"

#include <QDateTime>
#include <QMenu>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace Snapshotter::SceneGroups {

namespace {

// One pane alone at its full height: its groups need a window's bindings; the window itself
// stays hidden.
class WholePane : public QWidget {
public:
    WholePane(DefaultsStore& store, SettingsPane pane)
        : m_window(new SettingsWindow(store, {}, nullptr, this)), m_pane(new PrefsPane(SettingsPanes::title(pane), store))
    {
        m_window->hide();
        m_window->fillPane(pane, *m_pane);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY),
                                   int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY));
        layout->addWidget(m_pane);
        layout->addStretch(1);
    }

    PrefsPane& pane() const { return *m_pane; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), proofTheme().color(QStringLiteral("panel"), true));
    }

private:
    SettingsWindow* m_window;
    PrefsPane* m_pane;
};

// The recent save folders the Files pane lists: three folders that exist, newest first, an hour
// apart. They live in a fresh private folder of their own (a fixed name in the shared temporary
// folder, deleted with its contents afterwards, would let someone else's link there aim that
// deletion at their choice of folder).
class RecentSample {
public:
    void create(DefaultsStore& store)
    {
        QTemporaryDir made(QDir::temp().filePath(QStringLiteral("brevix-proof-recents-XXXXXX")));
        made.setAutoRemove(false);
        m_root = made.isValid() ? made.path() : QString();
        const QDateTime newest = QDateTime::fromSecsSinceEpoch(1754352000, Qt::UTC);
        QList<RecentDestinations::Entry> entries;
        int position = 0;
        for (const QString& name : {QStringLiteral("Client delivery"), QStringLiteral("Web exports"),
                                   QStringLiteral("Compressed")}) {
            const QString path = QDir(m_root).filePath(name);
            if (!m_root.isEmpty())
                QDir().mkpath(path); // a failure only leaves the entry out of the pane
            entries.append({path, std::nullopt, newest.addSecs(-3600 * position++)});
        }
        RecentDestinations::save(entries, store);
    }

    void remove(DefaultsStore& store)
    {
        store.remove(RecentDestinations::key);
        if (!m_root.isEmpty())
            QDir(m_root).removeRecursively();
        m_root.clear();
    }

private:
    QString m_root;
};

void showPane(SceneContext& context, const QString& pane)
{
    context.store.setString(DefaultsKeys::settingsPane, pane);
}

void forgetPane(SceneContext& context)
{
    context.store.remove(DefaultsKeys::settingsPane);
}

// A pop-up of the Settings window's kind with its menu open below it, drawn in place: the chosen
// entry ticked in its own column, a 200-character title cut with "…" in the button and the menu.
class OpenPopUp : public QWidget {
public:
    explicit OpenPopUp(DefaultsStore& store) : m_popUp(new PopUpChoice(store, this))
    {
        m_popUp->setObjectName(QStringLiteral("proof.popUp"));
        m_popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const QString& title : {QStringLiteral("Fast"), QStringLiteral("Balanced"), QStringLiteral("Thorough"),
                                     QStringLiteral("A preset named at length ") + QString(175, QLatin1Char('x'))})
            m_popUp->addItem(title);
        m_popUp->setCurrentIndex(1);
        m_popUp->setGeometry(24, 24, int(PrefsMetrics::controlWidth), m_popUp->sizeHint().height());
        m_menu = m_popUp->makeMenu();
        m_menu->setParent(this, Qt::Widget);
        m_menu->setMinimumWidth(m_popUp->width());
        m_menu->adjustSize();
        m_menu->move(24, 24 + m_popUp->height() + 4);
        m_menu->setActiveAction(m_menu->actions().value(2));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignEnvironment::values(this).colors()(QStringLiteral("panel")));
    }

private:
    PopUpChoice* m_popUp;
    QMenu* m_menu;
};

// `pane` alone at its full height, dark, 552 wide; `setUp` and `undo` stage what else it shows.
Scene wholePane(const QString& name, SettingsPane pane, double height, std::function<void(SceneContext&)> setUp = {},
                std::function<void(SceneContext&)> undo = {})
{
    return {name, ColorScheme::dark,
            [pane](SceneContext& context) { return std::make_unique<WholePane>(context.store, pane); },
            QSizeF(SettingsFrame::areaWidth, height),
            [pane, setUp = std::move(setUp)](SceneContext& context) {
                showPane(context, SettingsPanes::rawValue(pane));
                if (setUp)
                    setUp(context);
            },
            [undo = std::move(undo)](SceneContext& context) {
                if (undo)
                    undo(context);
                forgetPane(context);
            }};
}

// One watched folder whose compressed files go to a folder with a long name, through the preset
// with the longest name, its originals moved to "Done"; stored as the list reads it (no marks, no
// announcement: nothing watches in a proof).
void storeWatchedFolder(SceneContext& context)
{
    WatchFolder folder;
    folder.id = QUuid(QStringLiteral("{6f1c2a4e-9b3d-4c55-8e21-0d7a9b4f3c10}"));
    folder.folder = QStringLiteral("/home/sample/Client work/Inbox");
    folder.destination = QStringLiteral("/home/sample/Client work/Compressed for the spring catalogue and the web shop");
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    folder = WatchFolderRowTexts::choosingPreset(folder, QStringLiteral("ig-portrait"), {}).value_or(folder);
    context.store.setData(DefaultsWatchFolderStore::key, storedRecordsText(QList<WatchFolder>{folder}));
}

// The Automatic pane alone with its list loaded (a proof is never shown, and the list loads when
// it is) and every folder's settings open.
std::unique_ptr<QWidget> watchPaneWithFoldersOpen(SceneContext& context)
{
    auto pane = std::make_unique<WholePane>(context.store, SettingsPane::watch);
    // The pane's own list, not the one of the hidden window behind it.
    if (auto* list = pane->pane().findChild<WatchFoldersListView*>()) {
        list->state().load();
        for (WatchFolderRow* row : list->rows())
            row->setOpen(true);
    }
    return pane;
}

// The Settings window on `pane` at its own size, dark unless told; `setUp` and `undo` stage what
// else it shows.
Scene settingsScene(const QString& name, SettingsPane pane, std::function<void(SceneContext&)> setUp = {},
                    std::function<void(SceneContext&)> undo = {}, ColorScheme scheme = ColorScheme::dark)
{
    return {name, scheme,
            [](SceneContext& context) {
                return std::make_unique<SettingsWindow>(context.store, QList<CustomPreset>{}, nullptr);
            },
            QSizeF(760, 580),
            [pane, setUp = std::move(setUp)](SceneContext& context) {
                context.store.setString(DefaultsKeys::settingsPane, SettingsPanes::rawValue(pane));
                if (setUp)
                    setUp(context);
            },
            std::move(undo)};
}

}

void addSplitSettingsFeatureScenes(SceneRegistry& registry)
{
    // The Settings window: each pane as it opens, in the panes' order, then the particular states.
    // The recent-folder sample is made for "prefs-files" and lasts until "prefs-files-original";
    // the last scene takes the chosen pane away again.
    const SceneGroup group = SceneGroup::settingsWindow;
    auto recents = std::make_shared<RecentSample>();
    registry.add(group,
                 {QStringLiteral("prefs-general"), ColorScheme::dark,
                  [](SceneContext& context) { return std::make_unique<SettingsWindow>(context.store, QList<CustomPreset>(), nullptr); },
                  QSizeF(SettingsFrame::width, SettingsFrame::height),
                  [](SceneContext& context) { showPane(context, QStringLiteral("general")); }, forgetPane});
    registry.add(group, settingsScene(QStringLiteral("prefs-files"), SettingsPane::files, [recents](SceneContext& context) {
                     recents->create(context.store);
                 }));
    registry.add(group, settingsScene(QStringLiteral("prefs-notifications"), SettingsPane::notifications));
    registry.add(group, settingsScene(QStringLiteral("prefs-watch"), SettingsPane::watch));
    registry.add(group,
                 settingsScene(QStringLiteral("prefs-compression"), SettingsPane::compression));
    registry.add(group, wholePane(QStringLiteral("prefs-general-whole"), SettingsPane::general, 900));
    registry.add(group,
                 settingsScene(
                     QStringLiteral("prefs-files-fixed"), SettingsPane::files,
                     [](SceneContext& context) {
                         context.store.setString(QStringLiteral("saveLocationMode"), QStringLiteral("fixed"));
                         context.store.setString(QStringLiteral("saveLocationPath"),
                                                 QDir::home().filePath(QStringLiteral("Pictures/Compressed")));
                     },
                     [](SceneContext& context) {
                         context.store.remove(QStringLiteral("saveLocationMode"));
                         context.store.remove(QStringLiteral("saveLocationPath"));
                     }));
    // Notifications refused, for this scene only: whatever was known before holds again after.
    auto previous = std::make_shared<NotificationsPane::AuthorizationReader>();
    registry.add(group, settingsScene(
                            QStringLiteral("prefs-notifications-blocked"), SettingsPane::notifications,
                            [previous](SceneContext&) {
                                *previous = NotificationsPane::setAuthorizationReader(
                                    [] { return NotificationAuthorization::denied; });
                            },
                            [previous](SceneContext&) { NotificationsPane::setAuthorizationReader(*previous); }));
    registry.add(group, settingsScene(QStringLiteral("prefs-files-prefix"), SettingsPane::files, [](SceneContext& context) {
                     context.store.setString(QStringLiteral("naming"), QStringLiteral("prefix"));
                 }));
    registry.add(group,
                 settingsScene(
                     QStringLiteral("prefs-files-original"), SettingsPane::files,
                     [](SceneContext& context) {
                         context.store.setString(QStringLiteral("naming"), QStringLiteral("original"));
                     },
                     [recents](SceneContext& context) {
                         context.store.remove(QStringLiteral("naming"));
                         recents->remove(context.store);
                     }));
    // Clipboard watching on, with its preset, floor and note.
    registry.add(group, settingsScene(
                            QStringLiteral("prefs-watch-clipboard"), SettingsPane::watch,
                            [](SceneContext& context) { context.store.setBool(DefaultsKeys::clipboardWatching, true); },
                            [](SceneContext& context) {
                                context.store.remove(DefaultsKeys::clipboardWatching);
                                context.store.remove(DefaultsKeys::settingsPane);
                            }));
    // Every pane again in the light scheme.
    for (const SettingsPane pane : {SettingsPane::general, SettingsPane::files, SettingsPane::notifications,
                                    SettingsPane::watch, SettingsPane::compression})
        registry.add(group, settingsScene(QStringLiteral("prefs-") + SettingsPanes::rawValue(pane) + QStringLiteral("-light"),
                                          pane, {}, forgetPane, ColorScheme::light));
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light})
        registry.add(group, {scheme == ColorScheme::dark ? QStringLiteral("popup-open-dark") : QStringLiteral("popup-open-light"),
                             scheme, [](SceneContext& context) { return std::make_unique<OpenPopUp>(context.store); },
                             QSizeF(420, 190)});
    // The other panes with pop-ups alone at their full height, every row they can show shown: a
    // fixed folder with recent ones and the affix, the clipboard's choices.
    auto wholeRecents = std::make_shared<RecentSample>();
    registry.add(group, wholePane(
                            QStringLiteral("prefs-files-whole"), SettingsPane::files, 720,
                            [wholeRecents](SceneContext& context) {
                                wholeRecents->create(context.store);
                                context.store.setString(QStringLiteral("saveLocationMode"), QStringLiteral("fixed"));
                                context.store.setString(QStringLiteral("saveLocationPath"),
                                                        QDir::home().filePath(QStringLiteral("Pictures/Compressed")));
                            },
                            [wholeRecents](SceneContext& context) {
                                context.store.remove(QStringLiteral("saveLocationMode"));
                                context.store.remove(QStringLiteral("saveLocationPath"));
                                wholeRecents->remove(context.store);
                            }));
    registry.add(group, wholePane(
                            QStringLiteral("prefs-watch-whole"), SettingsPane::watch, 900,
                            [](SceneContext& context) { context.store.setBool(DefaultsKeys::clipboardWatching, true); },
                            [](SceneContext& context) { context.store.remove(DefaultsKeys::clipboardWatching); }));
    registry.add(group, wholePane(QStringLiteral("prefs-compression-whole"), SettingsPane::compression, 900));
    // The keyboard on a switch, on and off, in both schemes (and at twice the text): the accent's
    // ring parted from the green track by a keyline.
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light})
        for (const auto& [which, name] : {std::pair{"on", "On drop"}, std::pair{"off", "Check what each photo can take"}}) {
            const QString scene = QStringLiteral("prefs-focus-switch-%1-%2")
                                      .arg(QLatin1String(which), scheme == ColorScheme::dark ? QStringLiteral("dark")
                                                                                             : QStringLiteral("light"));
            registry.add(group, withKeyboardIn(settingsScene(scene, SettingsPane::compression, {}, forgetPane, scheme),
                                               named<SettingsSwitch>(QString::fromLatin1(name))));
        }
    // At twice the text the window is larger than its 760 x 580: drawn at its own size.
    Scene twice = atTextScale(withKeyboardIn(settingsScene(QStringLiteral("prefs-focus-switch-on-dark"),
                                                           SettingsPane::compression, {}, forgetPane),
                                             named<SettingsSwitch>(QStringLiteral("On drop"))),
                              200);
    twice.size = std::nullopt;
    registry.add(group, twice);
    Scene watched = wholePane(QStringLiteral("prefs-watch-folder-open"), SettingsPane::watch, 760, storeWatchedFolder,
                              [](SceneContext& context) { context.store.remove(DefaultsWatchFolderStore::key); });
    watched.build = watchPaneWithFoldersOpen;
    registry.add(group, watched);
}

}
