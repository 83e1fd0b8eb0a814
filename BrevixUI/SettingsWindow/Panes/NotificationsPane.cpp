/*
 * Turns a notification permission code and an optional action into the groups of a pane. The
 * two-argument fill gathers both, the code through authorization() and the action from
 * SystemState, and passes them to the longer fill, which takes them as plain arguments. The reader
 * sits in one static slot shared by setAuthorizationReader and authorization(), so it must be
 * installed before a pane is filled to affect it. Switches come from the window's boolSwitch,
 * which ties each to its key in the store.
 */
#include "BrevixUI/SettingsWindow/Panes/NotificationsPane.h"

#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/SettingsParts/PrefsGroup.h"
#include "BrevixUI/SettingsParts/PrefsPane.h"
#include "BrevixUI/SettingsParts/PrefsRow.h"
#include "BrevixUI/SettingsRail/SettingsSwitch.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/SystemState/SystemState.h"

#include "DesignKit/Controls/Button.h"
#include "DesignKit/MainThread.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Notifications/NotificationCenter.h"

namespace NotificationsPane {

namespace {

AuthorizationReader& installedReader()
{
    // Created on the first call, so the slot exists however early it is asked for; callers get a
    // reference and replace the reader in place.
    static AuthorizationReader reader;
    return reader;
}

}

AuthorizationReader setAuthorizationReader(AuthorizationReader reader)
{
    DesignKit::requireMainThread("NotificationsPane");
    // The old reader is moved out as the new one goes in, so a caller can keep the result and
    // install it again later.
    return std::exchange(installedReader(), std::move(reader));
}

int authorization()
{
    const AuthorizationReader& reader = installedReader();
    // Calling an empty std::function throws, so an uninstalled reader is tested for first.
    return reader ? reader() : NotificationAuthorization::notDetermined;
}

bool showsBlockedGroup(int authorization)
{
    return authorization == NotificationAuthorization::denied;
}

void fill(SettingsWindow& window, PrefsPane& pane, int authorization, std::function<void()> openSettings)
{
    DefaultsStore& store = window.store();

    if (showsBlockedGroup(authorization)) {
        auto* blocked = new PrefsGroup(QStringLiteral("This desktop can’t show these"), false, store);
        blocked->setObjectName(QStringLiteral("settings.notifications.blocked"));
        // Without the desktop's settings there is nowhere to send the user: the row only says why.
        DKButton* button = nullptr;
        if (openSettings) {
            // The action moves into the button's handler here; openSettings must not be tested or
            // called after this point.
            button = new DKButton(QStringLiteral("Open system settings…"), DKButtonKind::quiet,
                                  DKButtonSize::compact, [run = std::move(openSettings)] {
                                      DesignKit::requireMainThread("NotificationsPane");
                                      run();
                                  });
            button->setObjectName(QStringLiteral("settings.notifications.openSettings"));
            TextScale::scaleButton(*button, store);
        }
        blocked->addContent(new PrefsRow(QStringLiteral("No notification service is running"), std::nullopt, button, store));
        pane.addContent(blocked);
    }

    auto* when = new PrefsGroup(QStringLiteral("Tell me when"), false, store);
    when->setObjectName(QStringLiteral("settings.notifications.when"));
    const QString finishedTitle = QStringLiteral("A long batch finishes");
    // The title is used twice, as the row's label and as the switch's name. The last argument of
    // boolSwitch is the default it reads the key with.
    when->addContent(new PrefsRow(finishedTitle, std::nullopt,
                                  window.boolSwitch(finishedTitle, DefaultsKeys::notifyWhenFinished, true), store));
    pane.addContent(when);

    auto* how = new PrefsGroup(QStringLiteral("How"), true, store);
    how->setObjectName(QStringLiteral("settings.notifications.how"));
    const QString awayTitle = QStringLiteral("Only when I’m in another app");
    how->addContent(new PrefsRow(awayTitle, std::nullopt,
                                 window.boolSwitch(awayTitle, DefaultsKeys::notifyOnlyWhenAway, true), store));
    const QString soundTitle = QStringLiteral("Play a sound");
    SettingsSwitch* sound = window.boolSwitch(soundTitle, DefaultsKeys::playSound, false);
    how->addContent(new PrefsRow(soundTitle, std::nullopt, sound, store));
    Tip::attach(sound, TipContent::exempt(QStringLiteral("the label is the whole setting, under Tell me when")), store);
    pane.addContent(how);
}

void fill(SettingsWindow& window, PrefsPane& pane)
{
    fill(window, pane, authorization(), SystemState::openNotificationSettingsAction());
}

}
