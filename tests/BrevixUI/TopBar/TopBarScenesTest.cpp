// The strip's proof scenes, rendered at 2x into the build folder's "proofs" to be looked at.
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SceneGroups.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

class TopBarScenes : public ::testing::Test
{
protected:
    const QString folder = QStringLiteral(TESSARY_PROOF_FOLDER);
    MemoryDefaultsStore store;
    Snapshotter::SceneContext context{store, folder};
    QString log;
    QTextStream out{&log};

    TopBarScenes() { QDir().mkpath(folder); }

    // Renders the scene into the proofs folder; its picture, or a null one when it failed.
    QImage rendered(const Snapshotter::Scene& scene)
    {
        if (!Snapshotter::runScene(scene, context, out, out))
            return {};
        return QImage(folder + "/" + scene.name + ".png");
    }
    QImage proof(const char* name) const { return QImage(folder + "/" + name + ".png"); }
};

TEST_F(TopBarScenes, EveryStripSceneRendersWithItsRuleAndItsPopover)
{
    Snapshotter::SceneRegistry registry;
    Snapshotter::SceneGroups::addTopBarScenes(registry);
    const QList<Snapshotter::Scene>& scenes = registry.group(Snapshotter::SceneGroup::mainWindow);
    ASSERT_EQ(scenes.size(), 10);
    for (const Snapshotter::Scene& scene : scenes)
        EXPECT_FALSE(rendered(scene).isNull()) << scene.name.toStdString();

    for (const char* name : {"topbar-empty-dark", "topbar-full-light"}) {
        const QImage strip = proof(name);
        ASSERT_EQ(strip.size(), QSize(2562, 104)) << name;
        // The rule along the bottom, in another colour than the panel above it.
        EXPECT_NE(strip.pixel(20, 103), strip.pixel(20, 90)) << name;
    }
    // The catalogue's frame hangs under "?" over the page: its middle is the popover's, not the page's.
    const QImage help = proof("topbar-help-dark");
    ASSERT_EQ(help.size(), QSize(2562, 1280));
    EXPECT_NE(help.pixel(2 * 1000, 2 * 300), help.pixel(2 * 100, 2 * 300));
}

// The whole window's scenes with the strip in them, to be looked at beside the strip's own.
TEST_F(TopBarScenes, TheWindowScenesCarryTheStripAcrossTheTop)
{
    Snapshotter::SceneRegistry registry;
    Snapshotter::SceneGroups::addMainWindowScenes(registry);
    const QStringList names{"app-light", "app-dark", "find-typing-dark", "empty-light", "empty-dark"};
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::mainWindow)) {
        if (!names.contains(scene.name))
            continue;
        const QImage window = rendered(scene);
        ASSERT_FALSE(window.isNull()) << scene.name.toStdString();
        // The strip's rule at y 51, under the panel.
        EXPECT_NE(window.pixel(40, 103), window.pixel(40, 90)) << scene.name.toStdString();
    }
}

}
