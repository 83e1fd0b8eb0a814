// The row as a widget: clicks on the line, the thumbnail and the tick box reach the right action,
// absent actions turn their gestures off, and the row updates in place.
#include "BrevixUI/PictureMarks/FileMarkButton.h"
#include "BrevixUI/PictureMarks/FileMarkPanel.h"
#include "BrevixUI/PictureMarks/OwnSettingsMarkers.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/QueueRow/QueueRow.h"
#include "BrevixUI/QueueRow/QueueRowParts.h"
#include "BrevixUI/QueueRow/RenameableName.h"
#include "DesignKit/Contrast/WCAG.h"
#include "DesignKit/Theme/Theme.h"
#include "DesignKit/Tokens/Tokens.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The row is a child of the window, so the window deletes it. Members are destroyed in reverse
// order, which makes the window and its row go first, while the store the row was given and the
// list its callbacks write to still exist. Keep the window declared last.
struct Shown {
    MemoryDefaultsStore store;
    QStringList calls;
    QueueRow* row;
    QWidget window;

    // With everyAction false the row gets an empty QueueRowActions, which is how the tests below
    // get a row whose gestures have nothing to call.
    explicit Shown(bool everyAction = true, QueueRowValues values = sample())
    {
        // Made here and not in the member's initialiser, because the row needs the window as its
        // parent and the window is constructed after it.
        row = new QueueRow(store, values, everyAction ? actions() : QueueRowActions{}, &window);
        row->setGeometry(0, 0, 932, row->sizeHint().height());
        window.resize(932, 200);
        window.show();
    }

    static QueueRowValues sample()
    {
        QueueRowValues values;
        values.fileName = "harbour.jpg";
        values.originalBytes = 1000;
        values.status = "Queued";
        return values;
    }

    // Each callback appends one word to the shared list, so a test can compare both which actions
    // ran and in what order. The callbacks hold this object's address, so they must not outlive
    // it. A rename to no name is recorded as "rename none".
    QueueRowActions actions()
    {
        QueueRowActions a;
        a.onToggle = [this] { calls << "toggle"; };
        a.onSelectOnly = [this] { calls << "select"; };
        a.onOpen = [this] { calls << "open"; };
        a.onRename = [this](const std::optional<QString>& name) { calls << "rename " + name.value_or("none"); };
        a.onRenameStarted = [this] { calls << "began"; };
        return a;
    }

    // A point on the line away from every child control: the Original column.
    QPoint onLine() const { return row->plan().original.box.center().toPoint(); }
};

}

TEST(QueueRow, ADoubleClickSelectsAloneThenOpens)
{
    Shown shown;
    // The single click accounts for "select" and the double-click for "open". A double-click that
    // selected again would add a third entry and fail the comparison.
    QTest::mouseClick(shown.row, Qt::LeftButton, Qt::NoModifier, shown.onLine());
    QTest::mouseDClick(shown.row, Qt::LeftButton, Qt::NoModifier, shown.onLine());
    // The second click arrives as the double-click.
    EXPECT_EQ(shown.calls, (QStringList{"select", "open"}));
}

TEST(QueueRow, ModifiedClicksOnTheLine)
{
    Shown shown;
    QTest::mouseClick(shown.row, Qt::LeftButton, Qt::MetaModifier, shown.onLine());
    QTest::mouseClick(shown.row, Qt::LeftButton, Qt::ControlModifier, shown.onLine());
    QTest::mouseClick(shown.row, Qt::LeftButton, Qt::ShiftModifier, shown.onLine());
    QTest::mouseClick(shown.row, Qt::RightButton, Qt::NoModifier, shown.onLine());
    // Four clicks leave exactly two entries, both toggles. Neither the Shift click nor the right
    // click may add a "select" here.
    EXPECT_EQ(shown.calls, (QStringList{"toggle", "toggle"}));

    // A fresh set of actions that still writes to the same list, with the toggle taken out before
    // it replaces the row's set.
    QueueRowActions noToggle = shown.actions();
    noToggle.onToggle = {};
    shown.row->setActions(noToggle);
    // Drops the two toggles from above, so the next comparison sees the last click alone.
    shown.calls.clear();
    QTest::mouseClick(shown.row, Qt::LeftButton, Qt::ShiftModifier, shown.onLine());
    // With no toggle to call, the Shift click that did nothing before now selects the row, and the
    // tick box is disabled along with the action.
    EXPECT_EQ(shown.calls, QStringList{"select"});
    EXPECT_FALSE(shown.row->tickBox()->isEnabled());
}

TEST(QueueRow, TheThumbnailOpensOnClickReturnAndSpaceOnlyWithAnOpenAction)
{
    Shown shown;
    RowThumbnail* thumbnail = shown.row->thumbnail();
    QTest::mouseClick(thumbnail, Qt::LeftButton);
    QTest::keyClick(thumbnail, Qt::Key_Return);
    QTest::keyClick(thumbnail, Qt::Key_Space);
    // The fourth gesture carries a modifier, and the list below still holds three opens: one for
    // the plain click and one for each key.
    QTest::mouseClick(thumbnail, Qt::LeftButton, Qt::MetaModifier);
    EXPECT_EQ(shown.calls, (QStringList{"open", "open", "open"}));
    EXPECT_EQ(thumbnail->focusPolicy(), Qt::NoFocus); // no Tab stop: the list is one
    // Qt owns the interface it returns here, so the test does not delete it.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(thumbnail);
    EXPECT_EQ(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), "Open harbour.jpg");

    // A second row without actions. The same two variables are pointed at it, so the checks from
    // here on are about the bare row.
    Shown bare(false);
    thumbnail = bare.row->thumbnail();
    QTest::mouseClick(thumbnail, Qt::LeftButton);
    EXPECT_TRUE(bare.calls.isEmpty()); // the thumbnail takes the click; the line never sees it
    EXPECT_EQ(thumbnail->focusPolicy(), Qt::NoFocus);
    spoken = QAccessible::queryAccessibleInterface(thumbnail);
    EXPECT_NE(spoken->role(), QAccessible::Button);
    EXPECT_EQ(spoken->text(QAccessible::Name), "");
    // Qt sets this attribute when a widget is given a cursor of its own, so false means the
    // thumbnail shows no special cursor when it cannot be clicked.
    EXPECT_FALSE(thumbnail->testAttribute(Qt::WA_SetCursor));
}

TEST(QueueRow, TheTickBoxTogglesAndShowsTheOwnersSelection)
{
    Shown shown;
    RowTickBox* box = shown.row->tickBox();
    EXPECT_EQ(box->accessibleName(), "Select harbour.jpg");
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(shown.calls, QStringList{"toggle"});
    EXPECT_FALSE(box->isChecked()); // until the owner says so
    // The selection goes in the way an owner would send it: take the row's present values, change
    // one field and set them all again. The click above only reported the wish.
    QueueRowValues ticked = shown.row->values();
    ticked.isSelected = true;
    shown.row->setValues(ticked);
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->hasFocus());

    Shown bare(false);
    EXPECT_FALSE(bare.row->tickBox()->isEnabled());
}

// The row's tick box grows with the row's words (16 at 100 %, 32 at 200 %, live), and an unticked
// one keeps an edge of at least 3 : 1 against the list in both schemes of both palettes.
TEST(QueueRow, TheTickBoxGrowsWithTheTextAndItsEdgeShowsOnTheList)
{
    Shown shown;
    RowTickBox* box = shown.row->tickBox();
    EXPECT_EQ(box->boxSide(), 16);
    // The size follows the stored percentage: 16 at 100 becomes 16 x 200 / 100 = 32. Nothing is
    // called on the row itself, so the wait gives the change time to travel from the store to the
    // box.
    shown.store.setDouble(TextScale::key, 200);
    ASSERT_TRUE(waitFor([&] { return box->boxSide() == 32; }, 2000));
    // Growing the box by 3 on each side makes the enlarged one 38 wide, and all of that has to fit
    // inside the widget or the ring would be cut off.
    EXPECT_TRUE(QRectF(box->rect()).contains(box->boxRect().adjusted(-3, -3, 3, 3))) << "the box and its ring in its column";
    for (const Tokens::Palette& palette : {Tokens::formaPalette(), Tokens::housePalette()})
        for (const bool dark : {true, false}) {
            const ThemedColor colours(Theme{palette, Tokens::blueAccent(), std::nullopt, std::nullopt}, dark);
            // A contrast that cannot be worked out counts as 0, so it fails the check and is not
            // skipped.
            EXPECT_GE(WCAG::contrast(RowTickBox::edge(colours).name(), colours(QStringLiteral("canvas")).name()).value_or(0), 3.0)
                << palette.name.toStdString() << (dark ? " dark" : " light");
        }
}

TEST(QueueRow, ChildControlsComeAndGoWithTheirValues)
{
    Shown shown;
    // These children exist only while the values call for them, so a caller has to expect null
    // from both getters.
    EXPECT_EQ(shown.row->markButton(), nullptr);
    EXPECT_EQ(shown.row->ownTag(), nullptr);
    ASSERT_NE(shown.row->nameView(), nullptr);
    QueueRowValues values = shown.row->values();
    values.mark = FileMark{FileMark::Kind::failed, "This file is damaged.", std::nullopt};
    values.hasOwnSettings = true;
    shown.row->setValues(values);
    // Asserted and not merely expected, because the tag is dereferenced straight afterwards.
    ASSERT_NE(shown.row->markButton(), nullptr);
    ASSERT_NE(shown.row->ownTag(), nullptr);
    EXPECT_EQ(shown.row->ownTag()->accessibleName(), "Own settings");
    // The widget's geometry is in whole pixels and the plan's box is in floating point. They
    // compare equal only if the plan puts the tag on whole pixels.
    EXPECT_EQ(QRectF(shown.row->ownTag()->geometry()), shown.row->plan().ownTag);

    Shown plain(false);
    // Without actions there is no name widget, and the name is found as plain text in the row's
    // plan.
    EXPECT_EQ(plain.row->nameView(), nullptr);
    EXPECT_EQ(plain.row->plan().plainName->text, "harbour.jpg");
}

TEST(QueueRow, ARenameBeingTypedSurvivesUpdatesOfTheRow)
{
    Shown shown;
    QueueRowValues values = shown.row->values();
    // The request stays true in this copy and is sent again with the later update. The single
    // "began" in the final list shows that the repeat does not start a second edit.
    values.renameRequested = true;
    shown.row->setValues(values);
    RenameableName* name = shown.row->nameView();
    ASSERT_TRUE(name->isEditing());
    EXPECT_EQ(shown.calls, QStringList{"began"});
    name->field()->setText("web-hero");
    // The next snapshot: compressed, and a custom name set elsewhere meanwhile.
    values.compressedBytes = 500;
    values.status = "Ready";
    values.customName = "other";
    shown.row->setValues(values);
    EXPECT_TRUE(name->isEditing());
    EXPECT_EQ(name->field()->text(), "web-hero");
    QTest::keyClick(name->field(), Qt::Key_Return);
    // Return hands on the typed text and not "other", the custom name that arrived during the
    // edit.
    EXPECT_EQ(shown.calls, (QStringList{"began", "rename web-hero"}));
    // The same widget must survive the update. A replacement would lose the typed text, the cursor
    // and the focus.
    EXPECT_EQ(shown.row->nameView(), name);
}
