#pragma once
// The application as the desktop runs it: the user's preferences file, the desktop's look through
// the settings portal, the clipboard, the notification service and the launcher entry on the
// session bus, the file manager's reveal, and the dialogs as widgets. Needs a QApplication; made
// before the application object, which it outlives.

#include "BrevixUI/App/AppAssembly.h"

class DBusFileRevealer;
class DBusLauncherEntry;
class DBusNotificationCenter;
class DesktopBatchNotifier;
class FileDefaultsStore;
class LauncherDockProgress;
class PortalAppearance;
class QuitGuard;
class RevealDelegate;
class SystemPasteboard;
class WidgetModelDialogs;

class DesktopAssembly : public AppAssembly
{
public:
    DesktopAssembly();
    ~DesktopAssembly() override;

    std::shared_ptr<DefaultsStore> defaults() override;
    DesktopAppearance& desktopAppearance() override;
    Pasteboard& pasteboard() override;
    AppModelServices modelServices() override;
    QDBusConnection sessionBus() override;

    void activate() override;
    void requestNotificationPermission() override;
    void refreshNotificationAuthorization() override;
    void installQuitGuard() override;
    std::unique_ptr<AppCrashOffer> makeCrashOffer() override;
    std::unique_ptr<AppWatch> makeWatch(DefaultsStore& defaults) override;
    void sendPendingNotifications() override;
    bool askToQuit() override;
    void endRun() override;
    void launchQuitGuard() override;

    // The preferences file as it stands now (the history and the watch folders' records with it):
    // at the end of the run, before anything may be left unjoined.
    void savePreferences();

private:
    std::shared_ptr<FileDefaultsStore> m_defaults;
    std::unique_ptr<PortalAppearance> m_appearance;
    std::shared_ptr<SystemPasteboard> m_pasteboard;
    std::unique_ptr<DBusNotificationCenter> m_notifications;
    std::shared_ptr<DesktopBatchNotifier> m_notifier;
    std::unique_ptr<DBusLauncherEntry> m_launcher;
    std::shared_ptr<LauncherDockProgress> m_dock;
    std::shared_ptr<DBusFileRevealer> m_revealer;
    std::shared_ptr<WidgetModelDialogs> m_dialogs;
    std::unique_ptr<RevealDelegate> m_revealDelegate;
    std::unique_ptr<QuitGuard> m_quitGuard;
};
