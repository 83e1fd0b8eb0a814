#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/SettingsWindow/Panes/NotificationsPane.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"

#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Notifications/NotificationCenter.h"

#include <memory>

namespace Snapshotter::SceneGroups {

namespace {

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
