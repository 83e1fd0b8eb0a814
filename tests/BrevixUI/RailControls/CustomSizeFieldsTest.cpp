/*
 * Drives the width and height fields, the link toggle and the Apply button with real key and mouse
 * events, against a small owner that holds the link and records commits. Typing in the focused
 * field rewrites the other text while the link is on, and Return or Apply sends the size to the
 * owner. The recorded commit does not flow back by itself: the committed size changes only through
 * setCommittedSize. Tests that type first wait for an active window, because the linked update
 * depends on keyboard focus.
 */
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/RailControls/CustomSizeFields.h"
#include "BrevixUI/RailControls/RailField.h"
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/NoSilentControl.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The owner: a committed size, the aspect lock and what it was sent.
struct SizeOwner
{
    bool linked = true;
    QList<PixelSize> commits;
    MemoryDefaultsStore store;
    // Declared last on purpose: the row is built with the store and with closures over this
    // object, so the other members must exist before it and be destroyed after it.
    CustomSizeFields row;

    // The link is passed as a getter and a setter, so the owner holds the only value. Code that
    // changes it directly calls linkedDidChange to let the row know.
    SizeOwner(qint64 width, qint64 height)
        : row(width, height, {[this] { return linked; }, [this](const bool& on) { linked = on; }},
              [this](qint64 w, qint64 h) { commits.append({w, h}); }, store)
    {
        row.resize(320, 30);
        row.show();
        row.activateWindow();
    }

    void type(RailField* field, const QString& text)
    {
        field->editor()->setFocus();
        // Selecting everything makes the first key replace the old text. The keys arrive one by
        // one, so linked typing of "1280" at 1920 x 1080 takes the height through 1, 7, 72 and
        // 720.
        field->editor()->selectAll();
        // An empty string has no keys to send, so Backspace removes the selected text instead.
        if (text.isEmpty())
            QTest::keyClick(field->editor(), Qt::Key_Backspace);
        else
            QTest::keyClicks(field->editor(), text);
    }
};

}

TEST(CustomSizeFields, ShowsTheCommittedSizeAndTagsBothFields)
{
    SizeOwner owner(1920, 1080);
    // Without an active window setFocus gives no real keyboard focus and the checks below would
    // mean nothing, so the test stops here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.row));
    EXPECT_EQ(owner.row.widthText(), "1920");
    EXPECT_EQ(owner.row.widthField()->editor()->text(), "1920");
    EXPECT_EQ(owner.row.heightField()->editor()->text(), "1080");
    // The placeholder repeats the committed size, which stays readable when a field is emptied.
    EXPECT_EQ(owner.row.widthField()->editor()->placeholderText(), "1920");
    EXPECT_EQ(owner.row.heightField()->editor()->placeholderText(), "1080");
    EXPECT_EQ(owner.row.widthField()->width(), 62);
    EXPECT_FALSE(owner.row.applyButton()->isEnabled());

    // 540 x 1920 / 1080 = 960, so the width follows the height as well.
    owner.type(owner.row.heightField(), "540");
    EXPECT_EQ(ContractProbe::tagOf(owner.row.widthField()), "rail.size.width");
    EXPECT_EQ(ContractProbe::textOf(owner.row.widthField()), "960");
    EXPECT_EQ(ContractProbe::tagOf(owner.row.heightField()), "rail.size.height");
    EXPECT_EQ(ContractProbe::textOf(owner.row.heightField()), "540");
}

TEST(CustomSizeFields, LinkedTypingRewritesTheOtherFieldOnlyFromTheFocusedOne)
{
    SizeOwner owner(1920, 1080);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.row));
    owner.type(owner.row.widthField(), "1280");
    EXPECT_EQ(owner.row.heightText(), "720");
    EXPECT_EQ(owner.row.heightField()->editor()->text(), "720");
    owner.type(owner.row.widthField(), "12a");
    EXPECT_EQ(owner.row.heightText(), "7"); // from "12", before the letter
    // An empty field holds no number, so the height keeps its last text instead of being cleared.
    owner.type(owner.row.widthField(), "");
    EXPECT_EQ(owner.row.heightText(), "7");
    EXPECT_TRUE(owner.commits.isEmpty());

    owner.linked = false;
    owner.row.linkedDidChange();
    // Linked, 800 would give 450. The height keeps its 7, which shows that the link is off.
    owner.type(owner.row.widthField(), "800");
    EXPECT_EQ(owner.row.heightText(), "7");
}

TEST(CustomSizeFields, ReturnCommitsEvenTheCommittedSizeAndApplyOnlyADifferentOne)
{
    SizeOwner owner(800, 600);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.row));
    owner.row.widthField()->editor()->setFocus();
    QTest::keyClick(owner.row.widthField()->editor(), Qt::Key_Return);
    ASSERT_EQ(owner.commits, QList<PixelSize>({{800, 600}}));
    EXPECT_FALSE(owner.row.applyButton()->isEnabled());

    // The row is not told about this change, yet the height typed below must leave the width at
    // 800. Linked, 500 would turn it into 667.
    owner.linked = false;
    owner.type(owner.row.heightField(), "0");
    QTest::keyClick(owner.row.heightField()->editor(), Qt::Key_Return);
    // A side of 0 makes no valid size, so Return sends nothing and the count stays at the one
    // earlier commit.
    EXPECT_EQ(owner.commits.size(), 1);
    EXPECT_FALSE(owner.row.applyButton()->isEnabled());

    owner.type(owner.row.heightField(), "500");
    EXPECT_TRUE(owner.row.applyButton()->isEnabled());
    EXPECT_TRUE(owner.row.plan().applyInInk);
    // A click on Apply leaves the keyboard in the field.
    QTest::mouseClick(owner.row.applyButton(), Qt::LeftButton);
    EXPECT_EQ(owner.commits.last(), (PixelSize{800, 500}));
    EXPECT_TRUE(owner.row.heightField()->editor()->hasFocus());

    // The owner's new size replaces what is typed, also in the focused field.
    owner.type(owner.row.widthField(), "1234");
    owner.row.setCommittedSize(1024, 768);
    EXPECT_EQ(owner.row.widthField()->editor()->text(), "1024");
    EXPECT_EQ(owner.row.heightField()->editor()->text(), "768");
    // The typed texts and the committed size agree again, so there is nothing to apply.
    EXPECT_FALSE(owner.row.applyButton()->isEnabled());
}

TEST(CustomSizeFields, TheLinkToggleOnlyFlipsTheLink)
{
    SizeOwner owner(1920, 1080);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner.row));
    owner.linked = false;
    owner.type(owner.row.widthField(), "1000");
    QAbstractButton* link = owner.row.linkToggle();
    EXPECT_EQ(link->size(), QSize(24, 24));
    EXPECT_EQ(link->accessibleName(), "Keep proportions");
    // The tip names what a click will do, not the present state: "Link" while off, "Unlink" while
    // on.
    EXPECT_EQ(Tip::of(link)->content().text, "Link width and height");
    ASSERT_TRUE(PointerCursor::of(link));
    EXPECT_EQ(PointerCursor::of(link)->cursor()->shape(), Qt::PointingHandCursor);
    owner.row.linkedDidChange();

    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(owner.linked);
    EXPECT_TRUE(link->isChecked());
    EXPECT_EQ(Tip::of(link)->content().text, "Unlink width and height");
    EXPECT_EQ(owner.row.widthText(), "1000");
    // Switching the link on recalculates nothing: 1000 x 1080 stays, although 1000 at the
    // committed proportions would give 563. Only later typing uses the ratio.
    EXPECT_EQ(owner.row.heightText(), "1080");
    EXPECT_TRUE(owner.commits.isEmpty());
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_FALSE(owner.linked);
    EXPECT_FALSE(link->isChecked());
}

TEST(CustomSizeFields, TheRowIsOneElementNamedCustomSizeAndEveryControlIsAccountedFor)
{
    SizeOwner owner(1920, 1080);
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&owner.row);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->role(), QAccessible::Grouping);
    EXPECT_EQ(row->text(QAccessible::Name), "Custom size");
    // Four children for the four parts: two fields, the link toggle and Apply.
    EXPECT_EQ(row->childCount(), 4);
    EXPECT_EQ(Tip::of(owner.row.applyButton())->content().exemption, CustomSizePlan::applyExemption);
    EXPECT_TRUE(noSilentControlHere(&owner.row));
}
