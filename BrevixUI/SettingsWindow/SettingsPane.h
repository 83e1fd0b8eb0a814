// The panes of the Settings window, in the order of its pane list, each with the raw value stored
// under "settingsPane", its title and its symbol. A text naming no pane gives none.
#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class SettingsPane { general, files, notifications, watch, compression };

namespace SettingsPanes {

const QList<SettingsPane>& all();
QString rawValue(SettingsPane pane);
QString title(SettingsPane pane);
QString symbol(SettingsPane pane);
std::optional<SettingsPane> fromRawValue(const QString& text);
int indexOf(SettingsPane pane);

}
