// The strip's plan: which controls it shows, how they speak and where everything lies.
#include "BrevixUI/TopBar/TopBarPlan.h"

#include <gtest/gtest.h>

using namespace TopBars;

namespace {

// Sizes as the widgets ask for them at 100 %: 24-point symbols and ring, a measured word.
PartSizes sizes()
{
    PartSizes s;
    s.wordmark = {50, 18};
    s.undo = s.redo = s.help = s.lock = {24, 24};
    s.clearAll = {70, 26};
    return s;
}

QList<Control> controls(const QList<Button>& buttons)
{
    QList<Control> list;
    for (const Button& b : buttons)
        list.append(b.control);
    return list;
}

}

TEST(TopBarPlan, AtTheWindowsNarrowestEveryPartSitsWhereItBelongs)
{
    const Geometry g = layout(1281, sizes(), true);
    EXPECT_EQ(g.field, QRectF(310, 12, 360, 28));
    // Its box is centred: the field's centre lies 150.5 left of the strip's.
    EXPECT_DOUBLE_EQ(1281 / 2.0 - g.field.center().x(), 150.5);
    EXPECT_EQ(g.fieldWidget, QRectF(307, 9, 366, 34));
    EXPECT_EQ(g.wordmark, QRectF(88, 17, 50, 18));
    // 12 after the wordmark, then 4 more; Redo 4 after Undo.
    EXPECT_EQ(g.undo, QRectF(154, 14, 24, 24));
    EXPECT_EQ(g.redo, QRectF(182, 14, 24, 24));
    EXPECT_EQ(g.lock, QRectF(1241, 14, 24, 24));
    EXPECT_EQ(g.help, QRectF(1205, 14, 24, 24));
    ASSERT_TRUE(g.clearAll);
    EXPECT_EQ(g.clearAll->right(), 1193);
    EXPECT_EQ(g.rule, QRectF(0, 51, 1281, 1));
    // Nothing of the row lies over the field.
    for (const QRectF& part : {g.wordmark, g.undo, g.redo, *g.clearAll, g.help, g.lock})
        EXPECT_FALSE(part.intersects(g.fieldWidget));

    const Geometry empty = layout(1281, sizes(), false);
    EXPECT_FALSE(empty.clearAll);
    EXPECT_EQ(empty.help, g.help);
}

TEST(TopBarPlan, ANarrowStripGivesUpTheFlexibleRoomFirstThenOverflowsBothEnds)
{
    // The row at its smallest: 16 + 60 + 12 + 50 + 12 + 4 + 24 + 4 + 24 + 12 + 12 + 12 + 70 + 12 + 24 + 12 + 24 + 16.
    const double tight = 400;
    Geometry g = layout(tight, sizes(), true);
    EXPECT_EQ(g.wordmark.left(), 88);
    EXPECT_EQ(g.clearAll->left() - g.redo.right(), 36);
    EXPECT_EQ(g.lock.right(), tight - 16);

    g = layout(300, sizes(), true);
    EXPECT_EQ(g.wordmark.width(), 50);
    EXPECT_EQ(g.clearAll->left() - g.redo.right(), 36);
    // 100 too narrow: 50 past each end.
    EXPECT_EQ(g.wordmark.left(), 88 - 50);
    EXPECT_EQ(g.lock.right(), 300 - 16 + 50);
}

TEST(TopBarPlan, ControlsFollowTheBatchTheUndoManagerAndTheFlags)
{
    Plan p = plan(Inputs{});
    EXPECT_EQ(controls(p.undoGroup), QList<Control>({Control::undo, Control::redo}));
    EXPECT_EQ(controls(p.cluster), QList<Control>({Control::help, Control::lock}));
    EXPECT_FALSE(p.button(Control::undo)->enabled);
    EXPECT_EQ(p.button(Control::undo)->spokenName, "Undo");
    EXPECT_EQ(p.button(Control::redo)->spokenName, "Redo");
    EXPECT_FALSE(p.button(Control::help)->active);
    EXPECT_TRUE(p.button(Control::lock)->enabled);

    Inputs full;
    full.hasPictures = true;
    full.canUndo = true;
    full.undoTitle = QStringLiteral("Undo Format");
    full.helpShown = true;
    p = plan(full);
    EXPECT_EQ(controls(p.cluster), QList<Control>({Control::clearAll, Control::help, Control::lock}));
    EXPECT_TRUE(p.button(Control::undo)->enabled);
    EXPECT_EQ(p.button(Control::undo)->spokenName, "Undo Format");
    EXPECT_FALSE(p.button(Control::redo)->enabled);
    EXPECT_TRUE(p.button(Control::help)->active);
    const Button* clear = p.button(Control::clearAll);
    EXPECT_EQ(clear->label, "Clear all");
    EXPECT_EQ(clear->spokenName, "Remove every image from the queue");
    EXPECT_EQ(clear->probeTag, "toolbar.clear");
    EXPECT_EQ(clear->probeText, "Clear all");
    // Only "Clear all" is tagged here; every control says why it shows no tip.
    for (const Button& b : p.undoGroup + p.cluster) {
        EXPECT_FALSE(b.exemption.isEmpty());
        if (b.control != Control::clearAll) {
            EXPECT_TRUE(b.probeTag.isEmpty());
        }
    }
    EXPECT_EQ(p.button(Control::lock)->exemption, "a click opens a popover saying the same words");
}

TEST(TopBarPlan, AnActionNameIsSpokenAsOneLineOfPlainText)
{
    Inputs inputs;
    inputs.canUndo = inputs.canRedo = true;
    inputs.undoTitle = QStringLiteral("Undo Rename \"a\nb\u202E.jpg\"");
    inputs.redoTitle = QString();
    const Plan p = plan(inputs);
    EXPECT_EQ(p.button(Control::undo)->spokenName, "Undo Rename \"a b.jpg\"");
    EXPECT_EQ(p.button(Control::redo)->spokenName, "Redo");
}
