// The launch task: what waits until the first main window is on screen. It hands the stored
// preferences to the engine and the model, starts the background services, reads whether
// notifications may be shown, tells what is new, offers the file-manager service on the bus and,
// later, the crash reports of earlier runs.
//
// It runs once per process. Run again for a main window opened later, it would fold the stored
// recipe defaults over the naming, colour and metadata the user chose in the batch since launch.

#include "BrevixUI/App/ImageBrevixApp.h"

#include "BrevixUI/App/AppInstanceBus.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPictures.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/Signals/Notifier.h"
#include "BrevixUI/Signals/WhatsNewRules.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/FinderService/FinderService.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QPointer>
#include <QTimer>

#include <tuple>

void ImageBrevixApp::launchTask()
{
    MainThread::require("ImageBrevixApp::launchTask");
    if (m_launchTaskRan)
        return;
    m_launchTaskRan = true;
    runLaunchSteps();
}

void ImageBrevixApp::runLaunchSteps()
{
    AppModel& model = *m_model;
    // The quit guard's sweep of old staging folders, its key monitor and the first window's size.
    m_assembly.launchQuitGuard();
    // 1. Compress on drop: only a stored Boolean counts; handed over without waiting.
    std::ignore = model.launchPreferences().pushCompressOnDrop(model.launchPreferences().compressOnDropPreference());
    // 2. The main window's view preferences.
    model.measuring().loadViewPreferences(m_defaults);
    // 3. The quality-headroom test, false unless the Boolean true is stored.
    std::ignore = model.launchPreferences().pushMeasuresHeadroom(Notifier::boolValue(DefaultsKeys::measuresQualityHeadroom, false, *m_defaults));
    // 4. A fixed number of pictures at once; 0 keeps the automatic pool.
    model.launchPreferences().applyImagesAtOnce();
    // 5. The recipe defaults of new drops, every one of them written over the starting settings,
    // whichever preset they came from: what Settings says of naming, colour, metadata and the
    // encoder switches is what the first batch does.
    model.launchPreferences().applyRecipeDefaults();
    // 6. Watch folders.
    if (m_watch)
        m_watch->refresh();
    // 7. Clipboard watching, which from now on follows its switch at once.
    m_clipboard->refreshWatching();
    m_clipboard->followPreferences();
    // 8. Whether notifications may be shown.
    m_assembly.refreshNotificationAuthorization();
    // 9. What's new since the version that ran last (which is recorded now, the first run too).
    const QList<WhatsNew::Release> unseen = WhatsNew::onLaunch(*m_defaults, WhatsNew::currentVersion(), m_assembly.releases());
    if (!unseen.isEmpty())
        m_assembly.showWhatsNew(unseen);
    // 10. Files from the file manager go to the batch; those that came earlier are handed over now.
    FinderService::setActivator([this] { openMainWindowAndActivate(); });
    FinderService::setHandler([model = QPointer<AppModel>(&model)](const QStringList& paths) {
        if (model)
            model->pictures().addFiles(paths);
    });
    // 11. Only now is the service offered, so that nothing arrives before the handler is set.
    offerTheServiceOnTheBus();
    // 12. The crash reports of earlier runs, offered a moment after the window is up; not under a
    // test configuration. Closing the window meanwhile does not withdraw the offer.
    const QProcessEnvironment environment = m_assembly.environment();
    if (!environment.isEmpty() && environment.contains(testConfigurationVariable))
        return;
    if (!m_crashes || m_crashes->pendingCount() < 1)
        return;
    QTimer::singleShot(m_crashOfferDelayMs, this, [this] {
        if (m_crashes)
            m_crashes->offerIfNeeded();
    });
}

void ImageBrevixApp::offerTheServiceOnTheBus()
{
    QDBusConnection bus = m_assembly.sessionBus();
    // Without a session bus Tessary runs alone: no file-manager action and no single instance.
    if (!bus.isConnected())
        return;
    auto raiser = std::make_unique<AppInstanceBus>([this] { openMainWindowAndActivate(); });
    if (!raiser->exportOn(bus))
        return;
    if (!m_finderService->registerOn(bus)) {
        // Another instance took the name first; this one goes on without the service.
        raiser->withdrawFrom(bus);
        return;
    }
    m_instanceBus = std::move(raiser);
}
