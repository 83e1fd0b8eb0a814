// The Notifications pane: when the desktop shows none of our notifications (no notification
// service answered), a group that says so with a way to the desktop's notification settings;
// then the finished-batch notification and how it is posted. The switches stay usable while
// nothing can be shown: their values take effect once a service answers. Main thread.
#pragma once

#include <functional>

class PrefsPane;
class SettingsWindow;

namespace NotificationsPane {

// Where the pane reads the last known notification permission (NotificationAuthorization codes).
// The application hands in its batch notifier's; until then it reads "not determined". Read
// each time the pane is built; nobody observes it.
using AuthorizationReader = std::function<int()>;
// Installs `reader` (none: back to "not determined") and gives back the one it replaces.
AuthorizationReader setAuthorizationReader(AuthorizationReader reader);
int authorization();

// Only the denied state shows the blocked group.
bool showsBlockedGroup(int authorization);

// Fills `pane` with its groups. `openSettings` starts the desktop's notification settings; none:
// the desktop has none, and the blocked group has no button.
void fill(SettingsWindow& window, PrefsPane& pane, int authorization, std::function<void()> openSettings);
// The same for this session: the installed reader and the desktop's own settings.
void fill(SettingsWindow& window, PrefsPane& pane);

}
