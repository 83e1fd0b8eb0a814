// The photo stage as a widget: its layers, the block's fades and the preferences it follows, and
// the model it follows in the main window.

#include "BrevixUI/AppModel/QueueItems.h"
#include "BrevixUI/AppModel/AppModelMeasuring.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Hero/HeroPhoto.h"
#include "BrevixUI/Hero/HeroPhotoFollow.h"
#include "BrevixUI/Stage/HeroModes.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGraphicsEffect>

#include <gtest/gtest.h>

namespace {

// Gives each test a shown 900 by 600 stage with a plain widget as its pictures and default inputs,
// so a test changes one input or preference and reads back geometry, opacity and fade state. The
// store is declared before the stage because members are built in that order and destroyed in
// reverse: the stage follows the store and has to go first.
class HeroPhotoView : public ::testing::Test
{
protected:
    HeroPhotoView()
    {
        hero.resize(900, 600);
        hero.show(); // a hidden stage gets its resizes only when shown
        media = new QWidget;
        hero.setMedia(media);
        hero.setInputs(HeroPhotoPlan::Inputs());
    }

    // Starts from the stage's present inputs, so stepping aside is the one thing that changes and
    // any fade seen comes from it.
    HeroPhotoPlan::Inputs stepping(bool aside) const
    {
        HeroPhotoPlan::Inputs in = hero.inputs();
        in.stepsAside = aside;
        return in;
    }

    // The layer the stage places and fades. The block fills it from (0, 0), so the block's place
    // on the stage is read here and not from the block's own geometry.
    QWidget* holder() const { return hero.block()->parentWidget(); }

    MemoryDefaultsStore store;
    HeroPhoto hero{store};
    QWidget* media = nullptr;
};

// A row of controls of its own size.
QWidget* fixedRow(QSize size)
{
    auto* row = new QWidget;
    // A fixed size leaves the stage no room to stretch the row, which makes the expected frames
    // plain arithmetic.
    row->setFixedSize(size);
    return row;
}

TEST_F(HeroPhotoView, PicturesFillTheStageBlockAtTheFootControlsAboveIt)
{
    EXPECT_EQ(media->geometry(), QRect(0, 0, 900, 600));
    const QRect block = holder()->geometry();
    // QRect::bottom() is the last row inside, top + height - 1, so 599 is the foot of a stage 600
    // high.
    EXPECT_EQ(block.bottom(), 599);
    EXPECT_EQ(block.width(), 900);
    EXPECT_EQ(block.height(), hero.block()->heightForWidth(900));
    EXPECT_EQ(hero.block()->geometry(), QRect(QPoint(0, 0), block.size()));
    EXPECT_EQ(hero.chrome(), nullptr);

    QWidget* row = fixedRow(QSize(200, 40));
    hero.setChrome(row);
    // Centred: (900 - 200) / 2 = 350. The foot is 16 above the stage's: 600 - 16 - 40 = 544.
    EXPECT_EQ(row->geometry(), QRect(350, 544, 200, 40));
    // Drawn over the block, which lies over the pictures.
    const QObjectList children = hero.children();
    // Qt paints siblings in the order of the child list, so a later index means drawn on top.
    EXPECT_LT(children.indexOf(media), children.indexOf(holder()));
    EXPECT_LT(children.indexOf(holder()), children.indexOf(row));
    EXPECT_EQ(holder()->geometry(), block); // the controls move nothing

    hero.resize(600, 400);
    EXPECT_EQ(media->geometry(), QRect(0, 0, 600, 400));
    // The same sums at the new size: (600 - 200) / 2 = 200 and 400 - 16 - 40 = 344.
    EXPECT_EQ(row->geometry(), QRect(200, 344, 200, 40));
    EXPECT_EQ(holder()->geometry().bottom(), 399);
}

TEST_F(HeroPhotoView, ClicksOverTheBlockReachThePictures)
{
    const QPoint overBlock = holder()->geometry().center();
    // childAt passes over widgets that are transparent to the mouse, so getting the pictures here
    // means that neither the block nor its holder takes the click, though both lie above.
    EXPECT_EQ(hero.childAt(overBlock), media);
}

TEST_F(HeroPhotoView, PreferencesAndHidingApplyAtOnceAndKeepTheBlocksPlace)
{
    const QRect block = holder()->geometry();
    // The store alone is changed, with no new inputs and no event-loop turn before the checks: the
    // stage has to hear of it and apply it within this call.
    store.setBool(DefaultsKeys::showsOverlays, false);
    EXPECT_FALSE(hero.isFading());
    EXPECT_EQ(hero.blockOpacity(), 0.0);
    // Only the opacity goes; the layout stays, so the block comes back where it was.
    EXPECT_EQ(holder()->geometry(), block);
    store.setBool(DefaultsKeys::showsOverlays, true);
    EXPECT_EQ(hero.blockOpacity(), 1.0);

    store.setBool(DefaultsKeys::showsHeroNumber, false);
    EXPECT_EQ(hero.blockOpacity(), 0.0);
    store.remove(DefaultsKeys::showsHeroNumber); // absent reads as on
    EXPECT_EQ(hero.blockOpacity(), 1.0);

    // Hiding for the tiles' sizes is not among the changes that animate, unlike stepping aside, so
    // the opacity has to be 0 as soon as the inputs are set.
    HeroPhotoPlan::Inputs hidden = hero.inputs();
    hidden.hidesHero = true;
    hero.setInputs(hidden);
    EXPECT_FALSE(hero.isFading());
    EXPECT_EQ(hero.blockOpacity(), 0.0);
    EXPECT_EQ(holder()->geometry(), block);
}

// The fade goes through an opacity effect, which stays off while the block is shown whole (the
// block eases through every frame of a batch, and the effect would draw it for nothing), and keeps
// a block faded out hidden.
TEST_F(HeroPhotoView, SteppingAsideFadesOutAndBackIn)
{
    // The effect may be absent as well as switched off; both count as off, and the pointer is
    // tested before it is used.
    const auto effectOn = [this] { return holder()->graphicsEffect() && holder()->graphicsEffect()->isEnabled(); };
    EXPECT_FALSE(effectOn());
    hero.setInputs(stepping(true));
    // blockVisible() gives the state being faded to and turns false at once, while blockOpacity()
    // is still on its way there.
    EXPECT_FALSE(hero.blockVisible());
    EXPECT_TRUE(hero.isFading());
    EXPECT_GT(hero.blockOpacity(), 0.0);
    // The fade advances only while events are handled, so its first step has to be waited for. The
    // 2000 is a limit on the wait, not the length of the fade.
    ASSERT_TRUE(waitFor([this] { return hero.blockOpacity() < 1; }, 2000));
    EXPECT_TRUE(effectOn());
    ASSERT_TRUE(waitFor([this] { return !hero.isFading(); }, 2000));
    EXPECT_EQ(hero.blockOpacity(), 0.0);
    EXPECT_TRUE(effectOn());

    hero.setInputs(stepping(false));
    EXPECT_TRUE(hero.isFading());
    ASSERT_TRUE(waitFor([this] { return !hero.isFading(); }, 2000));
    EXPECT_EQ(hero.blockOpacity(), 1.0);
    EXPECT_FALSE(effectOn());
}

TEST_F(HeroPhotoView, ReducedMotionStepsAsideAtOnce)
{
    // Set before the inputs, since whether a change animates is decided when the inputs arrive.
    DesignEnvironment::setReduceMotion(&hero, true);
    hero.setInputs(stepping(true));
    EXPECT_FALSE(hero.isFading());
    EXPECT_EQ(hero.blockOpacity(), 0.0);
}

TEST_F(HeroPhotoView, TheBlockIsTaggedWithTheSummaryOfItsMode)
{
    HeroPhotoPlan::Inputs in = hero.inputs();
    in.mode = HeroBlock::Keep{QStringLiteral("tiny-icon.jpg"), QStringLiteral("96 KB")};
    hero.setInputs(in);
    EXPECT_EQ(ContractProbe::tagOf(hero.block()), "hero");
    // Compared with the block's own summary, not a fixed text, so rewording the summary does not
    // break the test but a stale tag does.
    EXPECT_EQ(ContractProbe::textOf(hero.block()), hero.block()->summaryText());
    EXPECT_EQ(hero.block()->mode(), in.mode);
}

TEST_F(HeroPhotoView, TheBlocksWordsFollowTheStoredTextSize)
{
    HeroPhotoPlan::Inputs in = hero.inputs();
    in.mode = HeroBlock::Keep{QStringLiteral("tiny-icon.jpg"), QStringLiteral("96 KB")};
    hero.setInputs(in);
    // Mode and width are the same in both measurements, so only the text size can account for a
    // greater height.
    const int atFirst = hero.block()->heightForWidth(480);
    // The user's own preference, no process-wide override: the block grows with it.
    store.setDouble(QStringLiteral("textScalePercent"), 200);
    EXPECT_GT(hero.block()->heightForWidth(480), atFirst);
}

namespace {

// The stage bound to a real model. The model is declared before the stage, so the stage is
// destroyed first, while the model it follows still exists.
class HeroPhotoModel : public QueueFixture
{
protected:
    void SetUp() override
    {
        model = modelOf({QueueItems::item(1, QStringLiteral("a.jpg")), QueueItems::item(2, QStringLiteral("b.jpg"))});
        hero.resize(900, 600);
    }

    // The model's and the hover's changes arrive at the next event-loop turn.
    void settle() { QCoreApplication::processEvents(); }

    // Sends the enter or leave event straight to the widget, so no real pointer is needed, and
    // settles so that the caller can read the inputs right after.
    void hover(QWidget* widget, bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
            QCoreApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
        settle();
    }

    MemoryDefaultsStore store;
    std::unique_ptr<AppModel> model;
    HeroPhoto hero{store};
};

}

TEST_F(HeroPhotoModel, GridStepsAsideOnHoverUnlessPickingAndHidesForEveryTile)
{
    auto* sheet = new QWidget;
    hero.setMedia(sheet);
    // The follower fills in the inputs during this call: they are checked below before any
    // event-loop turn.
    HeroPhotoFollow::grid(hero, *model, sheet);
    EXPECT_EQ(hero.inputs().mode, Stage::queueHeroMode(*model));
    EXPECT_FALSE(hero.inputs().compact);
    EXPECT_FALSE(hero.inputs().stepsAside);

    hover(sheet, true);
    EXPECT_TRUE(hero.inputs().stepsAside);
    model->setIsSelecting(true);
    settle();
    EXPECT_FALSE(hero.inputs().stepsAside);
    // No new enter event is sent: the follower has to remember that the pointer is still over the
    // grid and step aside again once picking ends.
    model->setIsSelecting(false);
    settle();
    EXPECT_TRUE(hero.inputs().stepsAside);
    hover(sheet, false);
    EXPECT_FALSE(hero.inputs().stepsAside);

    // The pointer has left by now, so the block is hidden by the tile sizes alone.
    model->measuring().setGridSizes(GridSizes::everyTile);
    settle();
    EXPECT_TRUE(hero.inputs().hidesHero);
    EXPECT_EQ(hero.blockOpacity(), 0.0);
    model->measuring().setGridSizes(GridSizes::batchTotal);
    settle();
    EXPECT_FALSE(hero.inputs().hidesHero);
    EXPECT_EQ(hero.inputs().mode, Stage::queueHeroMode(*model)); // the batch as one line
    EXPECT_TRUE(std::holds_alternative<HeroBlock::Picture>(hero.inputs().mode));
}

TEST_F(HeroPhotoModel, OpenPictureIsCompactAndFollowsThePicture)
{
    model->setCroppingItemID(1);
    HeroPhotoFollow::openPicture(hero, *model);
    EXPECT_TRUE(hero.inputs().compact);
    EXPECT_FALSE(hero.inputs().stepsAside);
    EXPECT_FALSE(hero.inputs().hidesHero);
    // A copy, because the inputs are replaced when the second picture opens.
    const HeroBlock::Mode first = hero.inputs().mode;
    EXPECT_EQ(first, Stage::stageHeroMode(*model));

    // Another picture with another size: its own line.
    BatchItem bigger = QueueItems::item(2, QStringLiteral("b.jpg"), 5'000'000);
    model->setSnapshot(QueueItems::snapshotOf({QueueItems::item(1, QStringLiteral("a.jpg")), bigger}));
    model->setCroppingItemID(2);
    settle();
    EXPECT_EQ(hero.inputs().mode, Stage::stageHeroMode(*model));
    // Shows that the two pictures give different lines; without that, the check above would also
    // pass for a follower stuck on the first.
    EXPECT_NE(hero.inputs().mode, first);
}

}
