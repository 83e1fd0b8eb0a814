/*
 * Drives the docked crop bar through the app model and checks what reaches the engine. Opening a
 * crop on the model puts a bar into the holder; triggering its parts edits the framing, and back
 * or apply ends the crop. Edits arrive at the engine later, so sync() comes before each look at
 * onEngine(). The bar leaves by its own fade, or at once when the window supplies bar actions that
 * do the animating.
 */
#include "FramingFixture.h"
#include "BrevixUI/AppModel/AppModelFraming.h"

#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/CropBar/CropBarDock.h"
#include "BrevixUI/CropBar/StageBarMotion.h"

#include <QTest>

namespace {

using CropBarDockTest = FramingFixture;

// Looks the bar up afresh on each call and gives null when the holder has none. Pointers kept from
// before a crop ended may dangle, as the bar goes with it.
CropBar* barIn(QWidget* holder)
{
    return holder->findChild<CropBar*>();
}

TEST_F(CropBarDockTest, ShowsWhileCroppingAndApplyKeepsTheNewFraming)
{
    QWidget strip;
    strip.resize(800, 44);
    QWidget* holder = makeDockedCropBar(*model, *defaults, &strip);
    strip.show();
    EXPECT_FALSE(barIn(holder));

    model->framing().openCrop(a);
    CropBar* bar = barIn(holder);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(holder->isVisible());
    EXPECT_EQ(bar->button(CropBarPart::applyToAll)->accessibleName(), "Apply to all 3");
    // Reset first brings the fit to fill, so the toggle after it lands on fit whatever came
    // before.
    bar->trigger(CropBarPart::reset);
    bar->trigger(CropBarPart::fitFill);
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop.fit, CropChoice::Fit::fit);

    bar->trigger(CropBarPart::apply);
    // The model ends the crop at once, while the bar is still fading; only the widget's going
    // needs a wait.
    EXPECT_FALSE(model->croppingItemID());
    // The bar fades out and goes once it is out of sight.
    ASSERT_TRUE(waitFor([&] { return !barIn(holder) && holder->isHidden(); }, 3000));
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop.fit, CropChoice::Fit::fit);
}

TEST_F(CropBarDockTest, BackPutsBackTheFramingTheCropOpenedWith)
{
    QWidget strip;
    QWidget* holder = makeDockedCropBar(*model, *defaults, &strip);
    model->framing().openCrop(a);
    CropBar* bar = barIn(holder);
    ASSERT_TRUE(bar);
    // The edit is synced to the engine before back, so back has to restore the opening framing
    // there, not merely drop an unsent change.
    bar->trigger(CropBarPart::fitFill);
    ASSERT_TRUE(sync());
    bar->trigger(CropBarPart::back);
    EXPECT_FALSE(model->croppingItemID());
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());
}

TEST_F(CropBarDockTest, BackAndApplyGoThroughTheWindowsBarActionsWhenGiven)
{
    int sprung = 0;
    const auto barActions = [&] {
        Stage::BarActions actions;
        actions.model = model.get();
        actions.reducesMotion = [] { return false; };
        // Stands in for the window's animation: it counts the call and runs the change right away,
        // so the results can be checked without waiting. The strip is declared after the counter
        // and is destroyed before it, which keeps the captured reference valid.
        actions.animate = [&sprung](const Stage::Spring&, const std::function<void()>& change) {
            ++sprung;
            change();
        };
        return actions;
    };
    QWidget strip;
    QWidget* holder = makeDockedCropBar(*model, *defaults, &strip, barActions);

    model->framing().openCrop(a);
    ASSERT_TRUE(barIn(holder));
    barIn(holder)->trigger(CropBarPart::fitFill);
    ASSERT_TRUE(sync());
    barIn(holder)->trigger(CropBarPart::back);
    EXPECT_EQ(sprung, 1);
    EXPECT_FALSE(model->croppingItemID());
    // The window animates the holder; the holder itself goes at once, without a fade of its own.
    EXPECT_TRUE(holder->isHidden());
    EXPECT_FALSE(StageBarMotion::isFading(holder));
    EXPECT_FALSE(barIn(holder));
    ASSERT_TRUE(sync());
    EXPECT_EQ(onEngine(a).crop, CropChoice::centred());

    // The same holder takes a new bar after the last one went, and apply takes the animated path
    // as back did, bringing the count to 2.
    model->framing().openCrop(a);
    ASSERT_TRUE(barIn(holder));
    barIn(holder)->trigger(CropBarPart::apply);
    EXPECT_EQ(sprung, 2);
    EXPECT_FALSE(model->croppingItemID());
}

}
