// Every "Open the Guide" link must land on a section of the guide: a help text naming an anchor the
// guide does not have would open the guide at its top, far from what the control needs explained.
#include "BrevixUI/ControlHelp/InfoButton.h"
#include "BrevixUI/Guide/GuideWindow.h"
#include "BrevixUI/Snapshot/ProofScene.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(GuideAnchors, EveryHelpInTheRailAndSettingsNamesASectionOfTheGuide)
{
    using namespace Snapshotter;
    const QStringList anchors = GuideWindow::anchors();
    ASSERT_EQ(anchors.size(), 16);
    QTemporaryDir folder;
    MemoryDefaultsStore store;
    SceneContext context{store, folder.path()};
    const SceneRegistry registry = proofScenes();
    QStringList named;
    for (SceneGroup group : {SceneGroup::settingsWindow, SceneGroup::railPlain, SceneGroup::railVariants}) {
        for (const Scene& scene : registry.group(group)) {
            if (scene.setUp)
                scene.setUp(context);
            if (std::unique_ptr<QWidget> view = scene.build(context)) {
                for (const InfoButton* button : view->findChildren<InfoButton*>()) {
                    if (const std::optional<QString>& guide = button->help().guide) {
                        named << *guide;
                        EXPECT_TRUE(anchors.contains(*guide))
                            << scene.name.toStdString() << " links to \"" << guide->toStdString() << "\"";
                    }
                }
            }
            if (scene.undo)
                scene.undo(context);
        }
    }
    // The scenes reach the links of the rail and of Settings, not only one of them.
    for (const char* anchor : {"quality", "what-the-app-tells-you", "png-colours"})
        EXPECT_TRUE(named.contains(QString::fromLatin1(anchor))) << anchor;
}

}
