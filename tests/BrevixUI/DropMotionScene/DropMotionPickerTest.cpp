// The drop animation's chooser: the stored choice it shows and writes, the replay of a clicked box
// (and of two boxes clicked in quick succession), the keyboard, what assistive technology hears,
// the pointer and hover label, and the names at a larger text size.

#include "BrevixUI/DropMotionScene/DropMotionPicker.h"
#include "BrevixUI/DropMotionScene/DropMotionScene.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "DesignKit/Look/UIFont.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives an empty string both for a missing key and for a stored empty one. Where that difference
// matters, the keyboard test asks hasStoredValue instead.
QString stored(const DefaultsStore& store)
{
    return store.stringValue(DefaultsKeys::dropMotion).value_or(QString());
}

void click(DropMotionPicker& picker, DropMotion motion)
{
    QWidget* box = picker.box(motion);
    // Below the picture, beside the name: the whole column takes the click.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() - 4));
}

}

TEST(DropMotionPicker, ShowsTheStoredMotionAndWritesOnlyAPick)
{
    // Declared before the picker, which still reads it after construction. Locals are destroyed in
    // reverse order, so the store outlives the picker.
    MemoryDefaultsStore store;
    DropMotionPicker picker(store);
    EXPECT_EQ(picker.motion(), DropMotion::tiles) << "nothing stored";
    // Written to the store after the picker was built: choiceSelected has to follow the store's
    // present value, not one read at construction. Index 2 is Fan, in the order Tiles, Breath,
    // Fan.
    store.setString(DefaultsKeys::dropMotion, QStringLiteral("fan"));
    EXPECT_TRUE(picker.choiceSelected(2));
    EXPECT_FALSE(picker.choiceSelected(0));

    // A hand-edited value reads as Tiles and stays as it is until the user picks.
    for (const QString& odd : {QStringLiteral("Tiles"), QStringLiteral("spin"), QString()}) {
        store.setString(DefaultsKeys::dropMotion, odd);
        EXPECT_TRUE(picker.choiceSelected(0)) << odd.toStdString();
        EXPECT_EQ(stored(store), odd);
    }
    // A stored number is not taken as an index. Read that way, 2 would choose Fan, but the picker
    // falls back to Tiles.
    store.setInteger(DefaultsKeys::dropMotion, 2);
    EXPECT_EQ(picker.motion(), DropMotion::tiles);
    click(picker, DropMotion::breath);
    EXPECT_EQ(stored(store), "breath");
}

TEST(DropMotionPicker, AClickBlanksTheBoxAndReplaysItShortlyAfter)
{
    MemoryDefaultsStore store;
    store.setString(DefaultsKeys::dropMotion, QStringLiteral("fan"));
    DropMotionPicker picker(store);
    // The starting point for the checks below: with all scenes active here, an inactive one later
    // can be put down to the click.
    for (DropMotion motion : DropMotions::all)
        EXPECT_TRUE(picker.scene(motion)->isActive()) << "every box plays when first shown";

    // The chosen box again: the value is kept, its motion replays.
    click(picker, DropMotion::fan);
    EXPECT_EQ(stored(store), "fan");
    // resetting() names the box that is blank and waiting for its replay. It is empty when none
    // is, which is what the waits below look for.
    EXPECT_EQ(picker.resetting(), DropMotion::fan);
    EXPECT_FALSE(picker.scene(DropMotion::fan)->isActive());
    // Read straight after the click with no wait between, so exactly 0 means the picture vanished
    // without playing its exit.
    EXPECT_EQ(picker.scene(DropMotion::fan)->shownFraction(0), 0) << "gone at once";
    // Tiles was not clicked, so it does not animate. Fan does once its replay has begun, as
    // checked after the wait.
    EXPECT_FALSE(picker.scene(DropMotion::tiles)->animates());
    EXPECT_TRUE(picker.scene(DropMotion::tiles)->isActive()) << "the others stay as they are";
    // An ASSERT, because the checks after it mean nothing while the replay is still pending.
    ASSERT_TRUE(waitFor([&] { return !picker.resetting(); }, 2000));
    EXPECT_TRUE(picker.scene(DropMotion::fan)->isActive());
    EXPECT_TRUE(picker.scene(DropMotion::fan)->animates());

    // Tiles, then Fan before Tiles' replay: Tiles comes back at once, Fan replays on its own delay.
    click(picker, DropMotion::tiles);
    // Follows the first click without a wait, so Tiles is still blank at this moment. One motion
    // at a time can be pending, and Fan takes the place of Tiles.
    click(picker, DropMotion::fan);
    EXPECT_EQ(picker.resetting(), DropMotion::fan);
    EXPECT_TRUE(picker.scene(DropMotion::tiles)->isActive());
    // Index 5 is the last tile to come in. Being fully shown right away proves that Tiles skipped
    // its staggered entrance.
    EXPECT_EQ(picker.scene(DropMotion::tiles)->shownFraction(5), 1);
    EXPECT_FALSE(picker.scene(DropMotion::fan)->isActive());
    ASSERT_TRUE(waitFor([&] { return !picker.resetting(); }, 2000));
    EXPECT_TRUE(picker.scene(DropMotion::fan)->isActive());
    EXPECT_EQ(stored(store), "fan");
}

TEST(DropMotionPicker, OneTabStopWhereLeftAndRightChoose)
{
    MemoryDefaultsStore store;
    DropMotionPicker picker(store);
    // The picker itself holds the focus, and TabFocus means a click does not take it. Boxes and
    // scenes refuse focus, which leaves a single stop.
    EXPECT_EQ(picker.focusPolicy(), Qt::TabFocus);
    for (DropMotion motion : DropMotions::all) {
        EXPECT_EQ(picker.box(motion)->focusPolicy(), Qt::NoFocus);
        EXPECT_EQ(picker.scene(motion)->focusPolicy(), Qt::NoFocus);
    }
    struct Step
    {
        Qt::Key key;
        const char* after;
    };
    QTest::keyClick(&picker, Qt::Key_Left);
    EXPECT_FALSE(store.hasStoredValue(DefaultsKeys::dropMotion)) << "already the first: nothing to choose";
    // Starting from Tiles: Right gives Breath, Right gives Fan, a third Right stays on Fan because
    // the choice does not wrap round, and Left goes back to Breath.
    for (const Step& step : {Step{Qt::Key_Right, "breath"}, Step{Qt::Key_Right, "fan"},
                             Step{Qt::Key_Right, "fan"}, Step{Qt::Key_Left, "breath"}}) {
        QTest::keyClick(&picker, step.key);
        EXPECT_EQ(stored(store), QString::fromLatin1(step.after));
    }
}

TEST(DropMotionPicker, SpeaksEachBoxByNameWithTheChosenOneSelected)
{
    MemoryDefaultsStore store;
    store.setString(DefaultsKeys::dropMotion, QStringLiteral("breath"));
    DropMotionPicker picker(store);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_NE(group, nullptr);
    // The boxes only: the pictures inside them are not read out.
    ASSERT_EQ(group->childCount(), 3);
    const char* names[] = {"Drop animation: Tiles", "Drop animation: Breath", "Drop animation: Fan"};
    // Children come in the same order as the motions, so index 1 is Breath, the stored value, and
    // it alone reports itself selected.
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* box = group->child(i);
        EXPECT_EQ(box->text(QAccessible::Name), names[i]);
        EXPECT_EQ(box->role(), QAccessible::Button);
        EXPECT_EQ(box->state().selected, i == 1) << i;
    }
    // The press action of assistive technology must do what a click does: write the choice and
    // move the selected state with it.
    group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(stored(store), "fan");
    EXPECT_TRUE(group->child(2)->state().selected);
}

TEST(DropMotionPicker, BoxesShowTheHandAndNoHoverLabel)
{
    MemoryDefaultsStore store;
    // Hover labels are switched on here, so a missing label comes from the box's own exemption and
    // not from the setting.
    store.setBool(QStringLiteral("showsHoverLabels"), true);
    DropMotionPicker picker(store);
    for (DropMotion motion : DropMotions::all) {
        QWidget* box = picker.box(motion);
        ASSERT_TRUE(PointerCursor::of(box));
        EXPECT_EQ(PointerCursor::of(box)->cursor()->shape(), Qt::PointingHandCursor);
        ASSERT_TRUE(Tip::of(box));
        // Compares the whole content, the reason included. Rewording the reason in the picker
        // means rewording it here.
        EXPECT_EQ(Tip::of(box)->content(), TipContent::exempt("the box shows the motion and says its name"));
        // The picture lies inside the box, so it lets the mouse through. Otherwise a click on the
        // picture would not reach the box.
        EXPECT_TRUE(picker.scene(motion)->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

TEST(DropMotionPicker, PicturesKeepTheirSizeWhileTheNamesGrowWithTheText)
{
    MemoryDefaultsStore store;
    DropMotionPicker picker(store);
    picker.resize(picker.sizeHint());
    // Three 132 × 84 pictures 12 apart, with the halo's room around them.
    EXPECT_EQ(picker.sizeHint().width(), 3 * 132 + 2 * 12 + 2 * 3);
    for (int i = 0; i < 3; ++i) {
        // One picture and one gap make a step of 132 + 12 = 144, so the pictures start at 3, 147
        // and 291. The last ends at 423, and 3 more for the halo gives the full width of 426.
        EXPECT_EQ(picker.pictureRect(i), QRect(3 + i * 144, 3, 132, 84)) << i;
        EXPECT_EQ(picker.nameRect(i).top(), 3 + 84 + 6) << i;
        EXPECT_EQ(picker.scene(DropMotions::all.at(i))->size(), QSize(132, 84));
    }
    EXPECT_DOUBLE_EQ(picker.nameFont().pixelSize(), 11);
    const int height = picker.sizeHint().height();

    // The override is shared by the whole process. The checks up to the reset are EXPECTs, which
    // carry on after a failure, so the reset at the end is still reached. An ASSERT here could
    // leave later tests at 200 percent.
    TextScale::setHarnessOverride(200);
    EXPECT_DOUBLE_EQ(picker.nameFont().pixelSize(), 22);
    EXPECT_GT(picker.sizeHint().height(), height);
    picker.resize(picker.sizeHint());
    EXPECT_EQ(picker.scene(DropMotion::fan)->size(), QSize(132, 84));
    // Still 426, the width worked out above: larger names add height and leave the width alone.
    EXPECT_EQ(picker.sizeHint().width(), 426);
    TextScale::setHarnessOverride(std::nullopt);
}
