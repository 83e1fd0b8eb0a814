// The crop stage's proof scenes: their numbers (the free-frame drags, the straightened frame) and
// the PNGs rendered at 2x into the build folder's "proofs", to be looked at.
#include "BrevixUI/CropStage/CropGeometry.h"
#include "BrevixUI/CropStage/CropStageLayout.h"
#include "BrevixUI/CropStage/CropStageView.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QSizeF stage(900, 620);

// The centred 1080 x 1350 crop of the 720 x 360 striped picture on the 900 x 620 stage.
QRectF frame()
{
    return CropStage::frameRect(1080, 1350, false, 720, 360, 900, 620, 1, 1);
}

QRectF picture()
{
    return CropStage::pictureRect(CropChoice::centred(), 1080, 1350, 720, 360, frame());
}

std::optional<CropStage::Resize> drag(int edges, QPointF to)
{
    return CropStage::resizeFrame(CropStage::FrameEdges{edges}, frame(), picture(), CropStage::frameArea(stage), 720,
                                  360, to);
}

void expectRect(const QRectF& r, double x, double y, double w, double h)
{
    EXPECT_NEAR(r.x(), x, 0.01);
    EXPECT_NEAR(r.y(), y, 0.01);
    EXPECT_NEAR(r.width(), w, 0.01);
    EXPECT_NEAR(r.height(), h, 0.01);
}

TEST(CropScenes, FreeFrameDragsGiveTheirFramesBoxesAndCrops)
{
    expectRect(frame(), 259.6, 56, 380.8, 476);
    expectRect(picture(), -26, 56, 952, 476);

    const auto top = drag(CropStage::FrameEdges::top, {450, 146});
    ASSERT_TRUE(top);
    EXPECT_NEAR(top->frame.top(), 146, 1e-9);
    EXPECT_EQ(top->box.width, 288);
    EXPECT_EQ(top->box.height, 292);
    EXPECT_NEAR(top->crop.anchorX, 0.5, 1e-4);
    EXPECT_NEAR(top->crop.anchorY, 0.5945, 1e-4);
    EXPECT_NEAR(top->crop.scale, 0.8111, 1e-4);

    const auto corner = drag(CropStage::FrameEdges::right | CropStage::FrameEdges::bottom, {580.4, 402});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->box.width, 243);
    EXPECT_EQ(corner->box.height, 262);

    // Dragged from outside the picture: the frame stops at the frame area's edge.
    const auto left = drag(CropStage::FrameEdges::left, {-106, 294});
    ASSERT_TRUE(left);
    EXPECT_NEAR(left->frame.left(), 32, 1e-9);
    EXPECT_EQ(left->box.width, 460);
    EXPECT_EQ(left->box.height, 360);
    EXPECT_NEAR(left->crop.anchorX, 0.3805, 1e-4);
    EXPECT_NEAR(left->crop.scale, 1, 1e-9);
}

TEST(CropScenes, StraightenedStageShrinksTheFrameByWhatStraighteningKeeps)
{
    CropStage::Inputs in;
    in.stage = stage;
    in.pictureSize = QSizeF(720, 360);
    in.fixedBox = PixelBox{1080, 1350};
    in.angle = -2.4;
    const CropStage::Layout layout = CropStage::layout(in);
    EXPECT_EQ(layout.straightened, QSizeF(662, 330));
    expectRect(layout.frame, 274.21, 74.27, 351.57, 439.47);
}

TEST(CropScenes, RenderInOrderBesideTheirSourcePicture)
{
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    const QList<Snapshotter::Scene> scenes = registry.group(Snapshotter::SceneGroup::cropStage);
    QStringList names;
    for (const Snapshotter::Scene& scene : scenes)
        names << scene.name;
    EXPECT_EQ(names, (QStringList{"crop-bug-dark", "crop-dark", "crop-moved-dark", "crop-tight-dark", "crop-unlocked-dark",
                                  "crop-free-top-dark", "crop-free-corner-dark", "crop-free-left-out-dark",
                                  "crop-auto-own-shape-dark", "crop-own-shape-dark", "crop-straightened-dark",
                                  "turnpanel-dark", "turnpanel-light", "text-200-crop-dark", "text-200-crop-light",
                                  "text-200-turnpanel-dark", "text-200-turnpanel-light", "crop-focus-apply-dark",
                                  "text-200-crop-focus-apply-dark", "crop-focus-apply-light",
                                  "text-200-crop-focus-apply-light", "hover-label-dark", "hover-label-light"}));

    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = QStringLiteral(TESSARY_PROOF_FOLDER);
    QDir().mkpath(folder);
    ASSERT_EQ(Snapshotter::run(folder, scenes, config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    EXPECT_EQ(QImage(folder + "/crop-source.png").size(), QSize(720, 360));
    for (const QString& name : names) {
        const QImage proof(folder + "/" + name + ".png");
        ASSERT_FALSE(proof.isNull()) << name.toStdString();
        if (name.startsWith("turnpanel"))
            EXPECT_EQ(proof.width(), 680) << name.toStdString();
        else if (name.startsWith("text-200-turnpanel"))
            EXPECT_GT(proof.width(), 680) << name.toStdString(); // the panel widens with its words

        else
            EXPECT_EQ(proof.size(), QSize(1800, 1240)) << name.toStdString();
    }

    // crop-dark: the surround is the picture dimmed; inside the frame it is the picture itself. The
    // stage lies above the deck, so it is the scene less the deck's strip.
    const QImage centred(folder + "/crop-dark.png");
    const auto lightness = [&](double x, double y) { return centred.pixelColor(int(x * 2), int(y * 2)).lightness(); };
    // The frame keeps clear of the picture line laid over the stage's foot: the room the scene's
    // photo stage gives its crop stage.
    double footRoom = 0;
    MemoryDefaultsStore store;
    Snapshotter::SceneContext context{store, config.path()};
    for (const Snapshotter::Scene& scene : scenes) {
        if (scene.name != QLatin1String("crop-dark"))
            continue;
        const std::unique_ptr<QWidget> view = scene.build(context);
        ASSERT_TRUE(view);
        view->resize(scene.size->toSize());
        auto* stage = view->findChild<CropStageView*>();
        ASSERT_TRUE(stage);
        footRoom = stage->footRoom();
    }
    EXPECT_GT(footRoom, CropStage::leastFootRoom) << "the compact picture line stands taller than the bar's room";
    const QRectF shown = CropStage::frameRect(1080, 1350, false, 720, 360, 900, 620 - 44, 1, 1, footRoom);
    EXPECT_GT(lightness(300, 300), 1.8 * lightness(100, 300));
    // The frame's white border just inside its left edge, and the first thirds line.
    EXPECT_GT(lightness(shown.left() + 0.5, 300), lightness(shown.left() + 2.4, 300) + 40);
    EXPECT_GT(lightness(shown.left() + shown.width() / 3, 300), lightness(shown.left() + shown.width() / 3 + 3, 300) + 20);
}

}
