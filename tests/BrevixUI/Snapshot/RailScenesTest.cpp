// The settings rail's scenes of the snapshot run: the thirty-two files in their order and sizes,
// written at twice their points, and the states the own-settings and watermark scenes stage.
#include "BrevixUI/Snapshot/SceneGroups.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/Rail/RailContent.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/RailProof.h"
#include "BrevixUI/Rail/RailScopeSwitch.h"
#include "BrevixUI/RailControls/RailGroup.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "BrevixUI/WatermarkChooser/WatermarkPopupButton.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

using Snapshotter::Scene;
using Snapshotter::SceneContext;
using Snapshotter::SceneGroup;

// Holds the rail's scenes alone, so the tests can walk all of its scenes without meeting those of
// other groups.
Snapshotter::SceneRegistry railRegistry()
{
    Snapshotter::SceneRegistry registry;
    Snapshotter::SceneGroups::addRailScenes(registry);
    return registry;
}

QStringList railNamesOf(const QList<Scene>& scenes)
{
    QStringList names;
    for (const Scene& scene : scenes)
        names << scene.name;
    return names;
}

// Looks scenes up by name and builds their views directly, without a snapshot run. Each test gets
// a fresh fixture, but the builds within one test share its store and context, so whatever one
// build leaves in the store is there for the next.
class RailScenesTest : public ::testing::Test {
protected:
    // Must stay above the context, which is built from it: members are initialised in the order
    // they are declared.
    MemoryDefaultsStore store;
    SceneContext context{store, QString()};
    Snapshotter::SceneRegistry registry = railRegistry();

    // Returns the first scene of that name. An unknown name marks the test failed and hands back
    // an empty Scene, because the fatal assertions of gtest can't be used in a function that
    // returns a value.
    Scene scene(const QString& name) const
    {
        for (const Scene& scene : registry.scenes())
            if (scene.name == name)
                return scene;
        ADD_FAILURE() << "no scene " << name.toStdString();
        return {};
    }

    // The scene's view, laid out at its size, with the rail inside it brought up to date.
    std::unique_ptr<QWidget> build(const QString& name)
    {
        // Only the scene's build step is called, not its setUp or undo, so the state a test looks
        // for has to be staged by build itself.
        const Scene found = scene(name);
        std::unique_ptr<QWidget> view = found.build(context);
        // Reads the size without a check, so this helper is for scenes that have one; a fitting
        // scene has none.
        view->resize(found.size->toSize());
        RailContent* rail = view->findChild<RailContent*>();
        // The check is not fatal, since this function returns a value, so the null case needs its
        // own guard before the sync.
        EXPECT_TRUE(rail);
        if (rail)
            rail->syncNow();
        return view;
    }

    // Collects one string from every W at any depth below the view, hidden ones included, as
    // findChildren doesn't look at visibility. A view without such widgets gives an empty list.
    template<typename W>
    static QStringList texts(const QWidget& view, QString (*text)(const W&))
    {
        QStringList all;
        for (const W* widget : view.findChildren<W*>())
            all << text(*widget);
        return all;
    }
};

// This and the next two functions have the signature that texts() takes, one for each kind of
// widget read.
QString countLine(const RailOwnCount& count)
{
    return count.line();
}

QString noteText(const RailOwnNote& note)
{
    // The cast is unchecked: it holds only as long as batchText() hands back a RailTextLine.
    return static_cast<RailTextLine*>(note.batchText())->text();
}

QString groupTitle(const RailGroup& group)
{
    return group.title();
}

TEST_F(RailScenesTest, TheRailWritesItsThirtyTwoFilesInTheRunsOrderAndSizes)
{
    // Whole lists are compared, so a scene that is added, dropped or moved fails here. The two
    // groups hold 11 and 21 names, which makes the thirty-two.
    EXPECT_EQ(railNamesOf(registry.group(SceneGroup::railPlain)),
              (QStringList{"rail-light", "rail-dark", "rail-list-dark", "rail-list-light", "rail-focus-switch-dark",
                           "rail-focus-switch-light", "rail-tip-light", "rail-tip-dark", "rail-watermark-light",
                           "rail-watermark-dark", "rail-watermark-none-light"}));
    // The blue run writes the other five accents only, in the accent list's order.
    EXPECT_EQ(railNamesOf(registry.group(SceneGroup::railVariants)),
              (QStringList{"rail-outputs-light", "rail-outputs-dark", "rail-accent-cyan-dark", "rail-accent-green-dark",
                           "rail-accent-orange-dark", "rail-accent-pink-dark", "rail-accent-violet-dark",
                           "rail-jxl-lossless-dark", "rail-png-dark", "rail-png-light", "rail-avif-dark",
                           "rail-jpeg-dark", "rail-custom-dark", "rail-custom-light", "rail-target-dark",
                           "rail-per-image-dark", "rail-own-picture-dark", "rail-own-count-dark", "rail-own-png-dark",
                           "rail-anchor-dark", "rail-anchor-light"}));
    // Only heights that differ from the usual 1000 points are listed. A scene missing here, such
    // as rail-own-count-dark, is expected to be 1000 high.
    const QHash<QString, double> tall{{"rail-watermark-light", 1400}, {"rail-watermark-dark", 1400},
                                      {"rail-watermark-none-light", 1400}, {"rail-outputs-light", 1600},
                                      {"rail-outputs-dark", 1600}, {"rail-own-picture-dark", 1040},
                                      {"rail-own-png-dark", 1040}, {"rail-png-dark", 908}, {"rail-png-light", 908},
                                      {"rail-avif-dark", 908}, {"rail-jpeg-dark", 908}, {"rail-custom-dark", 908},
                                      {"rail-custom-light", 908}, {"rail-target-dark", 908},
                                      {"rail-per-image-dark", 908}, {"rail-anchor-dark", 908},
                                      {"rail-anchor-light", 908}};
    for (const Scene& scene : registry.scenes()) {
        // Fatal, because the lines below read through the optional size.
        ASSERT_TRUE(scene.size) << scene.name.toStdString();
        EXPECT_EQ(scene.size->width(), 300) << scene.name.toStdString();
        EXPECT_EQ(scene.size->height(), tall.value(scene.name, 1000)) << scene.name.toStdString();
        // The name's ending decides the expected scheme: whatever doesn't end in "-dark" must be
        // light.
        EXPECT_EQ(scene.scheme, scene.name.endsWith("-dark") ? ColorScheme::dark : ColorScheme::light)
            << scene.name.toStdString();
    }
}

TEST_F(RailScenesTest, EveryFileIsTwiceItsPointsAndTheUsersPreferencesStayAsTheyWere)
{
    QTemporaryDir dir;
    // Nothing creates this file beforehand, so the last check of the test shows that the run
    // doesn't leave one behind.
    const QString prefs = dir.filePath("preferences.json");
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // A few scenes of each kind: the whole run renders every one of them the same way.
    QList<Scene> some;
    for (const char* name : {"rail-dark", "rail-tip-dark", "rail-watermark-none-light", "rail-outputs-dark",
                             "rail-accent-pink-dark", "rail-own-png-dark"})
        some.append(scene(QString::fromLatin1(name)));
    // The run is given a preferences path and not the fixture's store, so nothing staged through
    // build() reaches it. It also has to make the proofs folder, which doesn't exist yet.
    EXPECT_EQ(Snapshotter::run(dir.filePath("proofs"), some, prefs, out, err), 0) << errText.toStdString();
    for (const Scene& scene : some) {
        const QImage image(dir.filePath("proofs/" + scene.name + ".png"));
        // For rail-dark, 300 by 1000 points must give 600 by 2000 pixels. A file that is missing
        // or can't be read loads as a null image with an empty size and fails here too.
        EXPECT_EQ(image.size(), (scene.size->toSize() * 2)) << scene.name.toStdString();
    }
    EXPECT_FALSE(QFile::exists(prefs));
}

TEST_F(RailScenesTest, TheOwnSettingsScenesShowTheirPictureAndTheBatch)
{
    {
        // Picture 2 closed again: the batch groups, with the one picture's own quality counted.
        const std::unique_ptr<QWidget> view = build("rail-own-count-dark");
        // With no picture open there is nothing to switch between, so the scope switch must be
        // absent, where the next scene requires it.
        EXPECT_FALSE(view->findChild<RailScopeSwitch*>());
        EXPECT_TRUE(texts<RailOwnCount>(*view, countLine).contains(QStringLiteral("· 1 picture has its own quality")))
            << texts<RailOwnCount>(*view, countLine).join(" | ").toStdString();
    }
    {
        const std::unique_ptr<QWidget> view = build("rail-own-picture-dark");
        auto* scope = view->findChild<RailScopeSwitch*>();
        ASSERT_TRUE(scope);
        EXPECT_EQ(scope->pictureSegment()->text(), QStringLiteral("This picture"));
        // isVisible() is false as long as the window itself isn't shown. isVisibleTo() asks
        // instead whether the line would appear once the view did.
        EXPECT_TRUE(scope->nameLine()->isVisibleTo(view.get()));
        EXPECT_EQ(scope->nameLine()->accessibleName(), QStringLiteral("Editing photo-2.jpg"));
        // Compares the whole list: exactly one setting in the rail may carry a note of the batch's
        // value.
        EXPECT_EQ(texts<RailOwnNote>(*view, noteText), QStringList{QStringLiteral("Batch 75")});
    }
    {
        const std::unique_ptr<QWidget> view = build("rail-own-png-dark");
        EXPECT_TRUE(texts<RailGroup>(*view, groupTitle).contains(QStringLiteral("Effort")));
        const QStringList notes = texts<RailOwnNote>(*view, noteText);
        // Looks for each note by itself, so their order and any further notes don't matter here.
        for (const char* note : {"Batch JPEG", "Batch Balanced", "Batch Studio"})
            EXPECT_TRUE(notes.contains(QString::fromUtf8(note))) << note << ": " << notes.join(" | ").toStdString();
        auto* picker = view->findChild<WatermarkPopupButton*>();
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->title(), QStringLiteral("None"));
    }
}

TEST_F(RailScenesTest, TheWatermarkScenesListTheSampleLibrary)
{
    // Lists the menu's entries in order without separators and marks a checked one with " *". In
    // the first scene only "None" may carry the mark, so the list also proves that no other entry
    // is checked.
    const auto entries = [](const WatermarkPopupButton& picker) {
        QStringList shown;
        for (const QAction* action : picker.menu()->actions())
            if (!action->isSeparator())
                shown << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
        return shown;
    };
    const std::unique_ptr<QWidget> none = build("rail-watermark-none-light");
    auto* picker = none->findChild<WatermarkPopupButton*>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->title(), QStringLiteral("None"));
    // A menu shows a single "&" as a mnemonic mark: the studio's name keeps its ampersand.
    EXPECT_EQ(entries(*picker), (QStringList{"None *", "Your watermarks", "© Tovin && Alsek Photography",
                                             "Website QR", "T&&A monogram", "New watermark…"}));

    const std::unique_ptr<QWidget> picked = build("rail-watermark-light");
    picker = picked->findChild<WatermarkPopupButton*>();
    ASSERT_TRUE(picker);
    // The button's title has a single ampersand, while the menu's text for the same watermark has
    // it doubled.
    EXPECT_EQ(picker->title(), QStringLiteral("© Tovin & Alsek Photography"));
    EXPECT_TRUE(entries(*picker).contains(QStringLiteral("© Tovin && Alsek Photography *")));
}

TEST_F(RailScenesTest, TheTipSceneShowsTheWebPTipWithoutHovering)
{
    // Drawn as the run draws it: one layout pass, nothing hovered.
    const std::unique_ptr<QWidget> view = build("rail-tip-dark");
    ASSERT_TRUE(Snapshotter::render(*view, true, 300, 1000));
    // Goes through all segmented controls of the rail, as only one that was told to force its tip
    // returns a bubble; the others return null.
    QWidget* bubble = nullptr;
    for (auto* segmented : view->findChildren<RailSegmentedView*>())
        if (segmented->forcedBubble())
            bubble = segmented->forcedBubble();
    ASSERT_TRUE(bubble);
    // A child widget is clipped to its parent, so the bubble has to belong to the view to reach
    // beyond its segmented control.
    EXPECT_EQ(bubble->parentWidget(), view.get());
    const std::unique_ptr<QWidget> plain = build("rail-dark");
    ASSERT_TRUE(Snapshotter::render(*plain, true, 300, 1000));
    // The counterpart: the plain scene, rendered the same way, must have no widget under the
    // forced tip's object name.
    EXPECT_FALSE(plain->findChild<QWidget*>(QStringLiteral("forcedTip")));
}

}
