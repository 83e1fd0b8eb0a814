#include "BrevixUI/App/DesktopAssembly.h"

#include "BrevixUI/AppIcon/AppIconArt.h"
#include "BrevixUI/App/CrashOfferPart.h"
#include "BrevixUI/App/ImageBrevixApp.h"
#include "BrevixUI/Preferences/Haptics.h"
#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/QuickLook/QuickLookPreviewWindow.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/Quit/QuitGuard.h"
#include "BrevixUI/Signals/DesktopBatchNotifier.h"
#include "BrevixUI/Signals/LauncherDockProgress.h"
#include "BrevixUI/Signals/RevealDelegate.h"
#include "BrevixUI/SettingsWindow/Panes/NotificationsPane.h"
#include "BrevixUI/Thumbnails/PictureThumbnailDecoder.h"
#include "BrevixUI/Views/App/WidgetModelDialogs.h"
#include "BrevixUI/WatchCenter/WatchCenter.h"

#include "Platform/Appearance/PortalAppearance.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Desktop/FileReveal.h"
#include "Platform/Desktop/LauncherEntry.h"
#include "Platform/Notifications/DBusNotificationCenter.h"
#include "Platform/Pasteboard/SystemPasteboard.h"

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QPalette>

#include <tuple>

DesktopAssembly::DesktopAssembly()
    : m_defaults(std::make_shared<FileDefaultsStore>(FileDefaultsStore::userStorePath()))
    // Before the application sets a palette of its own: the platform theme's highlight is the
    // accent where the desktop names none.
    , m_appearance(std::make_unique<PortalAppearance>(sessionBus()))
    , m_pasteboard(std::make_shared<SystemPasteboard>())
    , m_notifications(std::make_unique<DBusNotificationCenter>(sessionBus()))
    , m_launcher(std::make_unique<DBusLauncherEntry>(sessionBus()))
    , m_revealer(std::make_shared<DBusFileRevealer>(sessionBus()))
    , m_dialogs(std::make_shared<WidgetModelDialogs>())
{
    // Drawn once: drawn afresh whenever a batch's progress left the icon, it made the window's
    // thread wait for the toolkit's pool, which strokes and fills an icon that size in strips.
    const QImage plainIcon = AppIconArt::applicationIcon(128);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(plainIcon)));
    m_notifier = std::make_shared<DesktopBatchNotifier>(*m_notifications, *m_defaults);
    // The Notifications pane says so when the desktop refuses what the notifier posts.
    NotificationsPane::setAuthorizationReader([notifier = std::weak_ptr(m_notifier)] {
        const std::shared_ptr<DesktopBatchNotifier> alive = notifier.lock();
        return alive ? alive->authorization() : NotificationAuthorization::notDetermined;
    });
    LauncherDockProgress::Tile tile;
    tile.icon = plainIcon;
    tile.accent = [appearance = m_appearance.get()] {
        return appearance->look().accent.value_or(QApplication::palette().color(QPalette::Highlight));
    };
    tile.showIcon = [plainIcon](const QImage& image) {
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image.isNull() ? plainIcon : image)));
    };
    m_dock = std::make_shared<LauncherDockProgress>(*m_launcher, tile);
}

DesktopAssembly::~DesktopAssembly()
{
    NotificationsPane::setAuthorizationReader({});
    m_defaults->flush();
}

void DesktopAssembly::savePreferences()
{
    std::ignore = m_defaults->flush();
}

std::shared_ptr<DefaultsStore> DesktopAssembly::defaults()
{
    return m_defaults;
}

DesktopAppearance& DesktopAssembly::desktopAppearance()
{
    return *m_appearance;
}

Pasteboard& DesktopAssembly::pasteboard()
{
    return *m_pasteboard;
}

AppModelServices DesktopAssembly::modelServices()
{
    AppModelServices services;
    services.defaults = m_defaults;
    services.dockProgress = m_dock;
    services.batchNotifier = m_notifier;
    services.pasteboard = m_pasteboard;
    services.dialogs = m_dialogs;
    services.fileReveal = m_revealer;
    services.snapped = [defaults = m_defaults] { Haptics::snapped(*defaults); };
    services.quickLook = QuickLookPreviewWindow::makePanel(std::make_shared<PictureThumbnailDecoder>());
    return services;
}

QDBusConnection DesktopAssembly::sessionBus()
{
    return QDBusConnection::sessionBus();
}

void DesktopAssembly::activate()
{
    // The desktop decides whether a window may take the focus; asking is all an application can do.
    if (QWidget* window = QApplication::activeWindow())
        window->raise();
}

void DesktopAssembly::requestNotificationPermission()
{
    if (!m_notifier->canNotify())
        return;
    // A click on a notification, or on its "Show", reveals the file it names.
    m_revealDelegate = std::make_unique<RevealDelegate>(*m_notifications, *m_revealer);
    m_notifier->requestPermissionIfNeeded();
}

void DesktopAssembly::refreshNotificationAuthorization()
{
    m_notifier->refreshAuthorization();
}

void DesktopAssembly::installQuitGuard()
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application)
        return;
    m_quitGuard = std::make_unique<QuitGuard>(*application, *m_defaults);
}

std::unique_ptr<AppCrashOffer> DesktopAssembly::makeCrashOffer()
{
    CrashOfferServices services;
    // The offer comes a moment after the main window is up: centred over it, as its alerts are.
    services.alerts = std::make_shared<WidgetCrashAlerts>(&DialogLook::alert,
                                                          [](QDialog& alert) { WindowPlacement::runAlert(alert); });
    services.mail = std::make_shared<XdgEmailComposer>();
    services.revealer = m_revealer;
    services.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return std::make_unique<CrashOfferPart>(std::make_unique<CrashOffer>(
        AppIdentity::name(), AppIdentity::supportAddress(), QStringLiteral("tessary"), std::nullopt, std::move(services)));
}

std::unique_ptr<AppWatch> DesktopAssembly::makeWatch(DefaultsStore& defaults)
{
    WatchCenter::Services services;
    // Watch-folder notifications pass the same rule as those of finished batches.
    services.route = [notifier = m_notifier](const NotificationContent& content) { notifier->deliver(content); };
    services.applicationActive = DesktopBatchNotifier::systemSurroundings().applicationActive;
    return WatchCenter::overDefaults(defaults, std::move(services));
}

void DesktopAssembly::sendPendingNotifications()
{
    // The process ends right after the flush: without this the asynchronous calls would never
    // leave it. A missing bus or server answers at once; a slow one costs at most a second.
    m_notifications->waitUntilSent(1000);
}

bool DesktopAssembly::askToQuit()
{
    return m_quitGuard ? m_quitGuard->shouldTerminate() : true;
}

void DesktopAssembly::endRun()
{
    if (m_quitGuard)
        m_quitGuard->terminateUnasked();
    else
        AppAssembly::endRun();
}

void DesktopAssembly::launchQuitGuard()
{
    if (m_quitGuard)
        m_quitGuard->launch();
}
