// The Settings window's panes, each in the whole window, and the General pane alone at its full
// height on the dark "panel".
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsWindow/Panes/GeneralPane.h"
#include "BrevixUI/SettingsWindow/Panes/NotificationsPane.h"
#include "BrevixUI/SettingsWindow/SettingsFramePlan.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Theme/Theme.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Notifications/NotificationCenter.h"

#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace Snapshotter::SceneGroups {

namespace {

// The General pane's groups need a window's bindings; the window itself stays hidden.
class WholeGeneralPane : public QWidget {
public:
    explicit WholeGeneralPane(DefaultsStore& store)
        : m_window(new SettingsWindow(store, {}, nullptr, this)), m_pane(new PrefsPane(QStringLiteral("General"), store))
    {
        m_window->hide();
        GeneralPane::fill(*m_window, *m_pane);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY),
                                   int(SettingsFrame::areaPaddingX), int(SettingsFrame::areaPaddingY));
        layout->addWidget(m_pane);
        layout->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), proofTheme().color(QStringLiteral("panel"), true));
    }

private:
    SettingsWindow* m_window;
    PrefsPane* m_pane;
};

void showPane(SceneContext& context, const QString& pane)
{
    context.store.setString(DefaultsKeys::settingsPane, pane);
}

void forgetPane(SceneContext& context)
{
    context.store.remove(DefaultsKeys::settingsPane);
}

// The Settings window on `pane`, dark at its own size; `setUp` and `undo` stage what else it shows.
Scene settingsScene(const QString& name, SettingsPane pane, std::function<void(SceneContext&)> setUp = {},
                    std::function<void(SceneContext&)> undo = {})
{
    return {name, ColorScheme::dark,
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
    registry.add(SceneGroup::settingsWindow,
                 {QStringLiteral("prefs-general"), ColorScheme::dark,
                  [](SceneContext& context) { return std::make_unique<SettingsWindow>(context.store, QList<CustomPreset>(), nullptr); },
                  QSizeF(SettingsFrame::width, SettingsFrame::height),
                  [](SceneContext& context) { showPane(context, QStringLiteral("general")); }, forgetPane});
    registry.add(SceneGroup::settingsWindow,
                 {QStringLiteral("prefs-general-whole"), ColorScheme::dark,
                  [](SceneContext& context) { return std::make_unique<WholeGeneralPane>(context.store); },
                  QSizeF(552, 900), [](SceneContext& context) { showPane(context, QStringLiteral("general")); },
                  forgetPane});
    const SceneGroup group = SceneGroup::settingsWindow;
    // The notifications and automatic panes as they open.
    registry.add(group, settingsScene(QStringLiteral("prefs-notifications"), SettingsPane::notifications));
    registry.add(group, settingsScene(QStringLiteral("prefs-watch"), SettingsPane::watch));
    // Notifications refused, for this scene only: whatever was known before holds again after.
    auto previous = std::make_shared<NotificationsPane::AuthorizationReader>();
    registry.add(group, settingsScene(
                            QStringLiteral("prefs-notifications-blocked"), SettingsPane::notifications,
                            [previous](SceneContext&) {
                                *previous = NotificationsPane::setAuthorizationReader(
                                    [] { return NotificationAuthorization::denied; });
                            },
                            [previous](SceneContext&) { NotificationsPane::setAuthorizationReader(*previous); }));
    // Clipboard watching on, with its preset, floor and note.
    registry.add(group, settingsScene(
                            QStringLiteral("prefs-watch-clipboard"), SettingsPane::watch,
                            [](SceneContext& context) { context.store.setBool(DefaultsKeys::clipboardWatching, true); },
                            [](SceneContext& context) {
                                context.store.remove(DefaultsKeys::clipboardWatching);
                                context.store.remove(DefaultsKeys::settingsPane);
                            }));
}

}
