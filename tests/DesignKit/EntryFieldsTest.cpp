/*
 * Tests the frame that captions and borders an entry field, then the currency, percent and text
 * fields built on it. planFieldFrame is checked with plain values for borders, heights and the
 * line below the box. The field tests give the editor real keyboard focus, type into it and count
 * the written signals. Much of what they check is who owns the text: the caller's value fills it
 * at first, and the user's typing must not be overwritten.
 */
#include "DesignKit/Controls/CurrencyInput.h"
#include "DesignKit/Controls/PercentInput.h"
#include "DesignKit/Controls/TextField.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "support/widgets/KeyboardFocus.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Leaves the other values at their defaults, so only density can account for a difference.
EnvironmentValues environment(DKDensity density)
{
    EnvironmentValues env;
    env.designKitDensity = density;
    return env;
}

// Shown in an active window with the keyboard in `field`'s editor.
bool focus(DKFieldFrame& field)
{
    return giveKeyboardFocus(field, field.editor());
}

}

TEST(FieldFramePlan, TheErrorWinsOverFocusAndHidesTheHint)
{
    struct Case
    {
        bool focused;
        std::optional<QString> hint, error;
        FieldBorder border;
        double width;
        std::optional<QString> below;
        QString token;
    };
    // The border is 1 wide at rest and 2 when focused or in error. In the last row the error is
    // present but empty: it still pushes the hint out and leaves an empty line in the danger
    // colour, since presence counts and not the text.
    const Case cases[] = {
        {false, std::nullopt, std::nullopt, FieldBorder::rest, 1, std::nullopt, ""},
        {true, "Hint", std::nullopt, FieldBorder::focused, 2, "Hint", "text3"},
        {true, "Hint", "Wrong", FieldBorder::error, 2, "Wrong", "danger"},
        {false, "Hint", QString(), FieldBorder::error, 2, QString(), "danger"}, // an empty error is an error
    };
    for (const Case& c : cases) {
        const FieldFramePlan plan = planFieldFrame(EnvironmentValues(), c.focused, c.hint, c.error, {100, 20}, false, 300);
        EXPECT_EQ(plan.border, c.border);
        EXPECT_EQ(plan.borderWidth, c.width);
        EXPECT_EQ(plan.below, c.below);
        EXPECT_EQ(plan.belowToken, c.token);
    }
}

TEST(FieldFramePlan, BoxHeightsAndTextSizesFollowTheDensity)
{
    for (DKDensity density : {DKDensity::content, DKDensity::chrome}) {
        const bool chrome = density == DKDensity::chrome;
        const FieldFramePlan single = planFieldFrame(environment(density), false, std::nullopt, std::nullopt, {100, 20}, false, 300);
        EXPECT_EQ(single.captionFont.pixelSize(), chrome ? 10 : 13);
        // The single-line box has a fixed height per density; content 20 high ends up in a box of
        // 44 or 26.
        EXPECT_DOUBLE_EQ(single.box.height(), chrome ? 26 : 44);
        EXPECT_DOUBLE_EQ(single.box.top(), single.labelBox.bottom() + 4);
        // A single line is inset only at the sides and has the box's full height to itself.
        EXPECT_EQ(single.contentBox, single.box.adjusted(12, 0, -12, 0));
        // Nothing below: the frame ends with the box.
        EXPECT_DOUBLE_EQ(single.naturalSize.height(), single.box.bottom());

        const FieldFramePlan multi = planFieldFrame(environment(density), false, "Hint", std::nullopt, {100, 68}, true, 300);
        // Here the content sets the height in both densities: 68 + 2 * 8 = 84.
        EXPECT_DOUBLE_EQ(multi.box.height(), 84);
        EXPECT_EQ(multi.contentBox, multi.box.adjusted(12, 8, -12, -8));
        EXPECT_DOUBLE_EQ(multi.belowBox.top(), multi.box.bottom() + 4);
    }
}

TEST(DKCurrencyInput, TheTextStartsFromTheAmountOnceAndIsTheUsersAfter)
{
    // Amounts are in minor units, so 5 in USD opens as 0.05.
    DKCurrencyInput opened("Price", "USD", 5, "Amount");
    EXPECT_EQ(opened.entry()->text(), "0.05");
    EXPECT_EQ(opened.symbolLabel()->text(), "$");

    DKCurrencyInput field("Price", "XYZ", std::nullopt, "Amount");
    EXPECT_EQ(field.entry()->text(), "");
    EXPECT_EQ(field.entry()->placeholderText(), "Amount");
    // A code with no known symbol is shown as it is.
    EXPECT_EQ(field.symbolLabel()->text(), "XYZ");
    ASSERT_TRUE(focus(field));
    QSignalSpy written(&field, &DKCurrencyInput::amountWritten);
    QTest::keyClicks(field.entry(), "1,2.5");
    // One signal for each key, including those that leave an unfinished number such as "1,"
    // behind.
    ASSERT_EQ(written.count(), 5);
    // The comma is skipped as a grouping mark wherever it stands, so the text reads as 12.5, or
    // 1250 minor units.
    EXPECT_EQ(field.minor(), 1250);
    QTest::keyClicks(field.entry(), "55"); // three decimals: no amount
    EXPECT_EQ(field.minor(), std::nullopt);
    EXPECT_EQ(written.last().first().value<std::optional<std::int64_t>>(), std::nullopt);

    field.setMinor(99); // the caller's amount does not rewrite the text
    // Giving up the focus ends the edit, and even then the typed text must stay, although the
    // amount is now the caller's 99.
    field.clearFocus();
    EXPECT_EQ(field.entry()->text(), "1,2.555");
    EXPECT_EQ(field.minor(), 99);
}

TEST(DKPercentInput, OpensOnTheFractionAndParsesEachEdit)
{
    // An opening value above 100 % is shown all the same; the limit applies when typed text is
    // parsed.
    DKPercentInput tooLarge("Share", 1.5);
    EXPECT_EQ(tooLarge.entry()->text(), "150");
    DKPercentInput unshowable("Share", std::nan(""));
    EXPECT_EQ(unshowable.entry()->text(), "");
    EXPECT_EQ(unshowable.entry()->placeholderText(), "0");

    ASSERT_TRUE(focus(tooLarge));
    QSignalSpy written(&tooLarge, &DKPercentInput::fractionWritten);
    // Puts the cursor after the last digit so that the keys are appended, giving 150.0.
    QTest::keyClick(tooLarge.entry(), Qt::Key_End);
    QTest::keyClicks(tooLarge.entry(), ".0");
    EXPECT_EQ(written.count(), 2);
    EXPECT_EQ(tooLarge.fraction(), std::nullopt); // 150 % never parses
    // Home and Delete remove the leading 1. The remaining 50.0 is within range again, so the
    // fraction comes back as 0.5.
    QTest::keyClick(tooLarge.entry(), Qt::Key_Home);
    QTest::keyClick(tooLarge.entry(), Qt::Key_Delete);
    EXPECT_EQ(tooLarge.entry()->text(), "50.0");
    EXPECT_EQ(tooLarge.fraction(), 0.5);
}

TEST(DKTextField, BindsTheCallersTextExceptWhileBeingEdited)
{
    DKTextField field("Name", "first", "Placeholder", QString("Shown in the list"));
    EXPECT_EQ(field.lineEntry()->text(), "first");
    field.setText("second");
    EXPECT_EQ(field.text(), "second");
    ASSERT_TRUE(focus(field));
    QSignalSpy written(&field, &DKTextField::textWritten);
    // The key lands after "second", so the cursor must stand at the end of the text once the field
    // has focus.
    QTest::keyClicks(field.lineEntry(), "!");
    EXPECT_EQ(written.count(), 1);
    EXPECT_EQ(written[0].first().toString(), "second!");
    field.setText("from the model"); // skipped: the user is typing
    EXPECT_EQ(field.text(), "second!");

    // Asked of the inner editor, not the frame, because the editor is what holds the keyboard
    // focus.
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(field.editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(QAccessible::Name), "Name");
    EXPECT_EQ(editor->text(QAccessible::Description), "Shown in the list");
    field.setError(QString("Taken"));
    // The error takes the hint's place here too, and the interface fetched earlier must report it
    // without being fetched again.
    EXPECT_EQ(editor->text(QAccessible::Description), "Taken");
}

TEST(DKTextField, TheMultiLineFormHasNoPlaceholderAndWritesOnlyEdits)
{
    DKTextField field("Notes", "", "Never shown", std::nullopt, std::nullopt, true);
    ASSERT_NE(field.textEntry(), nullptr);
    EXPECT_EQ(field.textEntry()->placeholderText(), "");
    QSignalSpy written(&field, &DKTextField::textWritten);
    field.setText("from the caller");
    // Text set by the caller is not reported back, so a caller that stores each written text
    // cannot set off a loop.
    EXPECT_EQ(written.count(), 0);
    // The caption, a gap of 4 and the 84 high box are the least the field may ask for.
    EXPECT_GE(field.sizeHint().height(), int(field.plan().labelBox.height()) + 4 + 84);
    ASSERT_TRUE(focus(field));
    QTest::keyClicks(field.textEntry(), "x");
    EXPECT_EQ(written.count(), 1);
}
