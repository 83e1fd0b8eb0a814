#pragma once
// What the application object is made of, one maker per construction step, in the order the
// application calls them (ImageBrevixApp.h). The desktop's assembly (DesktopAssembly.h) makes the
// real objects over the user's preferences and the session bus; tests make stand-ins and record
// the order. Every maker runs once, on the main thread.

#include "BrevixUI/App/AppParts.h"
#include "BrevixUI/AppModel/AppModelServices.h"
#include "BrevixUI/Signals/WhatsNewRules.h"

#include "BrevixCore/Engine/CompressionEngine.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QDBusConnection>
#include <QList>
#include <QProcessEnvironment>

#include <functional>
#include <memory>

class AppModel;
class ClipboardCenter;
class DefaultsStore;
class DesktopAppearance;
class ImageFileChooser;
class FinderServiceBus;
class Pasteboard;

class AppAssembly
{
public:
    virtual ~AppAssembly() = default;

    // ---- What the parts are made over ----

    // The preferences every part reads and writes.
    virtual std::shared_ptr<DefaultsStore> defaults() = 0;
    // The desktop's look, which the application's look follows.
    virtual DesktopAppearance& desktopAppearance() = 0;
    // The clipboard the model pastes from and the clipboard centre watches.
    virtual Pasteboard& pasteboard() = 0;
    // What the model reaches outside itself (alerts and panels, reveal, progress, notifications).
    virtual AppModelServices modelServices() = 0;
    // The bus the file-manager service and the window's raise are offered on; not connected when
    // the session has none.
    virtual QDBusConnection sessionBus() = 0;

    // ---- The construction steps, in order ----

    // 1. The file-manager service object; it is offered on the bus later, by the launch task.
    virtual std::unique_ptr<FinderServiceBus> makeFinderService();
    // 3. The defaults of the application's six stored preferences.
    virtual void declarePreferences(DefaultsStore& defaults);
    // 4. The quit question's guard, installed before anything it guards exists.
    virtual void installQuitGuard() {}
    // 5. The crash-report offer, which installs the crash catcher; none by default.
    virtual std::unique_ptr<AppCrashOffer> makeCrashOffer() { return nullptr; }
    // 6. The batch settings a new session starts with: the starting recipe over the user presets.
    virtual CompressionSettings startingSettings(DefaultsStore& defaults);
    // 7. The compression engine.
    virtual std::shared_ptr<CompressionEngine> makeEngine();
    // 8. The app model over the engine, the stores of the preferences and the starting settings.
    virtual std::unique_ptr<AppModel> makeModel(std::shared_ptr<CompressionEngine> engine,
                                                const CompressionSettings& settings);
    // 9. The watch centre over the watch folders stored in the preferences; it starts nothing
    // until the launch task reloads it.
    virtual std::unique_ptr<AppWatch> makeWatch(DefaultsStore& defaults);
    // 10. The clipboard centre over the clipboard and the preferences; it does not watch yet.
    virtual std::unique_ptr<ClipboardCenter> makeClipboard(DefaultsStore& defaults);
    // 12. Brings the application to the front.
    virtual void activate() {}
    // 13. Where the quit question finds the live model and watch centre: the watch's hand reads
    // its files in hand and, on the way out, flushes it and then waits for its notifications.
    virtual void fillQuitGuardSlots(std::function<AppModel*()> model, std::function<AppWatch*()> watch);
    // At quit, after the watch centre's flush: lets the notifications just posted reach the
    // desktop before the process ends (briefly, never long); nothing by default.
    virtual void sendPendingNotifications() {}
    // The quit question, when one is due: true lets the application end.
    virtual bool askToQuit() { return true; }
    // Ends the run once it was decided (nothing more is asked on the way out).
    virtual void endRun();
    // The guard's own launch work, once the first main window is up.
    virtual void launchQuitGuard() {}
    // 14. The updater, or none.
    virtual std::unique_ptr<AppUpdater> makeUpdater();
    // Whether makeUpdater() gives this build an updater where it runs: what the feature catalogue
    // asks before it lists updates.
    static bool offersUpdater();
    // 15. Asks the desktop whether notifications may be shown, when the application can post any.
    virtual void requestNotificationPermission() {}

    // ---- What the launch task asks ----

    // Reads again whether notifications may be shown.
    virtual void refreshNotificationAuthorization() {}
    // The releases of the feature catalogue, newest first.
    virtual QList<WhatsNew::Release> releases();
    // Shows the releases the user has not seen yet.
    virtual void showWhatsNew(const QList<WhatsNew::Release>& releases);
    // The process's environment, which the crash offer's test-configuration check reads.
    virtual QProcessEnvironment environment();

    // ---- What each main window is given ----

    // The file chooser of a main window (its "Choose files…" button and the Open command).
    virtual std::shared_ptr<ImageFileChooser> makeImageFileChooser();
};
