#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SceneGroups.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

TEST(GuideScenes, BothComeFirstInTheirGroupAndRenderAtTwiceTheirSize)
{
    const QString folder = QStringLiteral(TESSARY_PROOF_FOLDER);
    QDir().mkpath(folder);
    MemoryDefaultsStore store;
    Snapshotter::SceneContext context{store, folder};
    QString log;
    QTextStream out(&log);
    Snapshotter::SceneRegistry registry;
    Snapshotter::SceneGroups::addHelpHistoryAboutScenes(registry);
    const auto scenes = registry.group(Snapshotter::SceneGroup::helpHistoryAbout);
    ASSERT_GE(scenes.size(), 2);
    EXPECT_EQ(scenes[0].name, QStringLiteral("guide-dark"));
    EXPECT_EQ(scenes[1].name, QStringLiteral("guide-light"));
    // Each proof is a tall picture: it is read back once, for its size and its top's shade.
    int topGray[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Snapshotter::runScene(scenes[i], context, out, out)) << log.toStdString();
        const QImage proof(folder + "/" + scenes[i].name + ".png");
        EXPECT_EQ(proof.size(), QSize(1120, 14600)) << scenes[i].name.toStdString();
        topGray[i] = qGray(proof.pixel(4, 4));
    }
    // The dark one is dark at its top and the light one light.
    EXPECT_LT(topGray[0], 80);
    EXPECT_GT(topGray[1], 170);
}

}
