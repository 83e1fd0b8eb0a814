/*
 * Gives the construction steps their default bodies, built on the store, clipboard, desktop look
 * and services that a subclass supplies through virtual calls. The class has no fields: makers
 * hand what they build to the caller and keep nothing. The starting settings are worked out from
 * the store first and then go with the engine into the model. The callbacks given to the quit
 * guard and to the updater factory hold this object, so the assembly has to be alive whenever one
 * of them runs.
 */
#include "BrevixUI/App/AppAssembly.h"

#include <QCoreApplication>

#include "BrevixUI/App/ImageBrevixApp.h"
#include "BrevixUI/App/UpdaterFactory.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Features/FeaturesWindowController.h"
#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/Look/WindowPlacement.h"
#include "BrevixUI/MainWindow/ImageFileChooser.h"
#include "BrevixUI/Preferences/DropPrefs.h"
#include "BrevixUI/Quit/QuitGuard.h"
#include "BrevixUI/Signals/Notifier.h"
#include "BrevixUI/WatchCenter/WatchCenter.h"

#include "OrrinUpdates/NetworkTransport.h"
#include "OrrinUpdates/UpdateSignature.h"
#include "OrrinUpdates/Updater.h"
#include "OrrinUpdates/WidgetUpdatePrompts.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixCore/Watermark/DefaultsWatermarkStore.h"
#include "Platform/Appearance/DesktopAppearance.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Files/WorkFolders.h"

#include <QStandardPaths>

std::unique_ptr<FinderServiceBus> AppAssembly::makeFinderService()
{
    return std::make_unique<FinderServiceBus>();
}

void AppAssembly::declarePreferences(DefaultsStore& defaults)
{
    defaults.registerDefaults({
        {DefaultsKeys::appearance, QStringLiteral("dark")},
        {DefaultsKeys::useSystemAccent, true},
        {DefaultsKeys::accent, QStringLiteral("blue")},
        {DefaultsKeys::layout, QStringLiteral("grid")},
        {DefaultsKeys::sheetDensity, QStringLiteral("auto")},
        {DefaultsKeys::rowDensity, QStringLiteral("compact")},
    });
}

CompressionSettings AppAssembly::startingSettings(DefaultsStore& defaults)
{
    // The preset store is a temporary over the same preferences, needed just long enough to load
    // the user's presets for the recipe.
    return DropPrefs::startingRecipe(defaults, DefaultsCustomPresetStore(defaults).load());
}

std::shared_ptr<CompressionEngine> AppAssembly::makeEngine()
{
    return ImageBrevixApp::makeEngine();
}

std::unique_ptr<AppModel> AppAssembly::makeModel(std::shared_ptr<CompressionEngine> engine,
                                                 const CompressionSettings& settings)
{
    // The local keeps the preferences alive while four stores are built from them by reference or
    // raw pointer; none of the four is handed a share of the ownership here.
    const std::shared_ptr<DefaultsStore> store = defaults();
    // With the arguments "tessary --open a.png", mid(0, 1) passes on just "tessary"; an empty list
    // stays empty.
    return std::make_unique<AppModel>(std::move(engine), std::make_shared<DefaultsCustomPresetStore>(*store),
                                      std::make_shared<DefaultsWatchFolderStore>(*store),
                                      std::make_shared<DefaultsWatermarkStore>(*store),
                                      SessionHistory::Store(store.get()), settings, modelServices(),
                                      // Files named with "--open" reach the batch once, through the
                                      // file-manager service the launch hands them to (which also
                                      // sends preset files to the import); given to the model as
                                      // well, every picture came in twice and was reported as a
                                      // duplicate of itself.
                                      QCoreApplication::arguments().mid(0, 1));
}

std::unique_ptr<AppWatch> AppAssembly::makeWatch(DefaultsStore& defaults)
{
    WatchCenter::Services services;
    // The function is handed over, not its result, so focus can be asked about at the moment it
    // matters.
    services.applicationActive = &Notifier::windowOfOursHasFocus;
    return WatchCenter::overDefaults(defaults, std::move(services));
}

void AppAssembly::fillQuitGuardSlots(std::function<AppModel*()> model, std::function<AppWatch*()> watch)
{
    QuitGuard::setModel(std::move(model));
    // The watch centre is looked up anew each time the guard asks, so one made later or already
    // gone is handled: no lookup function, or a null from it, means there is no hand. Testing
    // `watch` first matters because calling an empty std::function throws.
    QuitGuard::setWatch([this, watch = std::move(watch)]() -> std::optional<QuitGuard::WatchHand> {
        AppWatch* live = watch ? watch() : nullptr;
        if (!live)
            return std::nullopt;
        // Both callbacks keep the bare pointer found above, so a hand must not be used after that
        // watch centre is destroyed; ask for a new one instead.
        return QuitGuard::WatchHand{[live] { return live->leftByQuit(); },
                                    [this, live] {
                                        // The flush has to come first: notifications it posts
                                        // would otherwise miss the wait that lets them out.
                                        live->flushPending();
                                        sendPendingNotifications();
                                    }};
    });
}

std::unique_ptr<ClipboardCenter> AppAssembly::makeClipboard(DefaultsStore& defaults)
{
    return std::make_unique<ClipboardCenter>(pasteboard(), defaults);
}

std::shared_ptr<ImageFileChooser> AppAssembly::makeImageFileChooser()
{
    return std::make_shared<WidgetImageFileChooser>();
}

namespace {

// Whether this build can make an updater at all: only with the key its releases are signed with
// could anything it downloads be verified.
bool buildCanUpdate()
{
    // The key is only decoded here, nothing is built; a key that does not decode gives false.
    return UpdateSignature::decodeKey(UpdaterFactory::configuration().key).has_value();
}

}

std::unique_ptr<AppUpdater> AppAssembly::makeUpdater()
{
    // Captured by value below, so the maker does not depend on this local after the function
    // returns.
    const UpdaterFactory::Configuration configuration = UpdaterFactory::configuration();
    // The maker runs only if the factory calls it, and it can itself return null, so callers must
    // be ready for no updater.
    return UpdaterFactory::makeUpdater(AppIdentity::isInstalled(), configuration.feed,
                                       [this, configuration](const QUrl& feed) -> std::unique_ptr<AppUpdater> {
        // Without the key that signs the releases nothing could be verified: no updater.
        const auto key = UpdateSignature::decodeKey(configuration.key);
        // Downloads are staged under this folder, so failing to get it rules out an updater just
        // as a missing key does.
        const FileResult<QString> temporary = WorkFolders::userTemporaryFolder();
        if (!key || !temporary)
            return nullptr;
        UpdateSettings settings;
        // This is the feed the factory passed to the maker, while the key and the TLS settings
        // come from the captured configuration.
        settings.feed = feed;
        settings.publicKey = *key;
        settings.ourBuild = AppIdentity::buildNumber();
        settings.ourVersion = AppIdentity::version();
        settings.stagingParent = temporary.value();
        settings.downloadsFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Its windows look as the alerts do and open where they open, over the window in use.
        auto windows = std::make_unique<WidgetUpdatePrompts>(std::function<void(const QString&)>(),
                                                             std::function<void(const QString&)>(), &DialogLook::dialog,
                                                             &WindowPlacement::showAlert);
        // Ownership nests: the updater owns the controller, which is given the settings, transport
        // and windows outright and the preferences as a shared pointer. The settings are moved
        // from here, so every field must be filled before this line.
        auto controller = std::make_unique<UpdateController>(
            std::move(settings), std::make_unique<NetworkTransport>(configuration.tls), defaults(), std::move(windows));
        return std::make_unique<Updater>(std::move(controller));
    });
}

bool AppAssembly::offersUpdater()
{
    // Static and without side effects, so it can be asked before any assembly exists: it weighs
    // the install state, the feed and whether the key decodes.
    return UpdaterFactory::accepts(AppIdentity::isInstalled(), UpdaterFactory::configuration().feed, buildCanUpdate());
}

QList<WhatsNew::Release> AppAssembly::releases()
{
    return Feature::releases();
}

void AppAssembly::showWhatsNew(const QList<WhatsNew::Release>&)
{
    // The features window on What's New shows what the running version brought.
    FeaturesWindowController::show(*defaults(), FeaturesWindowTab::whatsNew, std::nullopt, desktopAppearance().look().accent);
}

QProcessEnvironment AppAssembly::environment()
{
    // A copy taken at the call: later changes to the process's environment do not show in it.
    return QProcessEnvironment::systemEnvironment();
}

void AppAssembly::endRun()
{
    // Asks the event loop to end instead of exiting on the spot, so code after the call still
    // runs; before the loop has started it does nothing.
    QCoreApplication::quit();
}
