// The registry of proof scenes against the tables of the scenes it owes, and a few scenes of each
// group rendered here through the run's own step: none of them may come out blank, and the
// composite ones must show the regions only their filled views draw.

#include "BrevixUI/ActivityPanel/ActivityPanel.h"
#include "BrevixUI/ControlHelp/GuideLink.h"
#include "BrevixUI/ControlHelp/InfoPanel.h"
#include "BrevixUI/Features/FeaturesWindow.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/Deck/DeckView.h"
#include "BrevixUI/DropMotionScene/DropMotionPicker.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/QueueList/QueueList.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/SystemState/SystemStateRow.h"
#include "BrevixUI/WatchFoldersList/RowParts.h"
#include "BrevixUI/WatchFoldersList/WatchFolderRow.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include "BrevixUI/RailControls/RailGhostButton.h"

#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace Snapshotter;

namespace {

// Keeps the order of the list, which the registry test relies on when it compares whole groups.
QStringList namesOf(const QList<Scene>& scenes)
{
    QStringList names;
    for (const Scene& scene : scenes)
        names << scene.name;
    return names;
}

// One scene built and rendered as the run does it, kept with its view to look inside.
struct Rendered
{
    // Owns the widget tree. Pointers found with findChild point into it, so they are good only as
    // long as this Rendered is kept.
    std::unique_ptr<QWidget> view;
    // Stays null when the scene is not registered, builds no view or yields no PNG, which is why
    // most tests assert on it before they look at pixels.
    QImage image;
    // Holds the reason given by the render step, or "not registered" for an unknown name. A scene
    // that builds no view leaves it empty, with the image null.
    QString failure;
};

// Gives each test its own store, folder, context and registry, since GoogleTest builds a new
// fixture object for every test. Scenes rendered within one test do share them, so what one
// scene's set-up changes has to be undone before the next is built.
class ProofScenesTest : public ::testing::Test
{
protected:
    // The folder must exist before rendered() writes the first PNG into it. mkpath also succeeds
    // when the folder is already there, so every test can call it.
    ProofScenesTest() { QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER)); }

    // Returns a pointer into the list held by the fixture, valid as long as that list is not
    // changed, or null for an unknown name. The first match wins; the registry test checks that
    // names are unique.
    const Scene* find(const QString& name) const
    {
        for (const Scene& scene : all)
            if (scene.name == name)
                return &scene;
        return nullptr;
    }

    // Goes through a scene's life in order: set up, build, theme, render, undo. The result is
    // handed back after the undo, so tests look at a view whose surroundings have already been put
    // back, while the image shows the state before that.
    Rendered rendered(const QString& name)
    {
        Rendered result;
        const Scene* scene = find(name);
        if (!scene) {
            result.failure = "not registered";
            return result;
        }
        // Set-up has to come before build, so that the view is made from the prepared context.
        // Both set-up and undo are optional, hence the checks; build is called without one.
        if (scene->setUp)
            scene->setUp(context);
        result.view = scene->build(context);
        if (result.view) {
            // The theme goes on the root of the view before the render, so that the picture is
            // drawn with it.
            DesignEnvironment::setDesignKitTheme(result.view.get(), proofTheme());
            const Proof proof = renderProof(*result.view, scene->scheme == ColorScheme::dark, scene->size);
            result.failure = proof.failure;
            if (proof.png) {
                // QImage counts two images of different formats as unequal even if they look
                // alike. Bringing every picture to ARGB32 makes the comparisons between scenes
                // depend on pixels alone.
                result.image = QImage::fromData(*proof.png).convertToFormat(QImage::Format_ARGB32);
                // The file goes by the scene's name, so a scene rendered by several tests is
                // written under the same name each time.
                write(proof.png, QStringLiteral(TESSARY_PROOF_FOLDER), name);
            }
        }
        // Runs even if no view was built or the render failed, because the set-up has already
        // changed the context by then.
        if (scene->undo)
            scene->undo(context);
        return result;
    }

    // The part of the picture that `widget` covers (2 pixels a point).
    static QImage region(const Rendered& scene, const QWidget* widget)
    {
        // A missing widget gives a null image, which drawsSomething() counts as nothing drawn.
        // Tests can therefore pass the result of findChild straight in and get a failed check, not
        // a crash.
        if (!widget || scene.image.isNull())
            return {};
        // mapTo needs the widget to lie inside this scene's view; a widget from another scene has
        // no position in it.
        const QRect inView(widget->mapTo(scene.view.get(), QPoint(0, 0)), widget->size());
        // Corner and size are doubled separately because a QRect's right and bottom edges are
        // inclusive, so doubling its corners would come out a pixel short. A widget at (24, 24)
        // and 487 wide is cut out from (48, 48) at 974 wide.
        return scene.image.copy(QRect(inView.topLeft() * 2, inView.size() * 2));
    }

    // A null part must be ruled out first, so that a widget that was not found never counts as
    // drawn.
    static bool drawsSomething(const QImage& part) { return !part.isNull() && !blankness(part); }

    // The directory is deleted together with the fixture, so whatever scenes put there does not
    // outlast the test.
    QTemporaryDir folder;
    MemoryDefaultsStore store;
    // Members are initialised in the order they are declared, so the store and the folder must
    // stay above the context that is made from them.
    SceneContext context{store, folder.path()};
    SceneRegistry registry = proofScenes();
    // One flat list of the registry's scenes, used for look-ups by name and for the checks that
    // run across groups.
    QList<Scene> all = registry.scenes();
};

TEST_F(ProofScenesTest, TheRegistryHoldsTheTablesScenesInTheirGroupsOrder)
{
    // Every group of the run, in the run's order, with the scenes its tables name, in order; a few
    // views add proofs of their own after a group's table (the features window's catalogue tabs,
    // the top strip).
    const QStringList accents{"rail-accent-cyan-dark", "rail-accent-green-dark", "rail-accent-orange-dark",
                              "rail-accent-pink-dark", "rail-accent-violet-dark"};
    // The position in this array matters: entry g is compared with SceneGroup(g). A new scene has
    // to be entered in its group at the place where it is registered, and a new group needs an
    // entry at its place in the enum.
    const std::pair<SceneGroup, QStringList> tables[] = {
        {SceneGroup::splitCanvas, {"preview-split"}},
        {SceneGroup::settingsWindow,
         {"prefs-general", "prefs-files", "prefs-notifications", "prefs-watch", "prefs-compression",
          "prefs-general-whole", "prefs-files-fixed", "prefs-notifications-blocked", "prefs-files-prefix",
          "prefs-files-original", "prefs-watch-clipboard", "prefs-general-light", "prefs-files-light",
          "prefs-notifications-light", "prefs-watch-light", "prefs-compression-light", "popup-open-dark",
          "popup-open-light",
          // the panes with pop-ups alone at their full height
          "prefs-files-whole", "prefs-watch-whole", "prefs-compression-whole",
          // a switch holding the keys, on and off, in both schemes and at twice the text
          "prefs-focus-switch-on-dark", "prefs-focus-switch-off-dark", "prefs-focus-switch-on-light",
          "prefs-focus-switch-off-light", "text-200-prefs-focus-switch-on-dark",
          // the Automatic pane with a watched folder's settings open
          "prefs-watch-folder-open"}},
        {SceneGroup::featureWindow,
         {"features-whatsNew-dark", "features-whatsNew-light", "features-features-dark", "features-features-light",
          "features-guide-dark", "features-guide-light"}},
        {SceneGroup::menuBarAndHelpPanels,
         {"menubar-dark", "menubar-light", "info-long-dark", "info-short-dark", "info-long-light", "info-short-light"}},
        {SceneGroup::railPlain,
         {"rail-light", "rail-dark", "rail-list-dark", "rail-list-light", "rail-focus-switch-dark",
          "rail-focus-switch-light", "rail-tip-light", "rail-tip-dark",
          "rail-watermark-light", "rail-watermark-dark", "rail-watermark-none-light"}},
        {SceneGroup::watermarkEditor,
         {"editor-text-light", "editor-text-dark", "editor-problem-dark", "editor-image-dark", "editor-qr-dark",
          "editor-qr-dots-light", "editor-across-repeat-dark", "editor-across-lattice-light",
          "editor-across-band-dark"}},
        {SceneGroup::railVariants,
         QStringList{"rail-outputs-light", "rail-outputs-dark"} + accents
             + QStringList{"rail-jxl-lossless-dark", "rail-png-dark", "rail-png-light", "rail-avif-dark",
                           "rail-jpeg-dark", "rail-custom-dark", "rail-custom-light", "rail-target-dark",
                           "rail-per-image-dark", "rail-own-picture-dark", "rail-own-count-dark", "rail-own-png-dark",
                           "rail-anchor-dark", "rail-anchor-light"}},
        {SceneGroup::splitPreviewOpened, {"viewseg-open-a", "viewseg-open-b", "viewseg-open-light"}},
        {SceneGroup::splitPreviewStates,
         {"preview-reshaped-rest", "preview-reshaped-split", "hero-chrome-compare", "hero-chrome-none",
          "zoom-actual-pixels", "zoom-400", "preview-crop-door-unmeasured", "preview-crop-door-measuring",
          "preview-crop-door-done", "viewseg-before-chrome", "viewseg-after-chrome", "viewseg-split-chrome"}},
        {SceneGroup::cropStage,
         {"crop-bug-dark", "crop-dark", "crop-moved-dark", "crop-tight-dark", "crop-unlocked-dark",
          "crop-free-top-dark", "crop-free-corner-dark", "crop-free-left-out-dark", "crop-auto-own-shape-dark",
          "crop-own-shape-dark", "crop-straightened-dark", "turnpanel-dark", "turnpanel-light", "text-200-crop-dark",
          "text-200-crop-light", "text-200-turnpanel-dark", "text-200-turnpanel-light", "crop-focus-apply-dark",
          "text-200-crop-focus-apply-dark", "crop-focus-apply-light", "text-200-crop-focus-apply-light",
          "hover-label-dark", "hover-label-light"}},
        {SceneGroup::helpHistoryAbout,
         {"guide-dark", "guide-light", "whatsnew-dark", "whatsnew-light", "history-dark", "history-empty-dark",
          "history-grew-dark", "about-dark", "about-light", "about-sheet-dark", "about-sheet-light", "preset-dark",
          "preset-light",
          "preset-replace-dark", "preset-outputs-dark", "preset-full-dark",
          // the features window's catalogue tabs
          "tab-whatsnew-first-dark", "tab-whatsnew-later-dark", "tab-features-dark", "tab-features-search-dark",
          "tab-whatsnew-first-light", "tab-whatsnew-later-light", "tab-features-light", "tab-features-search-light"}},
        {SceneGroup::heroAndContactSheet,
         {"hero-saved", "hero-queued", "hero-working", "hero-changed", "hero-keep", "hero-nowin",
          "hero-picture-converted", "hero-picture-original", "hero-batch-line", "hero-aside-off", "hero-aside-on",
          "sheet-queued-dark", "sheet-done-dark", "sheet-picking-dark", "sheet-picking-light", "sheet-changed-dark",
          "sheet-changed-light"}},
        {SceneGroup::selectionSheetsTrouble,
         {"selbar-dark", "selbar-light", "sheet-full-dark", "sheet-full-light", "sheet-seven-dark",
          "sheet-every-tile-dark", "sheet-own-dark", "sheet-own-every-tile-dark", "trouble-dest-dark",
          "trouble-disk-dark", "trouble-dest-light", "trouble-refused-dark", "trouble-refused-light",
          "trouble-refused-partial-dark", "failblock-unreadable-dark", "failblock-missing-dark"}},
        {SceneGroup::listAndFilmstrip,
         {"listview-dark", "listview-light", "listview-sorted-dark", "listview-sorted-light", "strip-dark",
          "strip-light", "strip-current-dark", "strip-under-glass-dark", "strip-ticked-dark", "strip-ticked-light"}},
        {SceneGroup::watchFolderRow, {"watchrow-dark", "watchrow-light", "text-200-watchrow-dark"}},
        {SceneGroup::renameBar,
         {"renamebar-dark", "renamebar-light", "renamebar-long-dark", "renamebar-original-dark",
          "renamebar-narrow-dark", "renamebar-renamed-dark"}},
        {SceneGroup::queueRows,
         {"queue-light", "queue-dark", "queue-dark-no-diagnosis", "queue-queued-light", "queue-queued-dark",
          "queue-changed-dark", "queue-own-light", "queue-own-dark"}},
        {SceneGroup::mainWindow,
         {"app-light", "app-dark", "readme-window-dark", "empty-drag-dark", "empty-drag-light", "drop-breath-dark", "drop-fan-dark",
          "drop-motion-picker-dark", "drop-motion-picker-light", "system-row-off", "system-row-on", "text-200-dark",
          "text-200-rail-dark", "text-200-rail-watermark-dark", "text-200-rail-outputs-dark", "text-200-rail-avif-dark",
          "text-200-listview-dark", "text-200-prefs-general-whole", "text-200-editor-text-dark", "text-200-editor-qr-dark",
          "text-200-prefs-watch-clipboard", "text-200-prefs-files-whole", "text-200-prefs-watch-whole",
          "text-200-prefs-compression-whole", "text-200-prefs-watch-folder-open",
          "text-125-grid-five-light", "text-150-grid-five-light", "text-175-grid-five-light", "text-200-grid-five-light",
          "crop-window-dark", "text-200-crop-window-dark", "text-200-crop-window-light",
          "list-selected-dark", "text-200-list-selected-dark", "text-200-list-selected-light",
          "text-200-list-sorted-light", "text-200-list-outputs-original-light",
          "text-200-list-outputs-compressed-dark", "text-200-list-outputs-saved-light",
          "text-200-grid-selected-dark", "text-200-grid-picking-dark", "text-200-grid-picking-light", "set-list-dark", "set-grid-light", "find-typing-dark", "empty-light", "empty-dark",
          "text-200-empty-short-light", "text-200-empty-short-dark", "notice-light",
          "notice-dark", "bottom-slot-dark", "bottom-slot-light",
          // the top strip
          "topbar-empty-light", "topbar-full-light", "topbar-hovered-light", "topbar-lock-light", "topbar-help-light",
          "topbar-empty-dark", "topbar-full-dark", "topbar-hovered-dark", "topbar-lock-dark", "topbar-help-dark",
          // the pop-up, the quit question, About and the activity panel at each larger text size,
          // and at 200 % the panel held to a short screen's height
          "text-125-preset-popup-dark", "text-125-quit-alert-light", "text-125-about-light", "text-125-menubar-dark",
          "text-150-preset-popup-dark", "text-150-quit-alert-light", "text-150-about-light", "text-150-menubar-dark",
          "text-175-preset-popup-dark", "text-175-quit-alert-light", "text-175-about-light", "text-175-menubar-dark",
          "text-200-preset-popup-dark", "text-200-quit-alert-light", "text-200-about-light", "text-200-menubar-dark",
          "text-200-menubar-held-dark", "text-200-menubar-held-light",
          // the alerts side by side
          "quit-alert-dark", "crash-offer-dark", "update-offer-dark", "update-progress-dark", "update-up-to-date-dark",
          "update-check-failed-dark", "update-downloaded-dark", "update-download-failed-dark", "update-unverified-dark",
          "quit-alert-light", "crash-offer-light", "update-offer-light", "update-progress-light", "update-up-to-date-light",
          "update-check-failed-light", "update-downloaded-light", "update-download-failed-light", "update-unverified-light"}},
    };
    // Has to stop the test on a mismatch, since the loop below indexes the array up to
    // sceneGroupCount and would read past its end if an entry were missing.
    ASSERT_EQ(std::size(tables), size_t(sceneGroupCount));
    for (int g = 0; g < sceneGroupCount; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(tables[g].first, SceneGroup(g)) << "the tables follow the run's order";
        // Joining the names into one string checks content, count and order at once, and a failure
        // prints both lists in full.
        EXPECT_EQ(namesOf(registry.group(tables[g].first)).join(", ").toStdString(),
                  tables[g].second.join(", ").toStdString());
    }

    // Every name is its own file in the folder, and the strip and system rows keep their schemes.
    const QStringList names = namesOf(all);
    // A set drops duplicates, so a repeated name makes it smaller than the list. Two scenes with
    // one name would write to the same file.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const Scene& scene : all) {
        // A slash would point into a subfolder, and a leading dot makes a hidden file on Unix
        // systems.
        EXPECT_FALSE(scene.name.isEmpty() || scene.name.contains('/') || scene.name.startsWith('.'))
            << scene.name.toStdString();
        // A scene without a build function could not be rendered at all, as rendered() calls it
        // unchecked.
        EXPECT_TRUE(scene.build) << scene.name.toStdString();
        // Only the end of the name counts. "queue-dark-no-diagnosis" and "prefs-general" match
        // neither suffix, so their scheme is not checked here, while "system-row-off" and
        // "system-row-on" are held to dark by their prefix.
        if (scene.name.endsWith("-dark") || scene.name.startsWith("system-row")) {
            EXPECT_EQ(scene.scheme, ColorScheme::dark) << scene.name.toStdString();
        } else if (scene.name.endsWith("-light")) {
            EXPECT_EQ(scene.scheme, ColorScheme::light) << scene.name.toStdString();
        }
    }
}

// Calls runScene itself instead of the fixture's rendered(), so the run's own step is what is
// tested, with its two text streams caught in strings. In a group with a single scene, such as the
// split canvas, that scene is run twice, which also shows that it can be repeated in the same
// context.
TEST_F(ProofScenesTest, TheFirstAndLastSceneOfEveryGroupRenderThroughTheRunsStep)
{
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    int groups = 0;
    for (int g = 0; g < sceneGroupCount; ++g) {
        const QList<Scene>& scenes = registry.group(SceneGroup(g));
        // first() and last() must not be called on an empty list.
        if (scenes.isEmpty())
            continue;
        ++groups;
        EXPECT_TRUE(runScene(scenes.first(), context, out, err)) << scenes.first().name.toStdString();
        EXPECT_TRUE(runScene(scenes.last(), context, out, err)) << scenes.last().name.toStdString();
    }
    // Without a lower bound, a registry whose groups were all empty would skip every turn of the
    // loop and pass.
    EXPECT_GE(groups, 10);
    // Stricter than the return values: a scene that reports success but still writes to the error
    // stream fails the test too.
    EXPECT_EQ(errText, "");
}

// Looks for the parts of the window by type and checks that each drew something in its own area. A
// picture that is not blank as a whole could still hide an empty rail or deck.
TEST_F(ProofScenesTest, WindowScenesShowTheRailTheDeckAndTheirBatch)
{
    struct Case
    {
        QString name;
        bool list; // the batch as the list, else as the grid under the summary
    };
    for (const Case& c : {Case{"app-light", false}, Case{"app-dark", false}, Case{"text-200-dark", false},
                          Case{"set-list-dark", true}, Case{"set-grid-light", false},
                          Case{"find-typing-dark", false}}) {
        SCOPED_TRACE(c.name.toStdString());
        const Rendered scene = rendered(c.name);
        ASSERT_FALSE(scene.image.isNull()) << scene.failure.toStdString();
        const auto* rail = scene.view->findChild<RailContent*>();
        const auto* deck = scene.view->findChild<DeckView*>();
        // The pointers are used right after this, so a missing part has to end the test here. An
        // ASSERT leaves the whole test, so later cases are not run either.
        ASSERT_TRUE(rail && deck);
        EXPECT_TRUE(drawsSomething(region(scene, rail)));
        EXPECT_TRUE(drawsSomething(region(scene, deck)));
        if (c.list) {
            const auto* list = scene.view->findChild<QueueList*>();
            ASSERT_TRUE(list);
            EXPECT_TRUE(drawsSomething(region(scene, list)));
            // The list takes the place of the contact sheet and the summary, so the checks below
            // do not apply to this case.
            continue;
        }
        const auto* sheet = scene.view->findChild<ContactSheetView*>();
        const auto* hero = scene.view->findChild<HeroPhoto*>();
        ASSERT_TRUE(sheet && hero);
        // The summary block is reached through the photo, which knows the block it belongs to.
        EXPECT_TRUE(drawsSomething(region(scene, hero->block())));
        // The search keeps the PNG pictures of the six.
        if (c.name == "find-typing-dark")
            EXPECT_LT(sheet->plan().items.size(), 6);
        else
            EXPECT_EQ(sheet->plan().items.size(), 6);
    }
    // With no batch there is no sheet, list or summary to look for; only the rail and the deck are
    // expected.
    for (const char* name : {"empty-light", "empty-dark"}) {
        SCOPED_TRACE(name);
        const Rendered scene = rendered(name);
        ASSERT_FALSE(scene.image.isNull()) << scene.failure.toStdString();
        EXPECT_TRUE(drawsSomething(region(scene, scene.view->findChild<RailContent*>())));
        EXPECT_TRUE(drawsSomething(region(scene, scene.view->findChild<DeckView*>())));
    }
}

// Compares two scenes part by part: the whole pictures must differ, while the area of the deck
// must be equal pixel for pixel. That places the difference outside the deck.
TEST_F(ProofScenesTest, TheFirstCropSceneDiffersFromTheSecondInItsSummaryOnly)
{
    const Rendered bug = rendered("crop-bug-dark");
    const Rendered crop = rendered("crop-dark");
    ASSERT_FALSE(bug.image.isNull()) << bug.failure.toStdString();
    ASSERT_FALSE(crop.image.isNull()) << crop.failure.toStdString();
    const HeroPhoto* bugHero = bug.view->findChild<HeroPhoto*>();
    const HeroPhoto* cropHero = crop.view->findChild<HeroPhoto*>();
    ASSERT_TRUE(bugHero && cropHero);
    EXPECT_TRUE(drawsSomething(region(bug, bugHero->block())));
    EXPECT_TRUE(drawsSomething(region(crop, cropHero->block())));
    EXPECT_NE(bug.image, crop.image);
    // The deck under the stage is the same in both.
    const DeckView* deck = bug.view->findChild<DeckView*>();
    ASSERT_TRUE(deck);
    // If the second scene had no deck, its region would be a null image and unequal to the first,
    // so that pointer needs no check of its own.
    EXPECT_EQ(region(bug, deck), region(crop, crop.view->findChild<DeckView*>()));
}

// Reads the strip's state through its own methods and uses the picture only to check that this
// state can be seen. Expected ticks are listed in tile order, because they are collected from the
// first tile to the last.
TEST_F(ProofScenesTest, StripScenesShowTheirPicturesTicksAndCurrent)
{
    struct Case
    {
        QString name;
        int pictures;
        std::optional<int> current;
        QList<int> ticked;
    };
    // "strip-dark" must stay first: its picture is the plain one that the later dark scenes are
    // compared with. Placed after them, it would leave them comparing with a null image, and the
    // check would pass without meaning anything.
    const Case cases[] = {
        {"strip-dark", 6, std::nullopt, {}},        {"strip-light", 6, std::nullopt, {}},
        {"strip-current-dark", 6, 2, {}},           {"strip-under-glass-dark", 24, std::nullopt, {}},
        {"strip-ticked-dark", 6, 3, {2, 3, 4}},     {"strip-ticked-light", 6, 3, {2, 3, 4}},
    };
    QImage plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Rendered scene = rendered(c.name);
        ASSERT_FALSE(scene.image.isNull()) << scene.failure.toStdString();
        // 900 × 108 points at two pixels a point, also for the scene with 24 pictures: more
        // pictures do not make the scene larger.
        EXPECT_EQ(scene.image.size(), QSize(1800, 216));
        // The strip is the scene's view itself, not a child of it, so it is cast and not searched
        // for.
        auto* strip = qobject_cast<FilmstripView*>(scene.view.get());
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->items().size(), c.pictures);
        EXPECT_EQ(strip->currentID(), c.current);
        QList<int> ids, ticked;
        for (int i = 0; i < strip->tileCount(); ++i) {
            ids << strip->tileID(i);
            if (strip->tileSelected(i))
                ticked << strip->tileID(i);
        }
        // Each tile needs an id of its own. This matters most for the scene with 24 pictures,
        // since the sample batch has only six.
        EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), ids.size());
        EXPECT_EQ(ticked, c.ticked);
        if (c.name == "strip-dark") {
            plain = scene.image;
        } else if (c.name.endsWith("-dark")) {
            // Only dark scenes are compared with the plain one; a light scene would differ through
            // its colours alone and prove nothing about ticks.
            EXPECT_NE(scene.image, plain) << "the current picture, ticks or copies show";
        }
    }
}

TEST_F(ProofScenesTest, DropMotionPickerScenesPadThePicturesOnThePanel)
{
    const Rendered dark = rendered("drop-motion-picker-dark");
    const Rendered light = rendered("drop-motion-picker-light");
    ASSERT_FALSE(dark.image.isNull()) << dark.failure.toStdString();
    ASSERT_FALSE(light.image.isNull()) << light.failure.toStdString();
    const auto* picker = dark.view->findChild<DropMotionPicker*>();
    ASSERT_TRUE(picker);
    // Three 132-point pictures 12 apart, 24 points in from every edge, at twice the points.
    EXPECT_EQ(dark.image.width(), 936);
    // 24 + 3 × 132 + 2 × 12 + 24 = 468 points, which makes 936 pixels.
    EXPECT_EQ(light.image.width(), 936);
    // pictureRect is in the picker's own coordinates, so it is mapped to the scene before it is
    // compared with the padding.
    const QPoint firstPicture = picker->mapTo(dark.view.get(), picker->pictureRect(0).topLeft());
    EXPECT_EQ(firstPicture, QPoint(24, 24));
    // The 48 is the padding of 24 points above and below; between them lie one picture, the gap
    // and the name under it.
    EXPECT_EQ(dark.image.height(), 2 * (48 + picker->pictureRect(0).height() + DropMotionPicker::nameGap +
                                        picker->nameRect(0).height()));
    // Pixel (4, 4) is two points in from the corner, well inside the padding of 24, so it shows
    // the panel's colour and no picture.
    EXPECT_NE(dark.image.pixel(4, 4), light.image.pixel(4, 4)) << "each on its own scheme's panel";
    EXPECT_TRUE(drawsSomething(region(dark, picker)));
}

TEST_F(ProofScenesTest, SystemRowsAreDarkPanelsThatDifferOnlyInTheirState)
{
    const Rendered off = rendered("system-row-off");
    const Rendered on = rendered("system-row-on");
    ASSERT_FALSE(off.image.isNull()) << off.failure.toStdString();
    ASSERT_FALSE(on.image.isNull()) << on.failure.toStdString();
    const auto* row = off.view->findChild<SystemStateRow*>();
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->isOn());
    EXPECT_TRUE(on.view->findChild<SystemStateRow*>()->isOn());
    // 487 points wide inside 24 points of padding on every side, the height the row asks for.
    EXPECT_EQ(row->geometry(), QRect(24, 24, 487, row->heightForWidth(487)));
    // 487 points plus 24 on either side is 535, so the picture is 1070 pixels wide.
    EXPECT_EQ(off.image.width(), 2 * (487 + 48));
    // The height is asked of the row for the same width of 487, so the test follows the text if
    // its wrapping changes the height.
    EXPECT_EQ(off.image.height(), 2 * (row->heightForWidth(487) + 48));
    // Both pictures are expected in the same scheme, so a difference comes from the state and not
    // from the colours.
    EXPECT_NE(off.image, on.image);
    EXPECT_TRUE(drawsSomething(region(off, row)));
}

TEST_F(ProofScenesTest, TheActivityPanelScenesShowTheSampleRunsAndTheClipboardInBothSchemes)
{
    for (const QString& name : {QStringLiteral("menubar-dark"), QStringLiteral("menubar-light")}) {
        const Rendered scene = rendered(name);
        ASSERT_TRUE(scene.failure.isEmpty()) << scene.failure.toStdString();
        // 320 × 640 points at two pixels a point.
        EXPECT_EQ(scene.image.size(), QSize(640, 1280)) << name.toStdString();
        const auto* panel = scene.view->findChild<ActivityPanel*>();
        ASSERT_NE(panel, nullptr);
        const ActivityPlan::Plan& plan = panel->plan();
        EXPECT_EQ(plan.status, "Watching the clipboard");
        // Has to stop the test on a mismatch, because the three entries are read by index below.
        ASSERT_EQ(plan.recent.size(), 3);
        // The percentages use the true minus sign, U+2212. A plain hyphen looks much the same but
        // would not compare equal.
        const QString minus = QStringLiteral("\u2212");
        // Name, source and percentage are put into one string per row, so a single comparison
        // covers the rows' content and their order.
        const QStringList rows{plan.recent[0].entry.name + " " + plan.recent[0].entry.source + " " + plan.recent[0].percent,
                               plan.recent[1].entry.name + " " + plan.recent[1].entry.source + " " + plan.recent[1].percent,
                               plan.recent[2].entry.name + " " + plan.recent[2].entry.source + " " + plan.recent[2].percent};
        EXPECT_EQ(rows, (QStringList{"shoot-014.jpg Inbox " + minus + "74%", "shoot-013.jpg Inbox " + minus + "71%",
                                     "contact-sheet.png Screenshots " + minus + "63%"}));
        ASSERT_TRUE(plan.clipboard);
        EXPECT_TRUE(plan.clipboard->canUndo);
        // isVisibleTo asks whether the button would show if the scene were shown, so the answer
        // does not depend on a window being open on screen.
        EXPECT_TRUE(panel->undoButton()->isVisibleTo(scene.view.get()));
        EXPECT_TRUE(drawsSomething(region(scene, panel)));
    }
    // Checked after both renders, each of which ends with the scene's undo. A setting left on
    // would carry over to the next scene built from the same context.
    EXPECT_FALSE(store.boolValue(DefaultsKeys::clipboardWatching)) << "the scene leaves the run's store as it was";
}

TEST_F(ProofScenesTest, TheSplitOpeningScenesDifferOnlyInTheComparisonAndTheCanvasRunsFirst)
{
    // The order of the registry decides which scene the run starts with, so the canvas must be
    // first in the flat list too.
    EXPECT_EQ(all.first().name, "preview-split");
    const Rendered canvas = rendered("preview-split");
    ASSERT_TRUE(canvas.failure.isEmpty()) << canvas.failure.toStdString();
    // 900 × 560 points; the three opened scenes below are 900 × 620.
    EXPECT_EQ(canvas.image.size(), QSize(1800, 1120));
    // As with the strip, the canvas is the scene's view itself.
    const auto* view = qobject_cast<SplitPreviewCanvasView*>(canvas.view.get());
    ASSERT_NE(view, nullptr);
    EXPECT_DOUBLE_EQ(view->divider().fraction(), 0.52);

    const Rendered before = rendered("viewseg-open-a");
    const Rendered after = rendered("viewseg-open-b");
    ASSERT_TRUE(before.failure.isEmpty()) << before.failure.toStdString();
    ASSERT_TRUE(after.failure.isEmpty()) << after.failure.toStdString();
    EXPECT_EQ(before.image.size(), QSize(1800, 1240));
    EXPECT_EQ(after.image.size(), QSize(1800, 1240));
    EXPECT_NE(before.image, after.image);
    // The light one shows the light scheme around the dark picture: it is no copy of the dark one,
    // and its deck at the foot is light.
    const Rendered light = rendered("viewseg-open-light");
    ASSERT_TRUE(light.failure.isEmpty()) << light.failure.toStdString();
    EXPECT_EQ(light.image.size(), QSize(1800, 1240));
    EXPECT_NE(light.image, after.image);
    // Counts the light pixels along one line, six pixels up from the bottom edge, where the deck
    // lies. Lightness runs from 0 to 255, and each pixel above 200 adds one.
    int lightInDeck = 0;
    for (int x = 0; x < light.image.width(); ++x)
        lightInDeck += light.image.pixelColor(x, light.image.height() - 6).lightness() > 200;
    // More than 1350 of the 1800 pixels must be light. The remaining quarter leaves room for text
    // and controls that the line may cross.
    EXPECT_GT(lightInDeck, light.image.width() * 3 / 4);
}

TEST_F(ProofScenesTest, FeatureWindowAndHelpPanelScenesDrawTheirParts)
{
    for (const char* name : {"features-whatsNew-dark", "features-features-light", "features-guide-dark"}) {
        const Rendered scene = rendered(name);
        ASSERT_TRUE(scene.failure.isEmpty()) << name << " " << scene.failure.toStdString();
        EXPECT_EQ(scene.image.size(), QSize(1440, 1200)) << name;
        auto* window = dynamic_cast<FeaturesWindow*>(scene.view.get());
        ASSERT_TRUE(window);
        // Checks the tab bar separately, since a filled page alone would be enough to keep the
        // whole picture from being blank.
        EXPECT_TRUE(drawsSomething(region(scene, window->tabBar()))) << name;
    }
    // The long help links to its section; the short one has no link.
    const Rendered longHelp = rendered("info-long-dark");
    const Rendered shortHelp = rendered("info-short-light");
    ASSERT_TRUE(longHelp.failure.isEmpty() && shortHelp.failure.isEmpty());
    // 236 wide, at least 120 high, and tall enough for the whole link.
    EXPECT_EQ(longHelp.image.width(), 472);
    EXPECT_GE(longHelp.image.height(), 240);
    // The short text stays at the least height of 120 points, so its size can be given exactly,
    // while the long one only has a lower bound.
    EXPECT_EQ(shortHelp.image.size(), QSize(472, 240));
    const auto* longPanel = longHelp.view->findChild<InfoPanel*>();
    const auto* shortPanel = shortHelp.view->findChild<InfoPanel*>();
    ASSERT_TRUE(longPanel && shortPanel);
    ASSERT_TRUE(longPanel->guideLink());
    // The link's rectangle in the scene's coordinates, still in points.
    const QRect link(longPanel->guideLink()->mapTo(longHelp.view.get(), QPoint()), longPanel->guideLink()->size());
    // The image height is in pixels, so the link's bottom edge is doubled before the two are
    // compared.
    EXPECT_LE(2 * link.bottom(), longHelp.image.height()) << "the link is cut off";
    EXPECT_TRUE(drawsSomething(region(longHelp, longPanel->guideLink())));
    EXPECT_FALSE(shortPanel->guideLink());
    QStringList opened;
    // The opener is set for the class as a whole, not for this one link, and the function holds a
    // reference to the local list. It records the anchor where the click would otherwise open the
    // guide.
    GuideLink::setOpener([&opened](const QString& anchor) { opened << anchor; });
    longPanel->guideLink()->click();
    // Must happen before the list goes out of scope, or a later click would write to a list that
    // is gone. For the same reason no ASSERT, which could leave the test early, belongs between
    // setting and clearing the opener.
    GuideLink::setOpener(nullptr);
    // One entry exactly: a click that opened the guide twice, or at another section, would fail.
    EXPECT_EQ(opened, QStringList{"quality"});
}

namespace {

// Gathers the example line of each scene in the loop and compares them together at the end, so the
// order of the names, dark before light, is also the order of the expected texts.
TEST_F(ProofScenesTest, TheWatchRowsShowTheOpenRowAndDifferOnlyInWhereOriginalsGo)
{
    QStringList examples;
    for (const QString& name : {QStringLiteral("watchrow-dark"), QStringLiteral("watchrow-light")}) {
        const Rendered scene = rendered(name);
        ASSERT_EQ(scene.failure, QString()) << name.toStdString();
        const auto* row = scene.view->findChild<WatchFolderRow*>();
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->isOpen());
        // The open row whole, 16 in from every edge of a 560-wide scene.
        EXPECT_EQ(row->geometry(), QRect(16, 16, 528, row->sizeHint().height()));
        // 2 × 560 = 1120 pixels wide; the 32 added to the height is the margin of 16 above and
        // below.
        EXPECT_EQ(scene.image.size(), QSize(1120, 2 * (row->height() + 32)));
        EXPECT_TRUE(drawsSomething(region(scene, row->exampleLine())));
        // The text as shown equals the full text, so the line fits the row's 528 points without
        // being shortened.
        EXPECT_EQ(row->exampleLine()->shownText(), row->exampleLine()->text());
        examples << row->exampleLine()->text();
    }
    // Both examples save the result to the same place under the same name. Only the dark scene
    // adds where the original goes, after the dot.
    EXPECT_EQ(examples,
              (QStringList{QStringLiteral("hero-shot.png → Compressed/hero-shot-final.jpg  ·  original → Done/"),
                           QStringLiteral("hero-shot.png → Compressed/hero-shot-final.jpg")}));
}

}

}
