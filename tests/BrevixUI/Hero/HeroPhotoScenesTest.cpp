// The proof scenes that lay pictures in the photo stage: rendered at 2x into the build folder's
// "proofs" to be looked at, with the stage's layers where the main window puts them.

#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/CropStage/CropStageView.h"
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/ViewSegControl.h"
#include "DesignKit/Environment/DesignEnvironment.h"

#include "Platform/Defaults/DefaultsStore.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Snapshotter;

namespace {

// The scene's view, rendered and written; none when it does not build or render.
std::unique_ptr<QWidget> rendered(const Scene& scene, SceneContext& context)
{
    if (scene.setUp)
        scene.setUp(context);
    std::unique_ptr<QWidget> view = scene.build(context);
    if (!view)
        return nullptr;
    // As the snapshot run draws it.
    DesignEnvironment::setDesignKitTheme(view.get(), proofTheme());
    const std::optional<QByteArray> png = render(*view, true, scene.size->width(), scene.size->height());
    if (!png || QImage::fromData(*png).size() != (2 * *scene.size).toSize())
        return nullptr;
    write(png, QStringLiteral(TESSARY_PROOF_FOLDER), scene.name);
    return view;
}

class HeroPhotoScenes : public ::testing::Test
{
protected:
    HeroPhotoScenes() { QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER)); }

    // The named scene of the group rendered, and the photo stage inside it (none when either is
    // missing).
    HeroPhoto* heroOf(SceneGroup group, const QString& name)
    {
        for (const Scene& scene : registry.group(group))
            if (scene.name == name)
                view = rendered(scene, context);
        if (auto* hero = qobject_cast<HeroPhoto*>(view.get()))
            return hero;
        return view ? view->findChild<HeroPhoto*>() : nullptr;
    }

    QTemporaryDir folder;
    MemoryDefaultsStore store;
    std::unique_ptr<QWidget> view;
    SceneContext context{store, folder.path()};
    SceneRegistry registry = proofScenes();
};

// The summary steps aside in the second, as the window has it when the pointer is over a picture:
// that one tile shows its hover, at rest.
TEST_F(HeroPhotoScenes, SummaryOverTheFinishedBatchStepsAsideOnlyInTheSecond)
{
    // Right before the contact sheet alone.
    QStringList names;
    for (const Scene& scene : registry.group(SceneGroup::heroAndContactSheet))
        names << scene.name;
    const qsizetype off = names.indexOf("hero-aside-off");
    EXPECT_GE(off, 0);
    EXPECT_EQ(names.indexOf("hero-aside-on"), off + 1);
    EXPECT_EQ(names.indexOf("sheet-queued-dark"), off + 2);
    for (const bool aside : {false, true}) {
        SCOPED_TRACE(aside);
        HeroPhoto* hero = heroOf(SceneGroup::heroAndContactSheet, aside ? "hero-aside-on" : "hero-aside-off");
        ASSERT_TRUE(hero);
        EXPECT_TRUE(qobject_cast<ContactSheetView*>(hero->media()));
        EXPECT_EQ(hero->media()->geometry(), QRect(0, 0, 900, 600));
        EXPECT_EQ(hero->block()->parentWidget()->geometry().bottom(), 599);
        EXPECT_FALSE(hero->inputs().compact);
        EXPECT_EQ(hero->blockOpacity(), aside ? 0.0 : 1.0); // at once: a proof runs no animation
        const auto* sheet = qobject_cast<ContactSheetView*>(hero->media());
        ASSERT_TRUE(sheet);
        for (int i = 0; i < sheet->tileCount(); ++i) {
            const SheetTile::Frame tile = sheet->tileMotion(sheet->tileID(i));
            const double under = aside && i == 1 ? 1.0 : 0.0;
            EXPECT_EQ(tile.hover, under) << i;
            EXPECT_EQ(tile.label, under) << i;
        }
        // The finished samples: the batch has saved.
        EXPECT_TRUE(std::holds_alternative<HeroBlock::Saved>(hero->inputs().mode));
    }
}

TEST_F(HeroPhotoScenes, PreviewControlsRideSixteenPointsAboveTheFootOverTheDeck)
{
    for (const QString& name : {QStringLiteral("hero-chrome-compare"), QStringLiteral("hero-chrome-none")}) {
        SCOPED_TRACE(name.toStdString());
        HeroPhoto* hero = heroOf(SceneGroup::splitPreviewStates, name);
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->geometry(), QRect(0, 0, 900, 576)); // the deck's 44 pt below
        EXPECT_TRUE(qobject_cast<SplitPreviewStageView*>(hero->media()));
        auto* chrome = qobject_cast<SplitPreviewChromeView*>(hero->chrome());
        ASSERT_TRUE(chrome);
        EXPECT_EQ(chrome->geometry(), QRect(0, 0, 900, 560));
        EXPECT_FALSE(chrome->plan().bar);
        EXPECT_TRUE(hero->inputs().compact);
        const auto* line = std::get_if<HeroBlock::Picture>(&hero->inputs().mode);
        ASSERT_TRUE(line);
        const bool compared = name.endsWith(QLatin1String("compare"));
        EXPECT_EQ(line->line.result.has_value(), compared);
        // Compared: the view switch stands in the chrome's bottom trailing corner, so 16 pt above
        // the stage's foot.
        EXPECT_EQ(chrome->plan().viewSwitch, compared);
        if (compared) {
            EXPECT_EQ(chrome->viewSwitch()->geometry().bottom(), 559);
        }
    }
}

TEST_F(HeroPhotoScenes, CropStagesLieUnderTheirLineAndTheFirstUnderTheBatch)
{
    for (const QString& name : {QStringLiteral("crop-bug-dark"), QStringLiteral("crop-dark")}) {
        SCOPED_TRACE(name.toStdString());
        HeroPhoto* hero = heroOf(SceneGroup::cropStage, name);
        ASSERT_TRUE(hero);
        EXPECT_EQ(hero->geometry(), QRect(0, 0, 900, 576));
        EXPECT_TRUE(qobject_cast<CropStageView*>(hero->media()));
        EXPECT_EQ(hero->chrome(), nullptr);
        const bool batch = name == QLatin1String("crop-bug-dark");
        // The frame stays clear of the line over the stage's foot, with the gap above it.
        auto* stage = qobject_cast<CropStageView*>(hero->media());
        const int lineTop = hero->block()->mapTo(hero, QPoint(0, 0)).y();
        EXPECT_EQ(stage->footRoom(), std::max(CropStage::leastFootRoom, hero->height() - lineTop + HeroPhoto::footGap));
        EXPECT_LE(stage->accessibilityRect().bottom(), lineTop - HeroPhoto::footGap);
        EXPECT_EQ(hero->inputs().compact, !batch);
        EXPECT_EQ(std::holds_alternative<HeroBlock::Picture>(hero->inputs().mode), !batch);
    }
}

}
