// The drop motion behind the invitation: its scale, its shown and hidden states off screen, and
// each motion's marks where the layout puts them.

#include "BrevixUI/DropMotionScene/DropMotionScene.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/WaitFor.h"

#include <QAccessible>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Renders the scene under the fixed proof theme and returns its pixels as ARGB32, so that two of
// them can be compared directly. Width and height are in points; the image has two pixels per
// point. A failed render gives a null image, which the caller's size check catches.
QImage drawn(DropMotionScene& scene, double width, double height)
{
    DesignEnvironment::setDesignKitTheme(&scene, Snapshotter::proofTheme());
    const std::optional<QByteArray> png = Snapshotter::render(scene, true, width, height);
    return png ? QImage::fromData(*png).convertToFormat(QImage::Format_ARGB32) : QImage();
}

}

TEST(DropMotionScene, ScaleFollowsTheWidthOnlyWithAFloor)
{
    // The scale is the width divided by 900, but at least 0.33. For 296 the division gives about
    // 0.329, so the floor applies; from 297 on the width decides. 1200 / 900 gives 1.333.
    EXPECT_DOUBLE_EQ(DropMotionScene::scaleFor(900), 1);
    EXPECT_DOUBLE_EQ(DropMotionScene::scaleFor(132), 0.33);
    EXPECT_DOUBLE_EQ(DropMotionScene::scaleFor(296), 0.33);
    EXPECT_NEAR(DropMotionScene::scaleFor(1200), 1.333, 0.001);
}

TEST(DropMotionScene, TakesNoClicksAndIsNotReadOut)
{
    DropMotionScene scene(true, true);
    EXPECT_TRUE(scene.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(scene.focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&scene);
    ASSERT_NE(read, nullptr);
    // No role together with the invisible state keeps the scene out of what is read aloud. The
    // picker's test relies on this when it counts three children.
    EXPECT_EQ(read->role(), QAccessible::NoRole);
    EXPECT_TRUE(read->state().invisible);
}

TEST(DropMotionScene, OffScreenChangesTakeEffectAtOnce)
{
    // This scene is animated but never shown, and that is why its changes skip the entrance and
    // exit.
    DropMotionScene scene(true, true);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scene.shownFraction(i), 0) << i;
    EXPECT_EQ(scene.glowOpacity(), 0);
    scene.setState(DropMotion::tiles, true);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(scene.shownFraction(i), 1) << i;
    // Breath glows at its resting level until it is shown and starts breathing.
    scene.setState(DropMotion::breath, true);
    EXPECT_DOUBLE_EQ(scene.glowOpacity(), 0.55);
    scene.setState(DropMotion::breath, false);
    EXPECT_EQ(scene.glowOpacity(), 0);
    EXPECT_EQ(scene.shownFraction(2), 0);
}

TEST(DropMotionScene, ItsClockRunsOnlyWhileSomethingMoves)
{
    DropMotionScene scene(true, true);
    scene.resize(400, 300);
    scene.show();
    EXPECT_FALSE(scene.clockRuns()) << "nothing held over the window";
    scene.setState(DropMotion::tiles, true);
    EXPECT_TRUE(scene.clockRuns());
    // Read right after the change. The last tile waits for five steps of 0.04 s, so it has not
    // begun yet.
    EXPECT_LT(scene.shownFraction(5), 1) << "the tiles come in one after another";
    // The entrance lasts 0.46 s in all, so 3 s leaves ample room on a slow machine.
    ASSERT_TRUE(waitFor([&] { return !scene.clockRuns(); }, 3000));
    EXPECT_EQ(scene.shownFraction(5), 1);

    // Breath that repeats keeps its clock while active, and stops it when let go.
    scene.setState(DropMotion::breath, false);
    scene.setState(DropMotion::breath, true);
    // Longer than the 0.2 s fade-in, so a clock that still runs here is running for the breathing
    // itself.
    QTest::qWait(300);
    EXPECT_TRUE(scene.clockRuns());
    scene.setState(DropMotion::breath, false);
    ASSERT_TRUE(waitFor([&] { return !scene.clockRuns(); }, 3000));
    EXPECT_EQ(scene.glowOpacity(), 0);
    scene.hide();
}

TEST(DropMotionScene, ReducedMotionShowsAtOnceAndHoldsTheGlow)
{
    DropMotionScene scene(true, true);
    // Set before the scene is shown and given a state, so that the first change already follows
    // it.
    DesignEnvironment::setReduceMotion(&scene, true);
    scene.resize(400, 300);
    scene.show();
    scene.setState(DropMotion::fan, true);
    EXPECT_EQ(scene.shownFraction(2), 1);
    EXPECT_FALSE(scene.clockRuns());
    scene.setState(DropMotion::breath, true);
    // With reduced motion the glow is held at its full level of 1, not at the resting 0.55, and a
    // steady glow needs no clock.
    EXPECT_DOUBLE_EQ(scene.glowOpacity(), 1);
    EXPECT_FALSE(scene.clockRuns());
    scene.setState(DropMotion::breath, false);
    EXPECT_EQ(scene.glowOpacity(), 0);

    // Not animated by its owner: at once too, and Breath still breathes.
    DropMotionScene plain(true, false);
    plain.resize(400, 300);
    plain.show();
    plain.setState(DropMotion::breath, true);
    // Without an animated entrance the glow starts at its resting level instead of 0. It may
    // already be rising, so the check is a lower bound.
    EXPECT_GE(plain.glowOpacity(), 0.55);
    EXPECT_TRUE(plain.clockRuns());
    plain.setState(DropMotion::tiles, true);
    EXPECT_EQ(plain.shownFraction(5), 1);
}

TEST(DropMotionScene, EachMotionDrawsWhereItsLayoutSays)
{
    struct Case
    {
        DropMotion motion;
        QPoint marked;   // in points: inside the first tile, the top glow, the middle card
        QPoint unmarked; // the gap between tiles, the middle of the scene, a corner
    };
    for (const Case& c : {Case{DropMotion::tiles, {40, 40}, {150, 310}}, Case{DropMotion::breath, {450, 4}, {450, 310}},
                          Case{DropMotion::fan, {450, 310 - 110}, {10, 600}}}) {
        SCOPED_TRACE(int(c.motion));
        DropMotionScene scene(true, true);
        // The scene is off screen, so the change is complete at once and the picture below shows
        // the final state, not a moment of the entrance.
        scene.setState(c.motion, true);
        const QImage active = drawn(scene, 900, 620);
        // 900 × 620 points at two pixels each. At a width of 900 the scale is 1, so the points in
        // the table need no conversion beyond the doubling. A null image stops the test here,
        // before pixels are read from it.
        ASSERT_EQ(active.size(), QSize(1800, 1240));
        EXPECT_NE(active.pixel(c.marked * 2), active.pixel(c.unmarked * 2));
        scene.setState(c.motion, false);
        const QImage hidden = drawn(scene, 900, 620);
        // Both points now show the bare background, so the difference found above came from the
        // motion's marks and not from the backdrop.
        EXPECT_EQ(hidden.pixel(c.marked * 2), hidden.pixel(c.unmarked * 2)) << "hidden, nothing shows";
    }
}
