// The scope switch and the own-settings lines: their words, what they speak, what a press hands
// back, and how they follow the text scale.
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Rail/RailOwnLines.h"
#include "BrevixUI/Rail/RailScopeSwitch.h"
#include "BrevixUI/SettingsRail/RailTextLine.h"
#include "Platform/Defaults/DefaultsStore.h"

#include "support/widgets/KeyboardFocus.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

#include <gtest/gtest.h>

// Checks the scope switch and the own-settings lines as separate widgets, each over a defaults
// store in memory and with no model behind them. State goes in through the constructor or
// setState(), and presses come back out through a callback. The switch does not change its own
// choice: the owner hears the press and sets the new state, which is why one test only records
// presses while another passes them back to the view. The text scale override is shared by the
// whole process, so the test that sets it must also clear it.
TEST(RailScopeSwitch, TheFirstSegmentCountsThePictures)
{
    const std::pair<int, const char*> cases[] = {{1, "All pictures"}, {2, "All 2 pictures"}, {12, "All 12 pictures"}};
    for (const auto& [count, title] : cases)
        EXPECT_EQ(RailScopeSwitch::allTitle(count), title);
}

TEST(RailScopeSwitch, TheNameLineShowsOnlyForThisPictureWithAName)
{
    MemoryDefaultsStore store;
    struct Case
    {
        RailScope scope;
        std::optional<QString> name;
        bool shown;
    };
    // The name line needs both the picture scope and a name; the other two rows each take one of
    // these away.
    const Case cases[] = {{RailScope::picture, QStringLiteral("a.jpg"), true},
                          {RailScope::batch, QStringLiteral("a.jpg"), false},
                          {RailScope::picture, std::nullopt, false}};
    for (const Case& c : cases) {
        RailScopeSwitch view(3, c.name, c.scope, {}, store);
        // isHidden() reads the widget's own flag, which works although the view is never put on
        // screen.
        EXPECT_EQ(!view.nameLine()->isHidden(), c.shown);
        EXPECT_EQ(view.allSegment()->isChosen(), c.scope == RailScope::batch);
        EXPECT_EQ(view.pictureSegment()->isChosen(), c.scope == RailScope::picture);
    }
}

TEST(RailScopeSwitch, EveryPressCallsBackAndTheShownChoiceStaysTheOwners)
{
    MemoryDefaultsStore store;
    QList<RailScope> chosen;
    RailScopeSwitch view(3, std::nullopt, RailScope::batch, [&](RailScope scope) { chosen.append(scope); }, store);
    // No window lays the view out, so it gets a size by hand before the mouse clicks are aimed at
    // its segments.
    view.resize(260, 80);
    // This segment is already chosen, and pressing it still calls back.
    QTest::mouseClick(view.allSegment(), Qt::LeftButton);
    QTest::mouseClick(view.pictureSegment(), Qt::LeftButton);
    EXPECT_EQ(chosen, QList<RailScope>({RailScope::batch, RailScope::picture}));
    // The owner has not changed the scope yet: the switch still shows the batch.
    EXPECT_TRUE(view.allSegment()->isChosen());
    EXPECT_FALSE(view.pictureSegment()->isChosen());
    EXPECT_EQ(view.track()->accessibleName(), "Settings for");
}

TEST(RailScopeSwitch, OneTabStopOnTheChosenSegmentWhoseArrowsChooseTheOther)
{
    MemoryDefaultsStore store;
    QWidget window;
    auto* before = new QLineEdit(&window);
    // Declared before the switch is built because the callback captures the variable itself: it is
    // null until the constructor has returned and is read only at a later key press.
    RailScopeSwitch* view = nullptr;
    view = new RailScopeSwitch(3, std::nullopt, RailScope::batch,
                               [&](RailScope scope) { view->setState(3, std::nullopt, scope); }, store, &window);
    // Qt's tab order follows the order in which the widgets were made, so the switch is built
    // between the two line edits.
    auto* after = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    for (QWidget* child : {static_cast<QWidget*>(before), static_cast<QWidget*>(view), static_cast<QWidget*>(after)})
        layout->addWidget(child);
    ASSERT_TRUE(giveKeyboardFocus(window, before));
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_TRUE(view->allSegment()->hasFocus());
    // An arrow key chooses and moves the focus in one step. The callback sets the new state, so
    // the chosen segment and the tab stop move together.
    QTest::keyClick(view->allSegment(), Qt::Key_Right);
    EXPECT_TRUE(view->pictureSegment()->isChosen());
    EXPECT_TRUE(view->pictureSegment()->hasFocus());
    QTest::keyClick(view->pictureSegment(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()); // the other segment is no stop of its own
    // Coming back in reverse lands on the picture segment, since the tab stop is the chosen
    // segment and not the first one.
    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_TRUE(view->pictureSegment()->hasFocus());
    QTest::keyClick(view->pictureSegment(), Qt::Key_Home);
    EXPECT_TRUE(view->allSegment()->isChosen());
    EXPECT_TRUE(view->allSegment()->hasFocus());
}

TEST(RailScopeSwitch, AnAwkwardNameIsOneLineButSpokenAsItIs)
{
    MemoryDefaultsStore store;
    const QString name = QStringLiteral("first\nsecond\tthird\u2028\u05e9\u05dc\u05d5\u05dd.jpg");
    RailScopeSwitch view(2, name, RailScope::picture, {}, store);
    // The line break, the tab and the line separator U+2028 each become one space; the letters
    // after them are kept.
    EXPECT_EQ(RailScopeName::drawable(name), QStringLiteral("first second third \u05e9\u05dc\u05d5\u05dd.jpg"));
    // The spoken name keeps the raw text, breaks included; only the drawn line is flattened.
    EXPECT_EQ(view.nameLine()->accessibleName(), QStringLiteral("Editing ") + name);
    EXPECT_EQ(view.nameLine()->objectName(), "rail.scope.name");
    // A long name asks for one line of height only.
    const QString longName = QString(300, QLatin1Char('x'));
    view.setState(2, longName, RailScope::picture);
    EXPECT_EQ(view.nameLine()->sizeHint().height(), int(std::ceil(view.nameLine()->font().height())));
}

TEST(RailScopeSwitch, ASegmentShrinksToHalfBeforeItTruncates)
{
    MemoryDefaultsStore store;
    RailScopeSwitch view(1234, std::nullopt, RailScope::batch, {}, store);
    RailScopeSegment* segment = view.allSegment();
    // A width of 1000 leaves ample room, so this is the size before shrinking.
    const double full = segment->titleFont(1000).pixelSize();
    EXPECT_DOUBLE_EQ(full, 13);
    // The width the title needs at full size. Three quarters of it gives 13 * 0.75 = 9.75 pixels;
    // a fifth would give 2.6, but shrinking stops at half, 6.5.
    const double fits = segment->titleFont(1000).advance(segment->text());
    EXPECT_NEAR(segment->titleFont(fits * 0.75).pixelSize(), 13 * 0.75, 0.01);
    EXPECT_DOUBLE_EQ(segment->titleFont(fits * 0.2).pixelSize(), 6.5);
    EXPECT_GE(segment->minimumSizeHint().height(), 30);
}

TEST(OwnSettingsLines, WordsTagsAndSpokenNames)
{
    MemoryDefaultsStore store;
    int useBatch = 0;
    RailOwnNote note(QStringLiteral("JPEG"), [&] { ++useBatch; }, store);
    EXPECT_EQ(static_cast<RailTextLine*>(note.batchText())->text(), "Batch JPEG");
    EXPECT_EQ(note.button()->accessibleName(), QStringLiteral("Use the batch\u2019s JPEG"));
    note.resize(260, 30);
    QTest::mouseClick(note.button(), Qt::LeftButton);
    EXPECT_EQ(useBatch, 1);

    RailOwnCount count(QStringLiteral("\u00b7 2 pictures have their own size"), store);
    EXPECT_EQ(count.objectName(), "rail.owncount");

    int all = 0;
    RailUseBatchSettings button([&] { ++all; }, store);
    button.resize(260, 26);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(button.objectName(), "rail.scope.usebatch");
}

TEST(OwnSettingsLines, TextScaleTwoHundredDoublesTheWordsNotTheMinimumHeights)
{
    MemoryDefaultsStore store;
    // Set before the widgets are built, so that they are made at this scale.
    TextScale::setHarnessOverride(200);
    RailOwnCount count(QStringLiteral("\u00b7 1 picture has its own format"), store);
    RailUseBatchSettings button({}, store);
    RailScopeSwitch view(3, QStringLiteral("a.jpg"), RailScope::picture, {}, store);
    // 22 and 26 are twice 11 and 13, the sizes at 100 percent.
    EXPECT_DOUBLE_EQ(count.font().pixelSize(), 22);
    EXPECT_DOUBLE_EQ(button.font().pixelSize(), 26);
    EXPECT_DOUBLE_EQ(view.nameLine()->font().pixelSize(), 22);
    EXPECT_DOUBLE_EQ(view.allSegment()->titleFont(1000).pixelSize(), 26);
    EXPECT_GE(button.sizeHint().height(), 26);
    // Cleared for the tests that run later in the same process. The checks above are EXPECTs,
    // which do not return early, so this line is reached even when one fails.
    TextScale::setHarnessOverride(std::nullopt);
}
