// The application object over stand-ins: the order it builds things in, the scheme it forces, its
// main-window duties, the preset editors, "Open…", the Settings window's hand-overs and the launch
// task, which runs once per process.

#include "AppTestAssembly.h"

#include "BrevixUI/ActivityPanel/ActivityPanel.h"
#include "BrevixUI/App/ActivityHost.h"
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelPreview.h"
#include "BrevixUI/AppModel/AppModelPresets.h"
#include "BrevixUI/AppModel/AppModelLaunchPrefs.h"
#include "BrevixUI/AppModel/AppModelSettings.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "BrevixUI/App/CrashOfferPart.h"
#include "BrevixUI/App/MainWindowHost.h"
#include "BrevixUI/App/MainWindowSize.h"
#include "BrevixUI/App/PresetEditorWindowHost.h"
#include "BrevixUI/App/SettingsWindowHost.h"
#include "BrevixUI/PresetEditor/PresetEditorWindow.h"
#include "BrevixUI/Features/Feature.h"
#include "BrevixUI/Features/FeaturesWindowController.h"
#include "BrevixUI/HistoryWindow/HistoryWindowController.h"
#include "BrevixUI/About/AboutWindowController.h"
#include "BrevixUI/Commands/BrevixCommands.h"
#include "BrevixUI/Preferences/DropPrefs.h"
#include "BrevixUI/SettingsWindow/SettingsWindow.h"
#include "BrevixUI/Signals/WhatsNewRules.h"
#include "BrevixUI/Quit/QuitGuard.h"
#include "BrevixUI/WatchCenter/WatchCenter.h"
#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/Presets/DefaultsCustomPresetStore.h"

#include "BrevixCore/FinderService/FinderService.h"
#include "support/CrashCatcherScope.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include "BrevixUI/Look/WindowPlacement.h"

#include <QScrollArea>
#include <QScrollBar>

#include <limits>
#include <QProxyStyle>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStyle>
#include <QMenu>
#include <QTest>

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Rail/RailContent.h"
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ImageBrevixAppTest : public ::testing::Test
{
protected:
    AppTestAssembly assembly;
    std::unique_ptr<ImageBrevixApp> app;

    void SetUp() override { FinderService::resetForTesting(); }
    void TearDown() override
    {
        app.reset();
        FinderService::resetForTesting();
    }

    ImageBrevixApp& start()
    {
        app = std::make_unique<ImageBrevixApp>(assembly);
        return *app;
    }
    int poolSize() { return resultOf(app->model().engine()->poolSize()); }
    int visibleMainWindows()
    {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += window->objectName().startsWith("main") && window->isVisible() ? 1 : 0;
        return count;
    }
};

TEST_F(ImageBrevixAppTest, BuildsEverythingOnceInItsOrderWithTheLookApplied)
{
    start();
    EXPECT_EQ(assembly.steps, (QStringList{"finderService", "preferences", "quitGuard", "crashOffer", "startingSettings",
                                           "engine", "model", "watch", "clipboard", "activate", "quitGuardSlots",
                                           "updater", "notificationPermission"}));
    const auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->baseStyle()->name().toLower(), "fusion");
    EXPECT_EQ(app->updater(), nullptr); // not installed, no feed
    EXPECT_FALSE(app->launchTaskRan()); // nothing waits on a window yet
    EXPECT_FALSE(app->clipboard().isRunning());
}

// An updater that a test drives by hand.
struct HandUpdater : AppUpdater
{
    bool can = true;
    int checks = 0;
    bool automaticallyChecksForUpdates() const override { return true; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    bool canCheckForUpdates() const override { return can; }
    void checkForUpdates() override { ++checks; }
    void setCan(bool value)
    {
        can = value;
        emit canCheckForUpdatesChanged(value);
    }
};

TEST_F(ImageBrevixAppTest, HelpOffersCheckForUpdatesOnlyWithAnUpdaterAndFollowsItsFlag)
{
    auto given = std::make_unique<HandUpdater>();
    HandUpdater* updater = given.get();
    assembly.updaterToGive = std::move(given);
    start();
    ASSERT_EQ(app->updater(), updater);
    QMainWindow* window = app->newMainWindow();
    auto* commands = window->findChild<BrevixCommands*>();
    ASSERT_TRUE(commands);
    QAction* item = commands->action("checkForUpdates");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "Check for Updates…");
    EXPECT_TRUE(item->isEnabled());
    updater->setCan(false); // a check runs: disabled at once, without Help being opened
    EXPECT_FALSE(item->isEnabled());
    updater->setCan(true);
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(updater->checks, 1);

    // Without an updater there is no item at all.
    app.reset();
    start();
    EXPECT_FALSE(app->newMainWindow()->findChild<BrevixCommands*>()->action("checkForUpdates"));
}

TEST_F(ImageBrevixAppTest, ForcesOnlyTheExactLightOrDarkAndStartsDark)
{
    start();
    EXPECT_EQ(app->colorScheme(), ColorScheme::dark); // nothing stored
    const std::pair<QString, std::optional<ColorScheme>> cases[] = {
        {"light", ColorScheme::light}, {"dark", ColorScheme::dark}, {"Light", std::nullopt},
        {"Dark", std::nullopt},        {"", std::nullopt},          {"system", std::nullopt},
    };
    for (const auto& [stored, scheme] : cases) {
        assembly.store->setString("appearance", stored);
        EXPECT_EQ(app->colorScheme(), scheme) << stored.toStdString();
    }
}

TEST(MainWindowSize, FillsTheAvailableAreaAndNeverExceedsIt)
{
    using MainWindowSize::defaultSize;
    using MainWindowSize::minimumSize;
    EXPECT_EQ(defaultSize(QSize(1920, 1040)), QSize(1920, 1040));
    EXPECT_EQ(defaultSize(QSize(1000, 500)), QSize(1000, 500));
    EXPECT_EQ(minimumSize(QSize(1000, 500)), QSize(1000, 500));
    EXPECT_EQ(defaultSize(QSize(1400, 500)), QSize(1400, 500));
    EXPECT_EQ(minimumSize(QSize(1400, 500)), QSize(1281, 500));
    EXPECT_EQ(defaultSize(std::nullopt), QSize(1281, 960));
    EXPECT_EQ(minimumSize(std::nullopt), QSize(1281, 560));
}

TEST(MainWindowSize, TheLeastWidthGrowsWithTheRailAtLargerTextAndStaysWithinTheArea)
{
    // Stored percentages outside 100...200 (and NaN) count as the nearest end.
    const std::pair<double, int> cases[] = {{100, 1281}, {125, 1311}, {150, 1341}, {175, 1371}, {200, 1401},
                                            {300, 1401}, {50, 1281},  {0, 1281},   {std::nan(""), 1281}};
    for (const auto& [percent, width] : cases) {
        EXPECT_EQ(MainWindowSize::minimumSize(std::nullopt, percent), QSize(width, 560)) << percent;
        EXPECT_EQ(BrevixTokens::Metrics::railWidthAt(percent), width - 981) << percent;
    }
    // Never more than the screen's room: a 1280 x 720 screen at 200 %.
    EXPECT_EQ(MainWindowSize::minimumSize(QSize(1280, 672), 200), QSize(1280, 560));
}

TEST_F(ImageBrevixAppTest, TheMainWindowsLeastWidthAndRailFollowTheTextSizeLive)
{
    start();
    QMainWindow* window = app->newMainWindow();
    const std::optional<QSize> room = MainWindowHost::roomInAvailableArea();
    ASSERT_TRUE(room);
    auto* rail = window->findChild<RailContent*>();
    ASSERT_TRUE(rail);
    EXPECT_EQ(rail->width(), 300);
    assembly.store->setDouble("textScalePercent", 175);
    EXPECT_EQ(window->minimumSize(), MainWindowSize::minimumSize(room, 175));
    EXPECT_EQ(rail->minimumWidth(), 390);
    assembly.store->setDouble("textScalePercent", 900); // held to 200 %
    EXPECT_EQ(rail->minimumWidth(), 420);
    EXPECT_EQ(window->minimumSize(), MainWindowSize::minimumSize(room, 200));
}

TEST_F(ImageBrevixAppTest, TheMainWindowIsTitledAndSizedFromTheScreen)
{
    start();
    QMainWindow* window = app->newMainWindow();
    EXPECT_EQ(window->windowTitle(), "Tessary");
    EXPECT_EQ(window->objectName(), "main");
    const std::optional<QSize> room = MainWindowHost::roomInAvailableArea();
    ASSERT_TRUE(room);
    EXPECT_EQ(window->size(), MainWindowSize::defaultSize(room));
    EXPECT_EQ(window->minimumSize(), MainWindowSize::minimumSize(room));
    // The whole window, with the frame drawn around it, lies inside the available area.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(window->frameGeometry()));
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint); // the desktop's own frame
    EXPECT_EQ(app->newMainWindow()->objectName(), "main-2");
}

TEST_F(ImageBrevixAppTest, TheWindowOpensWithTheKeyboardOnItsContentAndTabReachesTheStrip)
{
    start();
    QMainWindow* window = app->newMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused, window->centralWidget()) << focused->metaObject()->className();
    // Tab moves on from there into the window's controls.
    QTest::keyClick(focused, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), window->centralWidget());
}

TEST_F(ImageBrevixAppTest, SwitchingToTheListClosesTheCropAndLeavesTheComparison)
{
    start();
    app->newMainWindow();
    AppModel& model = app->model();
    auto cropAndCompare = [&model] {
        model.setCroppingItemID(4);
        model.preview().setPreviewComparing(true);
        model.preview().setPreviewSegment(ViewSegment::before);
    };
    cropAndCompare();
    assembly.store->setString("layout", "list");
    EXPECT_EQ(model.croppingItemID(), std::nullopt);
    EXPECT_FALSE(model.preview().previewComparing());
    EXPECT_EQ(model.preview().previewSegment(), ViewSegment::split);

    cropAndCompare();
    // Any new layout starts from the pictures alone: the grid closes the crop too.
    assembly.store->setString("layout", "grid");
    EXPECT_EQ(model.croppingItemID(), std::nullopt);
    EXPECT_FALSE(model.preview().previewComparing());
}

TEST_F(ImageBrevixAppTest, ChangedBatchSettingsAreStoredAsTheLastRecipe)
{
    start();
    app->newMainWindow();
    CompressionSettings changed = app->model().settings();
    changed.quality = 0.31;
    app->model().applySettings(changed);
    ASSERT_TRUE(DropPrefs::lastRecipe(*assembly.store));
    EXPECT_EQ(DropPrefs::lastRecipe(*assembly.store)->quality, 0.31);
}

TEST_F(ImageBrevixAppTest, APresetEditorForAVanishedPresetStartsANewOneAndClosesOnlyItself)
{
    start();
    CompressionSettings stored;
    stored.quality = 0.4;
    app->model().presets().setCustomPresets({CustomPreset{"KEPT", "Kept", stored}});
    CompressionSettings current = app->model().settings();
    current.quality = 0.9;
    app->model().applySettings(current);

    auto* gone = static_cast<PresetEditorWindowHost*>(app->openPresetEditor(QStringLiteral("GONE")));
    EXPECT_EQ(gone->scene().name(), "New preset");
    EXPECT_EQ(gone->scene().settings(), current);
    EXPECT_FALSE(gone->scene().editsStoredPreset());
    auto* kept = static_cast<PresetEditorWindowHost*>(app->openPresetEditor(QStringLiteral("KEPT")));
    EXPECT_EQ(kept->scene().name(), "Kept");
    EXPECT_EQ(kept->scene().settings(), stored);
    EXPECT_EQ(kept->size(), ImageBrevixApp::presetEditorSize);
    // One window per id value.
    EXPECT_EQ(app->openPresetEditor(QStringLiteral("KEPT")), kept);
    EXPECT_EQ(app->presetEditorWindows().size(), 2);

    kept->scene().cancel();
    EXPECT_FALSE(kept->isVisible());
    EXPECT_TRUE(gone->isVisible());
    EXPECT_EQ(app->model().presets().customPresets().size(), 1);

    gone->scene().save(gone->scene().presetID(), " Evening ", gone->scene().settings());
    EXPECT_FALSE(gone->isVisible());
    const QList<CustomPreset> presets = app->model().presets().customPresets();
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets[1].name, "Evening");
    EXPECT_NE(presets[1].id, "GONE");
    EXPECT_EQ(presets[1].settings, current);
    EXPECT_EQ(app->model().presets().presetStore()->load(), presets);
    EXPECT_EQ(app->model().settings(), current);
}

TEST_F(ImageBrevixAppTest, APresetEditorDuplicateSavesANewPresetAndKeepsTheOriginal)
{
    start();
    CompressionSettings stored;
    stored.quality = 0.4;
    app->model().presets().setCustomPresets({CustomPreset{"KEPT", "Client delivery", stored}});
    auto* host = static_cast<PresetEditorWindowHost*>(app->openPresetEditor(QStringLiteral("KEPT")));
    PresetEditorWindow* editor = host->editor();
    EXPECT_EQ(host->windowTitle(), "Client delivery");
    EXPECT_EQ(host->minimumSize(), ImageBrevixApp::presetEditorSize);
    EXPECT_EQ(host->maximumWidth(), 720);

    editor->duplicate();
    EXPECT_EQ(host->windowTitle(), "Client delivery 2");
    editor->save();
    EXPECT_FALSE(host->isVisible());
    const QList<CustomPreset> presets = app->model().presets().customPresets();
    ASSERT_EQ(presets.size(), 2);
    EXPECT_EQ(presets[0], (CustomPreset{"KEPT", "Client delivery", stored}));
    EXPECT_EQ(presets[1].name, "Client delivery 2");
    EXPECT_NE(presets[1].id, "KEPT");
    EXPECT_EQ(presets[1].settings, stored);

    // Without a duplicate the opened preset itself is updated.
    auto* again = static_cast<PresetEditorWindowHost*>(app->openPresetEditor(QStringLiteral("KEPT")));
    again->editor()->setName("Client");
    again->editor()->save();
    ASSERT_EQ(app->model().presets().customPresets().size(), 2);
    EXPECT_EQ(app->model().presets().customPresets()[0].name, "Client");
}

TEST_F(ImageBrevixAppTest, OpenWithOnlyAMinimisedMainWindowOpensANewOneAndAsksOnce)
{
    start();
    QMainWindow* first = app->newMainWindow();
    first->showMinimized();
    ASSERT_TRUE(first->isMinimized());
    app->openFiles();
    QMainWindow* raised = app->visibleMainWindow();
    ASSERT_NE(raised, nullptr);
    EXPECT_NE(raised, first);
    EXPECT_EQ(app->model().openPanelRequests(), 1);
    EXPECT_EQ(assembly.chooser->opened, 1); // by one window only
    // With a visible main window no new one is made.
    app->openFiles();
    EXPECT_EQ(app->visibleMainWindow(), raised);
    EXPECT_EQ(app->model().openPanelRequests(), 2);
    EXPECT_EQ(assembly.chooser->opened, 2);
    EXPECT_EQ(visibleMainWindows(), 2); // the minimised one counts as visible, but is not raised
}

TEST_F(ImageBrevixAppTest, TheLaunchHandsOverTheStoredPreferencesOnce)
{
    assembly.store->setString("compressOnDrop", "no"); // not a Boolean: true
    assembly.catalogue = {WhatsNew::Release{"9.9", {"Something new."}}};
    const QString picture = PictureFixtures::write(assembly.work.filePath("early.png"),
                                                   PictureFixtures::png(PictureFixtures::quadrants(8, 8)));
    // Delivered through the file-manager service before the window is up: kept until the handler.
    EXPECT_EQ(FinderService::deliver({picture}), QStringList{picture});
    start();
    const int automaticPool = poolSize();
    EXPECT_TRUE(app->model().snapshot().items.isEmpty());

    app->newMainWindow();
    ASSERT_TRUE(app->launchTaskRan());
    EXPECT_TRUE(waitFor([this] { return app->model().launchPreferences().pushedOnDrop() == true; }));
    EXPECT_TRUE(resultOf(app->model().engine()->compressesOnDrop()));
    // First run: the version is recorded, nothing is shown.
    EXPECT_EQ(WhatsNew::seenVersion(*assembly.store), WhatsNew::currentVersion());
    EXPECT_TRUE(assembly.whatsNewShown.isEmpty());
    EXPECT_TRUE(waitFor([this] { return app->model().snapshot().items.size() == 1; }));
    EXPECT_EQ(poolSize(), automaticPool); // "imagesAtOnce" 0
    // The batch starts with Web's settings ("startingPreset" absent) and the recipe defaults
    // folded over them: the rail names Web; nothing was applied by hand.
    EXPECT_EQ(app->model().presets().selectedPresetID(), "web");
    EXPECT_FALSE(app->model().presets().lastAppliedPresetID());
    EXPECT_TRUE(FinderService::hasHandler());
    EXPECT_EQ(app->instanceBus(), nullptr); // no session bus: the start went on without the service
    EXPECT_EQ(assembly.steps.count("notificationSettings"), 1);
    EXPECT_EQ(assembly.steps.count("watch.refresh"), 1);

    // A main window opened again runs nothing.
    app->visibleMainWindow()->close();
    app->newMainWindow();
    EXPECT_EQ(assembly.steps.count("notificationSettings"), 1);
    EXPECT_EQ(assembly.steps.count("watch.refresh"), 1);
}

// Every recipe default of Settings is written over the starting settings at launch, whichever
// preset they came from: what Settings says (keep the profile, keep all but location) is what the
// first batch does. The rail names a built-in starting preset all the same (the recipe defaults
// are Settings', not the preset's); a user preset carries its own, so one the defaults change is
// "Custom".
TEST(ImageBrevixAppStart, TheLaunchFoldsEveryRecipeDefaultOverTheStartingSettings)
{
    CompressionSettings own = Preset::withID(QStringLiteral("hero"))->settings();
    own.quality = 0.44;
    own.metadata = MetadataPolicy{true, true, true};
    own.naming = NamingRule{NamingRule::Style::findReplace, QStringLiteral("-web"), QStringLiteral("IMG"), QStringLiteral("img")};
    CompressionSettings last;
    last.quality = 0.31;
    last.colour = ColourHandling::convertToSRGB;
    const CustomPreset mine{QStringLiteral("MINE"), QStringLiteral("Mine"), own, QStringLiteral("1.0")};
    const CompressionSettings web = Preset::withID(QStringLiteral("web"))->settings();
    // What the preferences set when a case stores its own: everything kept, sRGB, baseline scans
    // and a prefix.
    const auto storedOver = [](CompressionSettings settings) {
        settings.metadata = MetadataPolicy{true, true, true};
        settings.colour = ColourHandling::convertToSRGB;
        settings.progressiveJPEG = false;
        settings.naming.style = NamingRule::Style::prefix;
        settings.naming.affix = QStringLiteral("x-");
        return settings;
    };
    // With nothing stored: the defaults of Settings.
    const auto defaultsOver = [](CompressionSettings settings) {
        const CompressionSettings defaults;
        settings.metadata = defaults.metadata; // camera and date, no place
        settings.colour = defaults.colour;     // the original profile
        settings.progressiveJPEG = defaults.progressiveJPEG;
        settings.naming.style = defaults.naming.style;
        settings.naming.affix = defaults.naming.affix;
        return settings;
    };
    struct Case
    {
        const char* name;
        std::optional<QString> startingPreset;
        bool storesRecipe;
        std::optional<QString> metadataKeep; // stored as it stands
        CompressionSettings expected;
        std::optional<QString> named;
    };
    CompressionSettings webEverything = defaultsOver(web);
    webEverything.metadata = MetadataPolicy{true, true, true};
    const QList<Case> cases{
        {"first start", std::nullopt, false, std::nullopt, defaultsOver(web), QStringLiteral("web")},
        {"metadata: everything", std::nullopt, false, QStringLiteral("everything"), webEverything, QStringLiteral("web")},
        {"metadata: a name that is none of its names", std::nullopt, false, QStringLiteral("Everything"), defaultsOver(web),
         QStringLiteral("web")},
        {"web under stored defaults", QStringLiteral("web"), true, std::nullopt, storedOver(web), QStringLiteral("web")},
        {"a user preset, its find and replace kept", QStringLiteral("MINE"), true, std::nullopt, storedOver(own), std::nullopt},
        {"a user preset under the defaults, but for everything kept", QStringLiteral("MINE"), false,
         QStringLiteral("everything"),
         [&] {
             CompressionSettings expected = defaultsOver(own);
             expected.metadata = own.metadata;
             return expected;
         }(),
         std::nullopt},
        {"the last recipe", QStringLiteral("last"), true, std::nullopt, storedOver(last), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FinderService::resetForTesting();
        AppTestAssembly assembly;
        DefaultsCustomPresetStore(*assembly.store).save({mine});
        DropPrefs::setLastRecipe(*assembly.store, last);
        if (c.startingPreset)
            assembly.store->setString(DefaultsKeys::startingPreset, *c.startingPreset);
        if (c.storesRecipe) {
            assembly.store->setString(DefaultsKeys::metadataKeep, QStringLiteral("everything"));
            assembly.store->setString(DefaultsKeys::colourHandling, QStringLiteral("convertToSRGB"));
            assembly.store->setBool(DefaultsKeys::progressiveJPEG, false);
            DropPrefs::setNaming(*assembly.store, NamingRule{NamingRule::Style::prefix, QStringLiteral("x-"), {}, {}});
        }
        if (c.metadataKeep)
            assembly.store->setString(DefaultsKeys::metadataKeep, *c.metadataKeep);
        ImageBrevixApp app(assembly);
        app.newMainWindow();
        ASSERT_TRUE(app.launchTaskRan());
        EXPECT_EQ(app.model().settings(), c.expected);
        EXPECT_EQ(app.model().presets().selectedPresetID(), c.named);
        EXPECT_TRUE(waitFor([&] { return resultOf(app.model().engine()->currentSettings()) == c.expected; }));
        // The stored value is read, never repaired.
        if (c.metadataKeep)
            EXPECT_EQ(assembly.store->stringValue(DefaultsKeys::metadataKeep), c.metadataKeep);
    }
    FinderService::resetForTesting();
}

// The rail's name is the name of the batch settings, and the next start gives the same name: the
// same settings again, or the last settings with Settings' recipe defaults folded over them,
// which no built-in preset counts.
TEST(ImageBrevixAppStart, TheRailNamesTheBatchAlikeBeforeAQuitAndAfterTheNextStart)
{
    using Edit = std::function<void(AppModel&, DefaultsStore&)>;
    const auto choose = [](const char* id) {
        return [id](AppModel& m) { m.presets().applyPreset(*Preset::withID(QString::fromLatin1(id))); };
    };
    // A file-name choice is remembered as the rail remembers it: as the next batches' naming.
    const auto naming = [](NamingRule rule) {
        return [rule](AppModel& m, DefaultsStore& store) {
            m.editSettings([&rule](CompressionSettings& s) { s.naming = rule; });
            DropPrefs::setNaming(store, rule);
        };
    };
    const NamingRule original{NamingRule::Style::original, QStringLiteral("-web"), {}, {}};
    const NamingRule prefix{NamingRule::Style::prefix, QStringLiteral("p-"), {}, {}};
    struct Case
    {
        const char* name;
        QString startingPreset;
        Edit edit;
        std::optional<QString> named;
        bool sameSettings; // false: the fold gives back Settings' metadata and colour
    };
    const QList<Case> cases{
        {"nothing changed", QStringLiteral("web"), [](AppModel&, DefaultsStore&) {}, QStringLiteral("web"), true},
        {"file name original", QStringLiteral("web"), naming(original), QStringLiteral("web"), true},
        {"hero chosen, the last kept", QStringLiteral("last"), [choose](AppModel& m, DefaultsStore&) { choose("hero")(m); },
         QStringLiteral("hero"), false},
        {"web and a prefix, the last kept", QStringLiteral("last"),
         [choose, naming, prefix](AppModel& m, DefaultsStore& store) {
             choose("web")(m);
             naming(prefix)(m, store);
         },
         QStringLiteral("web"), false},
        {"hero by hand, the last kept", QStringLiteral("last"),
         [choose](AppModel& m, DefaultsStore&) {
             choose("hero")(m);
             m.settingsEditing().setQuality(0.52);
         },
         std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<MemoryDefaultsStore>();
        store->setString(DefaultsKeys::startingPreset, c.startingPreset);
        CompressionSettings before;
        std::optional<QString> namedBefore;
        {
            FinderService::resetForTesting();
            AppTestAssembly assembly;
            assembly.store = store;
            ImageBrevixApp app(assembly);
            app.newMainWindow();
            c.edit(app.model(), *store);
            before = app.model().settings();
            namedBefore = app.model().presets().selectedPresetID();
        }
        FinderService::resetForTesting();
        AppTestAssembly assembly;
        assembly.store = store;
        ImageBrevixApp app(assembly);
        app.newMainWindow();
        EXPECT_EQ(namedBefore, c.named);
        EXPECT_EQ(app.model().presets().selectedPresetID(), namedBefore);
        EXPECT_EQ(app.model().settings() == before, c.sameSettings);
    }
    FinderService::resetForTesting();
}

TEST_F(ImageBrevixAppTest, AfterAnUpdateWhatsNewIsShownOnce)
{
    assembly.store->setString("whatsNewSeenVersion", "0.0.1");
    assembly.catalogue = {WhatsNew::Release{WhatsNew::currentVersion(), {"Something new."}}};
    start();
    app->newMainWindow();
    EXPECT_EQ(assembly.whatsNewShown, QList<QList<WhatsNew::Release>>{assembly.catalogue});

    app.reset(); // the next launch
    start();
    app->newMainWindow();
    EXPECT_EQ(assembly.whatsNewShown.size(), 1);
}

TEST_F(ImageBrevixAppTest, TheApplicationsReleasesAreTheFeatureCatalogues)
{
    const QList<WhatsNew::Release> releases = assembly.AppAssembly::releases();
    ASSERT_EQ(releases.size(), 1);
    EXPECT_EQ(releases[0].version, WhatsNew::currentVersion());
    EXPECT_EQ(releases[0].lines.size(), Feature::all().size());
    EXPECT_EQ(releases[0].lines.first(), "Drop files or a whole folder onto the window.");
    // A default build has no updater, so the catalogue does not list updates.
    EXPECT_FALSE(AppAssembly::offersUpdater());
}

TEST_F(ImageBrevixAppTest, ClosingSettingsHandsOverWhatChangedInOrder)
{
    start();
    app->newMainWindow();
    const int automaticPool = poolSize();
    app->model().openSettings()(); // the model's own request opens the same window
    app->showSettings();
    SettingsWindowHost* settings = app->settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->windowTitle(), "Settings");
    EXPECT_TRUE(app->model().launchPreferences().recipeDefaultsOnOpen());
    assembly.steps.clear();

    assembly.store->setInteger("imagesAtOnce", 4);
    assembly.store->setString("naming", "prefix");
    assembly.store->setBool("compressOnDrop", false);
    settings->close();
    EXPECT_EQ(assembly.steps.value(0), "watch.refresh");
    EXPECT_FALSE(app->model().launchPreferences().recipeDefaultsOnOpen());
    EXPECT_EQ(app->model().settings().naming.style, NamingRule::Style::prefix);
    EXPECT_TRUE(waitFor([this] { return poolSize() == 4; }));
    EXPECT_NE(automaticPool, 0);
    EXPECT_FALSE(resultOf(app->model().engine()->compressesOnDrop()));
}

TEST_F(ImageBrevixAppTest, SettingsShowsItsViewAtItsFixedSizeOverTheUsersPresets)
{
    start();
    app->newMainWindow();
    app->showSettings();
    SettingsWindowHost* settings = app->settingsWindow();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->view(), nullptr);
    EXPECT_EQ(settings->size(), QSize(760, 580));
    EXPECT_EQ(&settings->view()->store(), assembly.store.get());
    // A preset saved meanwhile reaches the open window.
    const qsizetype before = settings->view()->customPresets().size();
    app->model().presets().savePreset(std::nullopt, "Mine", app->model().settings());
    EXPECT_EQ(settings->view()->customPresets().size(), before + 1);
    settings->close();
}

TEST_F(ImageBrevixAppTest, TheWatchCentreIsMadeOnceAndDrivenByLaunchSettingsAndQuit)
{
    QTemporaryDir folders;
    WatchFolder inbox;
    inbox.id = QUuid::createUuid();
    inbox.folder = folders.filePath("in");
    inbox.destination = folders.filePath("out");
    QDir().mkpath(inbox.folder);
    QDir().mkpath(inbox.destination);
    assembly.realWatch = true;
    DefaultsWatchFolderStore(*assembly.store).save({inbox});
    start();
    auto* centre = dynamic_cast<WatchCenter*>(app->watch());
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->places().isEmpty()); // nothing runs before the launch task

    // The launch task starts it.
    app->newMainWindow();
    EXPECT_EQ(centre->watchedCount(), 1);
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));

    // Settings closing reloads it.
    app->showSettings();
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));
    app->settingsWindow()->close();
    EXPECT_FALSE(centre->hasSettled());
    ASSERT_TRUE(waitFor([&] { return centre->hasSettled(); }));

    // The quit guard reads the files a quit would leave (none here, whatever the panel shows) and
    // flushes it on the way out.
    centre->setInFlight(2);
    const std::optional<QuitGuard::WatchHand> hand = QuitGuard::watch();
    ASSERT_TRUE(hand.has_value());
    EXPECT_EQ(hand->inFlight(), 0);
    centre->handleRun({inbox.id, inbox.folder + "/a.jpg", inbox.destination + "/a.jpg", 100, 40});
    hand->flushPending();
    EXPECT_EQ(SessionHistory::Store::load(*assembly.store).size(), 1);
    EXPECT_FALSE(centre->drainScheduled());

    QuitGuard::setModel({});
    QuitGuard::setWatch({});
}

TEST_F(ImageBrevixAppTest, TheCrashOfferWaitsAMomentAndNeverComesUnderATestConfiguration)
{
    assembly.crashesPending = 1;
    assembly.processEnvironment.insert(ImageBrevixApp::testConfigurationVariable, "");
    start().setCrashOfferDelay(0);
    app->newMainWindow();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(assembly.crashes->offers, 0);

    app.reset();
    assembly.processEnvironment = QProcessEnvironment();
    assembly.processEnvironment.insert("HOME", "/tmp");
    start().setCrashOfferDelay(0);
    QMainWindow* window = app->newMainWindow();
    window->close(); // closing the window does not withdraw it
    EXPECT_TRUE(waitFor([this] { return assembly.crashes->offers == 1; }, 5000));
}

// The real offer over a folder in which a crashed run left its report: step 5 files it, and the
// first window brings the question once, 0.7 s later.
TEST(ImageBrevixAppCrashOffer, AReportLeftByACrashedRunIsOfferedOnceAMomentAfterTheFirstWindow)
{
    struct Alerts : CrashAlerts
    {
        int asked = 0;
        CrashAnswer askToSend(const QString&, const QString&) override { return ++asked, CrashAnswer::dontSend; }
    };
    struct Assembly : AppTestAssembly
    {
        QTemporaryDir reports;
        std::shared_ptr<Alerts> alerts = std::make_shared<Alerts>();
        std::unique_ptr<AppCrashOffer> makeCrashOffer() override
        {
            CrashOfferServices services;
            services.alerts = alerts;
            return std::make_unique<CrashOfferPart>(std::make_unique<CrashOffer>(
                "Tessary", QString(), "tessary", reports.path(), services));
        }
    };
    CrashCatcherScope scope;
    FinderService::resetForTesting();
    Assembly assembly;
    QFile left(assembly.reports.filePath("crash.txt"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("Tessary 0.1.0 (1)\n");
    left.close();

    auto app = std::make_unique<ImageBrevixApp>(assembly);
    ASSERT_NE(app->crashes(), nullptr);
    EXPECT_EQ(app->crashes()->pendingCount(), 1);
    QElapsedTimer sinceWindow;
    sinceWindow.start();
    app->newMainWindow();
    ASSERT_TRUE(waitFor([&assembly] { return assembly.alerts->asked == 1; }, 5000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(sinceWindow.elapsed(), ImageBrevixApp::crashOfferDelayMs * 95 / 100);
    EXPECT_TRUE(QDir(assembly.reports.filePath("pending")).isEmpty()); // answered "Don’t Send"
    app.reset();
    FinderService::resetForTesting();
}

TEST_F(ImageBrevixAppTest, WithoutATrayThePanelIsAnActivityWindowAndClosingTheLastWindowAsks)
{
    start();
    ASSERT_FALSE(app->activity().hasTray()); // the offscreen platform has none
    app->showActivity();
    QWidget* panel = app->activity().panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowTitle(), "Activity");
    EXPECT_TRUE(panel->isWindow() && panel->isVisible());

    QMainWindow* window = app->newMainWindow();
    int asked = 0;
    app->setQuitQuestion([&asked] {
        ++asked;
        return false;
    });
    EXPECT_FALSE(window->close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ImageBrevixAppTest, TheActivityWindowHoldsThePanelOverTheApplicationsCentres)
{
    assembly.realWatch = true;
    start();
    app->showActivity();
    QWidget* panel = app->activity().panel();
    ASSERT_NE(panel, nullptr);
    // The activity panel over the application's own centres, its Pause reaching them.
    auto* content = panel->findChild<ActivityPanel*>();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->width(), ActivityPanel::panelWidth);
    QTest::mouseClick(content->pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(app->defaults().boolValue(DefaultsKeys::automaticPaused));
    EXPECT_EQ(content->pauseButton()->text(), "Resume");
    EXPECT_TRUE(panel->isVisible()) << "Pause keeps the panel";
}

TEST_F(ImageBrevixAppTest, CtrlQFromAWindowWithoutTheMenuAsksAsQuitDoes)
{
    start();
    app->newMainWindow();
    int asked = 0;
    app->setQuitQuestion([&asked] {
        ++asked;
        return false;
    });
    AboutWindowController::show(app->defaults(), std::nullopt);
    QWidget* about = AboutWindowController::window();
    ASSERT_NE(about, nullptr);
    QTest::keyClick(about, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&asked] { return asked == 1; }, 5000));
    QTest::keyClick(about, Qt::Key_Q); // Q alone is a key like any other
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    about->close();
}

TEST_F(ImageBrevixAppTest, CtrlWClosesTheSecondaryWindowThatHasTheKeyboard)
{
    start();
    QMainWindow* main = app->newMainWindow();
    app->setQuitQuestion([] { return false; });
    app->showSettings();
    // (About is one window for the whole run, made over the first test's store: it is left out.)
    HistoryWindowController::show(app->defaults(), std::nullopt);
    FeaturesWindowController::show(app->defaults(), FeaturesWindowTab::guide);
    app->showActivity(); // no tray here: the Activity window
    const QList<std::pair<const char*, QWidget*>> windows{
        {"Settings", app->settingsWindow()},
        {"History", HistoryWindowController::window()},
        {"features", FeaturesWindowController::window()},
        {"Activity", app->activity().panel()},
        {"preset editor", app->openPresetEditor(std::nullopt)},
    };
    for (const auto& [name, window] : windows) {
        ASSERT_NE(window, nullptr) << name;
        window->show();
        ASSERT_TRUE(window->isVisible()) << name;
        // Into whatever has the keyboard inside the window, else the window itself.
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(waitFor([window = QPointer<QWidget>(window)] { return !window || !window->isVisible(); }, 5000))
            << name << " stays open";
    }
    EXPECT_TRUE(main->isVisible()) << "only the window with the keyboard closes";

    // W alone is a key like any other.
    app->showSettings();
    QTest::keyClick(app->settingsWindow(), Qt::Key_W);
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->settingsWindow()->isVisible());
    app->settingsWindow()->close();
}

TEST_F(ImageBrevixAppTest, ClosingAWindowClosesTheMenuOpenOverIt)
{
    start();
    app->newMainWindow();
    HistoryWindowController::show(app->defaults(), std::nullopt);
    QWidget* history = HistoryWindowController::window();
    ASSERT_TRUE(history);
    history->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(history));
    QMenu menu(history);
    menu.addAction(QStringLiteral("Remove from History"));
    menu.popup(history->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(waitFor([&menu] { return menu.isVisible(); }, 5000));

    app->closeWindow(); // Close Window, as Ctrl+W runs it from the menu bar
    EXPECT_FALSE(menu.isVisible()) << "the menu outlived its window";
    EXPECT_FALSE(history->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}

TEST(ActivityHostTest, TheTrayMenuShowsThePanelOrQuitsAndEscapeClosesThePopup)
{
    int quits = 0;
    ActivityHost host(true, [] {}, [&quits] { ++quits; });
    ASSERT_NE(host.trayMenu(), nullptr);
    const QList<QAction*> items = host.trayMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Show Activity");
    EXPECT_EQ(items[1]->text(), "Quit Tessary");
    items[1]->trigger();
    EXPECT_EQ(quits, 1);
    items[0]->trigger();
    QWidget* panel = host.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowType(), Qt::Popup);
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}

TEST(ActivityHostPlacement, ThePopupOpensBesideItsTrayIconNeverOverIt)
{
    const QRect area(0, 0, 1600, 1000);
    const QSize panel(320, 400);
    const struct
    {
        QRect icon;
        QPoint at;
    } cases[] = {
        {{1500, 0, 24, 24}, {1280, 24}},   // a tray at the top right: under the icon, held inside
        {{100, 0, 24, 24}, {100, 24}},     // at the top left: under it, left edges together
        {{1500, 976, 24, 24}, {1280, 576}}, // at the foot: above the icon
        {{100, 976, 24, 24}, {100, 576}},
    };
    for (const auto& c : cases) {
        const QPoint at = ActivityHost::besideIcon(c.icon, panel, area);
        EXPECT_EQ(at, c.at) << c.icon.x() << ',' << c.icon.y();
        EXPECT_FALSE(QRect(at, panel).intersects(c.icon)) << "over the icon";
        EXPECT_TRUE(area.contains(QRect(at, panel)));
    }
}

// The panel grows by 70 px (work begins) while open: placed again, it grows away from its icon and
// stays whole inside the work area; a tray at the foot lies outside the area, under its bottom.
TEST(ActivityHostPlacement, APanelThatGrowsIsPlacedAgainWholeInsideTheArea)
{
    const QRect area(0, 0, 1600, 976);
    const struct
    {
        QRect icon;
        int height;
        QRect placed;
    } cases[] = {
        {{1500, 976, 24, 24}, 400, {1280, 576, 320, 400}}, // at the foot: above the icon
        {{1500, 976, 24, 24}, 470, {1280, 506, 320, 470}}, // grown: its foot stays on the icon's top
        {{100, 0, 24, 24}, 470, {100, 24, 320, 470}},      // at the top: it grows downwards
        {{1500, 976, 24, 24}, 1200, {1280, 0, 320, 1200}}, // taller than the area: from its top
    };
    for (const auto& c : cases) {
        const QRect placed(ActivityHost::besideIcon(c.icon, QSize(320, c.height), area), QSize(320, c.height));
        EXPECT_EQ(placed, c.placed) << c.icon.y() << ", " << c.height;
        if (c.height <= area.height())
            EXPECT_TRUE(area.contains(placed)) << c.height;
    }
}

TEST(ActivityHostTest, ThePopupFollowsItsContentAsItGrowsWhileOpen)
{
    QWidget* content = nullptr;
    ActivityHost host(true, [] {}, [] {}, [&content] {
        content = new QWidget;
        content->setFixedSize(320, 400);
        return ActivityHost::Content{content, {}};
    });
    // No tray position on this platform: the popup opens at the pointer, here near the screen's
    // foot as with a tray there.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCursor::setPos(area.left() + 100, area.bottom() - 10);
    const QPoint pointer = QCursor::pos();
    host.show();
    QWidget* panel = host.panel();
    ASSERT_TRUE(panel && content && panel->isVisible());
    const int before = panel->height();
    EXPECT_EQ(panel->geometry().bottom() + 1, pointer.y()) << "above the pointer";

    content->setFixedHeight(470);
    ASSERT_TRUE(waitFor([&] { return panel->height() == before + 70; }));
    EXPECT_EQ(panel->geometry().bottom() + 1, pointer.y()) << "grown past the screen's foot";
    EXPECT_TRUE(area.contains(panel->geometry()));

    content->setFixedHeight(300);
    ASSERT_TRUE(waitFor([&] { return panel->height() == before - 100; }));
    EXPECT_EQ(panel->geometry().bottom() + 1, pointer.y()) << "shrunk away from its place";
}

namespace {

// Content that holds itself to the height it is given, as the activity panel does (its list
// scrolls), `natural` high when it has room.
class HeldContent : public QWidget
{
public:
    void setNatural(int height)
    {
        m_natural = height;
        setFixedSize(320, std::min(m_natural, m_most));
    }
    void holdTo(int height)
    {
        m_most = height;
        setNatural(m_natural);
    }
    int most() const { return m_most; }

private:
    int m_natural = 400;
    int m_most = std::numeric_limits<int>::max();
};

}

// A panel taller than its room (large text on a small screen), as the popup and as the Activity
// window: the content is held to the room the work area has, the popup's beside its icon (here
// the pointer near the screen's foot: all above it), the window's less its frame; the frame takes
// the held height, and grows again to the whole content once it fits.
TEST(ActivityHostTest, APanelTallerThanItsRoomIsHeldToIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QCursor::setPos(area.left() + 100, area.bottom() - 10);
    const QPoint pointer = QCursor::pos();
    for (const bool withTray : {true, false}) {
        SCOPED_TRACE(withTray ? "popup" : "window");
        HeldContent* content = nullptr;
        ActivityHost host(withTray, [] {}, [] {}, [&content] {
            content = new HeldContent;
            content->setNatural(400);
            return ActivityHost::Content{content, [&content](int height) { content->holdTo(height); }};
        });
        host.show();
        QWidget* panel = host.panel();
        ASSERT_TRUE(panel && content);
        EXPECT_EQ(panel->size(), QSize(322, 402));
        const int room = withTray ? pointer.y() - area.top()
                                  : area.height() - WindowPlacement::estimatedFrame.top() - WindowPlacement::estimatedFrame.bottom();
        EXPECT_EQ(content->most(), room - 2);

        content->setNatural(area.height() + 300);
        ASSERT_TRUE(waitFor([&] { return panel->height() == room; })) << panel->height();
        EXPECT_EQ(panel->width(), 322);
        if (withTray) {
            EXPECT_EQ(panel->geometry().bottom() + 1, pointer.y()) << "over the pointer, or under it";
            EXPECT_TRUE(area.contains(panel->geometry()));
        }

        content->setNatural(400);
        ASSERT_TRUE(waitFor([&] { return panel->height() == 402; })) << panel->height();
    }
}

// The room beside a tray icon is the larger side's, whole inside the area: under an icon at the
// top, over one at the foot, and the whole area over a tray outside it along its foot.
TEST(ActivityHostPlacement, TheRoomBesideAnIconIsTheLargerSidesWithinTheArea)
{
    const QRect area(0, 0, 1280, 720);
    const struct
    {
        QRect icon;
        int room;
    } cases[] = {
        {{1200, 0, 24, 24}, 696},     // a tray at the top: all under it
        {{200, 716, 1, 1}, 716},      // the pointer near the foot: all over it
        {{200, 300, 1, 1}, 419},      // in the middle: the larger side, under it
        {{1200, 720, 24, 24}, 720},   // a tray outside the area, under its foot: the whole area
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ActivityHost::roomBesideIcon(c.icon, area), c.room) << c.icon.y();
        const QPoint at = ActivityHost::besideIcon(c.icon, QSize(640, c.room), area);
        EXPECT_FALSE(QRect(at, QSize(640, c.room)).intersects(c.icon)) << "over the icon at " << c.icon.y();
        EXPECT_TRUE(area.contains(QRect(at, QSize(640, c.room))));
    }
}
