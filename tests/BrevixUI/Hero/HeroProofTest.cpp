// The hero proof's nine samples: every state of the block, rendered through the snapshot run at
// 2x into the build folder's "proofs" to be looked at, with a few pixels checked where a painting
// fault would show.
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Hero/HeroProof.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/Scenes/HeroNumberScenes.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QImage>
#include <QPalette>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// A pixel of a 2x proof at a point of the block's plan.
QColor at(const QImage& proof, const HeroProof& stage, QPointF inBlock)
{
    // From the block's coordinates to the stage's, then to pixels, two to a point. With the
    // block's top left at (0, 300), the point (20, 5) becomes (20, 305) and is read at pixel (40,
    // 610).
    const QPointF point = inBlock + stage.block()->geometry().topLeft();
    return proof.pixelColor(int(point.x() * 2), int(point.y() * 2));
}

}

TEST(HeroProof, SamplesCoverEveryStateButTheSetAndEachPictureLineCase)
{
    // A set of variant indices, so samples of the same state count once: the three picture lines
    // add a single entry.
    QSet<size_t> states;
    QStringList scenes;
    for (const HeroProof::Sample& sample : HeroProof::samples()) {
        states.insert(sample.mode.index());
        scenes.append(sample.scene);
    }
    // The nine named samples leave out the set of several outputs per picture (the proof run
    // below draws one beside them).
    EXPECT_EQ(states.size(), 6);
    EXPECT_FALSE(states.contains(HeroBlock::Mode(HeroBlock::Set{}).index()));
    QStringList run = Snapshotter::heroNumberSceneNames();
    // Sorted because only the names matter here; their order is checked in the last test. Lists,
    // unlike sets, would also show a name that occurs twice.
    std::sort(scenes.begin(), scenes.end());
    std::sort(run.begin(), run.end());
    EXPECT_EQ(scenes, run);

    // std::get throws when the sample holds another state, so each call also checks that the
    // sample is a picture line.
    const auto line = [](const char* scene) { return std::get<HeroBlock::Picture>(HeroProof::sample(scene)).line; };
    EXPECT_TRUE(line("hero-picture-converted").showsOutput);
    EXPECT_FALSE(line("hero-picture-original").showsOutput);
    EXPECT_EQ(line("hero-batch-line").progress, QStringLiteral("measuring 3 of 5"));
    EXPECT_EQ(std::get<HeroBlock::Saved>(HeroProof::sample("hero-changed")).changedSince, 2);
}

TEST(HeroProof, BlockLiesAcrossTheBottomAndHidesWithTheStagePreferences)
{
    MemoryDefaultsStore store;
    HeroProof shown(HeroProof::sample("hero-saved"), &store);
    EXPECT_EQ(shown.size(), QSize(980, 420));
    const QRect block = shown.block()->geometry();
    EXPECT_EQ(block.bottom(), 419);
    EXPECT_EQ(block.width(), 980);
    // isHidden() tells whether the block itself was hidden. isVisible() would be false in every
    // case here, as the stage is never shown.
    EXPECT_FALSE(shown.block()->isHidden());
    EXPECT_FALSE(shown.block()->isCompact());
    EXPECT_TRUE(shown.block()->showsDiagnosis());

    store.setBool(DefaultsKeys::showsHeroNumber, false);
    // A new stage is built for each preference, so this covers what is read when it is built.
    EXPECT_TRUE(HeroProof(HeroProof::sample("hero-saved"), &store).block()->isHidden());
    // The number is switched back on first, so that the overlays preference alone hides the block
    // below.
    store.setBool(DefaultsKeys::showsHeroNumber, true);
    store.setBool(DefaultsKeys::showsOverlays, false);
    EXPECT_TRUE(HeroProof(HeroProof::sample("hero-saved"), &store).block()->isHidden());
}

TEST(HeroProof, RendersTheNineHeroNumbersAt2x)
{
    Snapshotter::SceneRegistry registry;
    Snapshotter::addHeroNumberScenes(registry);
    // Drawn beside the nine because no sample holds a set; the store comes from the scene's
    // context when the scene is built.
    registry.add(Snapshotter::SceneGroup::heroAndContactSheet,
                 {"hero-set-check", ColorScheme::dark,
                  [](Snapshotter::SceneContext& c) -> std::unique_ptr<QWidget> {
                      const HeroBlock::Set set{12, 5, 2, 3, QString(QChar(0x2212)) + "40% each", "31.52 MB", "40.10 MB"};
                      return std::make_unique<HeroProof>(set, &c.store);
                  },
                  QSizeF(980, 420), {}, {}});
    // Compact blocks, as over one picture being cropped or previewed, to be looked at.
    for (const char* name : {"hero-picture-converted", "hero-working", "hero-saved"}) {
        // mid(5) drops "hero-", so "hero-working" is written as "hero-compact-check-working". The
        // builder runs later, inside the snapshot run, so it captures the name by value: the
        // pointer is to a string literal, which outlives the loop.
        registry.add(Snapshotter::SceneGroup::heroAndContactSheet,
                     {QStringLiteral("hero-compact-check-") + QString::fromLatin1(name).mid(5), ColorScheme::dark,
                      [name](Snapshotter::SceneContext&) -> std::unique_ptr<QWidget> {
                          auto stage = std::make_unique<QWidget>();
                          stage->setFixedSize(600, 240);
                          QPalette photo;
                          photo.setColor(QPalette::Window, QColor(120, 140, 160));
                          stage->setPalette(photo);
                          stage->setAutoFillBackground(true);
                          auto* block = new HeroBlockView(stage.get());
                          block->setCompact(true);
                          block->setMode(HeroProof::sample(name));
                          // Asked only after the form and the mode are set, so that it is the
                          // height of the block as it will be drawn; 240 - height then puts its
                          // foot on the stage's.
                          const int height = block->heightForWidth(600);
                          block->setGeometry(0, 240 - height, 600, height);
                          return stage;
                      },
                      QSizeF(600, 240), {}, {}});
    }
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    // Stops the test on failure, as the checks below read the files this run writes. The
    // preferences file lies in a temporary folder that goes with the test, while the proofs stay.
    ASSERT_EQ(Snapshotter::run(folder, registry.scenes(), config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    for (const QString& scene : Snapshotter::heroNumberSceneNames()) {
        // An image that cannot be loaded is null and has no size, so a missing file fails here
        // too. The expected size is 980 by 420 doubled.
        const QImage proof(folder + "/" + scene + ".png");
        EXPECT_EQ(proof.size(), QSize(1960, 840)) << scene.toStdString();
        // Each hero number's progress line names its pixel size; the other scenes' lines do not.
        EXPECT_TRUE(outText.contains("wrote " + folder + "/" + scene + ".png (1960x840)\n")) << outText.toStdString();
    }
    EXPECT_TRUE(outText.contains("wrote " + folder + "/hero-set-check.png\n")) << outText.toStdString();

    // The scrim: the bottom edge darker than the photo just above the block.
    const QImage saved(folder + "/hero-saved.png");
    // Built again only for its layout, which tells where to look in the written image.
    const HeroProof savedStage(HeroProof::sample("hero-saved"));
    const int blockTop = savedStage.block()->geometry().top();
    // Row 838 is the last but one of 840, and blockTop * 2 - 4 lies two points above the block. A
    // photo lightness of 150 there would require less than 50 at the foot.
    EXPECT_LT(saved.pixelColor(20, 838).lightness(), saved.pixelColor(20, blockTop * 2 - 4).lightness() / 3);

    // The pill is green behind its dark figures; the bar's filled part white over its dim track.
    const QImage converted(folder + "/hero-picture-converted.png");
    const HeroProof convertedStage(HeroProof::sample("hero-picture-converted"));
    const HeroBlock::Pill pill = *convertedStage.block()->plan().number.pill;
    // Three points in from the corner, to meet the fill and not the figures. The bounds are loose,
    // so a slightly different green still passes.
    const QColor green = at(converted, convertedStage, pill.box.topLeft() + QPointF(3, 3));
    EXPECT_GT(green.green(), 150);
    EXPECT_LT(green.red(), 90);

    const QImage working(folder + "/hero-working.png");
    const HeroProof workingStage(HeroProof::sample("hero-working"));
    const QRectF track = workingStage.block()->plan().bar->track;
    const QColor filled = at(working, workingStage, track.topLeft() + QPointF(10, 2));
    // 200 points along has to lie beyond the filled part and still on the track, so it depends on
    // the progress of this sample: one much further along would be white here.
    const QColor empty = at(working, workingStage, track.topLeft() + QPointF(200, 2));
    EXPECT_GT(filled.lightness(), 240);
    EXPECT_LT(empty.lightness(), 100);
}

// The order matters as well as the names, so nothing is sorted. Scenes after the first nine are
// free to change; a group with fewer gives a shorter list and fails.
TEST(HeroProof, HeroNumbersOpenTheirGroupOfTheSnapshotRunInOrder)
{
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    QStringList names;
    for (const Snapshotter::Scene& scene : registry.group(Snapshotter::SceneGroup::heroAndContactSheet))
        names << scene.name;
    const QStringList expected{"hero-saved",  "hero-queued", "hero-working",           "hero-changed",
                               "hero-keep",   "hero-nowin",  "hero-picture-converted", "hero-picture-original",
                               "hero-batch-line"};
    EXPECT_EQ(names.mid(0, expected.size()), expected);
}
