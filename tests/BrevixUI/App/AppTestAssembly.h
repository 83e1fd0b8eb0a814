#pragma once
// The application made of stand-ins: preferences and clipboard in memory, an engine with an
// instant encoder, no session bus unless a test gives one, and a record of every construction step
// and launch hand-over in the order they happen.

#include "BrevixUI/App/AppAssembly.h"
#include "BrevixUI/MainWindow/ImageFileChooser.h"
#include "BrevixUI/App/ImageBrevixApp.h"

#include "BrevixCore/Clipboard/ClipboardCenter.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "Platform/Appearance/DesktopAppearance.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "Platform/Pasteboard/MemoryPasteboard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Must outlive the application built over it: hooks return references to members, and Watch writes
// into the step list.
class AppTestAssembly : public AppAssembly
{
public:
    struct Watch : AppWatch
    {
        explicit Watch(QStringList& steps) : steps(steps) {}
        void refresh() override { steps << "watch.refresh"; }
        // A reference, so refreshes land among the construction steps and their relative order can
        // be checked.
        QStringList& steps;
    };
    struct Crashes : AppCrashOffer
    {
        int pending = 0;
        int offers = 0;
        int pendingCount() const override { return pending; }
        void offerIfNeeded() override { ++offers; }
    };

    QStringList steps;
    // Replace it before constructing the application to carry preferences over: two assemblies
    // given the same store act as two launches of one user.
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    MemoryAppearance appearance{DesktopLook{true, std::nullopt, false, false}};
    MemoryPasteboard board;
    // No connection is opened under this name here, so Qt yields a disconnected one.
    QDBusConnection bus{QStringLiteral("tessary-test-no-bus")};
    QProcessEnvironment processEnvironment;
    QList<WhatsNew::Release> catalogue;
    QList<QList<WhatsNew::Release>> whatsNewShown;
    Crashes* crashes = nullptr; // owned by the application once made
    int crashesPending = 0;
    QTemporaryDir work;

    std::shared_ptr<DefaultsStore> defaults() override { return store; }
    DesktopAppearance& desktopAppearance() override { return appearance; }
    Pasteboard& pasteboard() override { return board; }
    // Hands the model the same store as defaults(), so a value written by a test reaches both; the
    // other services keep their default values.
    AppModelServices modelServices() override
    {
        AppModelServices services;
        services.defaults = store;
        return services;
    }
    QDBusConnection sessionBus() override { return bus; }

    std::unique_ptr<FinderServiceBus> makeFinderService() override
    {
        // Recorded before the base call, so the list shows the order in which hooks are entered.
        steps << "finderService";
        return AppAssembly::makeFinderService();
    }
    void declarePreferences(DefaultsStore& defaults) override
    {
        steps << "preferences";
        AppAssembly::declarePreferences(defaults);
    }
    void installQuitGuard() override { steps << "quitGuard"; }
    std::unique_ptr<AppCrashOffer> makeCrashOffer() override
    {
        steps << "crashOffer";
        auto offer = std::make_unique<Crashes>();
        offer->pending = crashesPending;
        // The raw pointer is taken before ownership leaves, and is valid only while that
        // application lives. A second application on this assembly replaces it.
        crashes = offer.get();
        return offer;
    }
    CompressionSettings startingSettings(DefaultsStore& defaults) override
    {
        steps << "startingSettings";
        return AppAssembly::startingSettings(defaults);
    }
    std::shared_ptr<CompressionEngine> makeEngine() override
    {
        steps << "engine";
        CompressionEngine::Options options;
        options.stagingParent = work.path();
        QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Ignores the picture and every setting, so any input gives the same three bytes at once
        // and without a codec.
        options.encoder = [](const QString&, const CompressionSettings&, const CropChoice&, const Orientation&,
                             const std::optional<Watermark::BatchPlace>&, double) -> CodecOutcome<EncodedPicture> {
            return EncodedPicture{QByteArray(3, 'x'), 1, 1};
        };
        return ImageBrevixApp::makeEngine(options);
    }
    std::unique_ptr<AppModel> makeModel(std::shared_ptr<CompressionEngine> engine, const CompressionSettings& settings) override
    {
        steps << "model";
        return AppAssembly::makeModel(std::move(engine), settings);
    }
    // The application's own watch centre and quit-guard slots instead of the recording stand-in.
    bool realWatch = false;
    // Read at construction, so realWatch has to be set before the application is made.
    std::unique_ptr<AppWatch> makeWatch(DefaultsStore& defaults) override
    {
        steps << "watch";
        if (realWatch)
            return AppAssembly::makeWatch(defaults);
        return std::make_unique<Watch>(steps);
    }
    std::unique_ptr<ClipboardCenter> makeClipboard(DefaultsStore& defaults) override
    {
        steps << "clipboard";
        return AppAssembly::makeClipboard(defaults);
    }
    void activate() override { steps << "activate"; }
    void fillQuitGuardSlots(std::function<AppModel*()> model, std::function<AppWatch*()> watch) override
    {
        steps << "quitGuardSlots";
        // Without the real watch both functions are dropped and the quit guard gets nothing from
        // this assembly. With it, the test has to empty the guard's slots afterwards.
        if (realWatch)
            AppAssembly::fillQuitGuardSlots(std::move(model), std::move(watch));
    }
    std::unique_ptr<AppUpdater> makeUpdater() override
    {
        steps << "updater";
        if (updaterToGive)
            return std::move(updaterToGive);
        return AppAssembly::makeUpdater();
    }
    // An updater to hand out in place of the build's (none: the build's own, which a test run has not).
    std::unique_ptr<AppUpdater> updaterToGive;
    void requestNotificationPermission() override { steps << "notificationPermission"; }
    // The main windows' file chooser: counts the times it is opened and is always cancelled.
    struct CancellingChooser : ImageFileChooser
    {
        QList<QUrl> chooseImages(QWidget*) override
        {
            ++opened;
            return {};
        }
        int opened = 0;
    };
    std::shared_ptr<ImageFileChooser> makeImageFileChooser() override { return chooser; }
    // One chooser serves all main windows, so its count shows whether a single request opened it
    // in more than one.
    std::shared_ptr<CancellingChooser> chooser = std::make_shared<CancellingChooser>();
    void refreshNotificationAuthorization() override { steps << "notificationSettings"; }
    QList<WhatsNew::Release> releases() override { return catalogue; }
    // Adds one entry per call, so the list's size is the number of times the notes were shown.
    void showWhatsNew(const QList<WhatsNew::Release>& releases) override { whatsNewShown.append(releases); }
    QProcessEnvironment environment() override { return processEnvironment; }
};
