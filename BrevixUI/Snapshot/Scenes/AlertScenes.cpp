// The application's alerts side by side, each in the dark and the light scheme at the text size
// of 100 %, with the application's icon as they show it: the quit question, the crash offer of the
// next start, and every window of the updater (the offer of a newer release, the download's
// progress, up to date, a refused check, the verified download, a failed and an unverifiable
// download), their texts as the updater words them.
#include "BrevixUI/Snapshot/SceneGroups.h"

#include "BrevixUI/AppIcon/AppIconArt.h"
#include "BrevixUI/Look/DialogLook.h"
#include "BrevixUI/Quit/QuitQuestion.h"
#include "OrrinReports/CrashAlerts.h"
#include "OrrinReports/CrashOffer.h"
#include "OrrinUpdates/UpdateProgressWindow.h"
#include "OrrinUpdates/WidgetUpdatePrompts.h"
#include "Platform/Bundle/AppIdentity.h"

#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

using Maker = std::function<QDialog*()>;

UpdateFeed::Release sampleRelease()
{
    UpdateFeed::Release release;
    release.title = QStringLiteral("Tessary 1.2");
    release.shortVersion = QStringLiteral("1.2");
    release.build = QStringLiteral("58");
    release.notes = QStringLiteral("Smaller AVIF files at the same quality.\nThe crop stage remembers its guide.\n"
                                   "Watch folders pick up pictures that arrived while Tessary was closed.");
    release.date = QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);
    return release;
}

// An updater window dressed and shown (off the screen) as the updater shows it, its progress half
// way for the progress one. Shown, the release notes' box knows it needs no scroll bar.
Scene updateScene(const QString& name, ColorScheme scheme, Maker make)
{
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.build = [make = std::move(make)](SceneContext&) -> std::unique_ptr<QWidget> {
        std::unique_ptr<QDialog> window(make());
        WidgetUpdatePrompts::dress(*window, &DialogLook::dialog);
        if (auto* progress = qobject_cast<UpdateProgressWindow*>(window.get()))
            progress->setValue(progress->maximum() / 2);
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->show();
        return window;
    };
    return Snapshotter::SceneGroups::withApplicationIcon(std::move(scene));
}

}

Snapshotter::Scene Snapshotter::SceneGroups::withApplicationIcon(Scene scene)
{
    scene.setUp = [setUp = scene.setUp](SceneContext& context) {
        if (setUp)
            setUp(context);
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(AppIconArt::applicationIcon(128))));
    };
    scene.undo = [undo = scene.undo](SceneContext& context) {
        QGuiApplication::setWindowIcon(QIcon());
        if (undo)
            undo(context);
    };
    return scene;
}

Snapshotter::Scene Snapshotter::SceneGroups::quitAlertScene(const QString& name, ColorScheme scheme)
{
    // The question before quitting with unsaved copies while two pictures are still being compressed.
    Scene scene;
    scene.name = name;
    scene.scheme = scheme;
    scene.build = [](SceneContext&) -> std::unique_ptr<QWidget> {
        QuitQuestion::Facts facts;
        facts.hasModel = true;
        facts.isProcessing = true;
        facts.pendingCount = 2;
        facts.unsaved = 4;
        const std::optional<QuitQuestion> question = QuitQuestion::compose(facts);
        return question ? std::unique_ptr<QWidget>(question->makeBox()) : nullptr;
    };
    return withApplicationIcon(std::move(scene));
}

void Snapshotter::SceneGroups::addAlertScenes(SceneRegistry& registry)
{
    const auto add = [&registry](Scene scene) { registry.add(SceneGroup::mainWindow, std::move(scene)); };
    const UpdateFeed::Release release = sampleRelease();
    const struct
    {
        const char* name;
        Maker make;
    } updates[] = {
        {"update-offer", [release] { return WidgetUpdatePrompts::makeOfferWindow(release, QStringLiteral("1.1"), [](OfferAnswer) {}); }},
        {"update-progress", [release] { return WidgetUpdatePrompts::makeProgressWindow(release); }},
        {"update-up-to-date", [] { return WidgetUpdatePrompts::makeUpToDateWindow(QStringLiteral("1.1")); }},
        {"update-check-failed", [] {
             return WidgetUpdatePrompts::makeCheckFailedWindow(
                 QStringLiteral("The update feed lists no release that can be read. “Tessary 1.2” is left out because its "
                                "manifest is not signed by the Tessary developers."));
         }},
        {"update-downloaded", [release] {
             return WidgetUpdatePrompts::makeDownloadedWindow(release, QStringLiteral("/home/sample/Downloads/tessary_1.2_amd64.deb"),
                                                              {}, {});
         }},
        {"update-download-failed", [] {
             return WidgetUpdatePrompts::makeDownloadFailedWindow(
                 QStringLiteral("The download ended early: only 18.2 MB of 24.6 MB arrived. Try again later."), false);
         }},
        {"update-unverified", [] {
             return WidgetUpdatePrompts::makeDownloadFailedWindow(
                 QStringLiteral("Its signature does not match the file: it was damaged or not made by the Tessary developers."), true);
         }},
    };
    for (const ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
        const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        add(quitAlertScene(QStringLiteral("quit-alert") + suffix, scheme));
        Scene offer;
        offer.name = QStringLiteral("crash-offer") + suffix;
        offer.scheme = scheme;
        offer.build = [](SceneContext&) -> std::unique_ptr<QWidget> {
            return std::unique_ptr<QWidget>(WidgetCrashAlerts::makeBox(CrashOffer::offerText(AppIdentity::name()),
                                                                       CrashOffer::whereReportsGo(AppIdentity::supportAddress()),
                                                                       &DialogLook::alert));
        };
        add(withApplicationIcon(std::move(offer)));
        for (const auto& update : updates)
            add(updateScene(QString::fromLatin1(update.name) + suffix, scheme, update.make));
    }
}
