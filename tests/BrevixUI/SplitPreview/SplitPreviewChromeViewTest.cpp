// The chrome over the stage (its buttons, the compare toggle, Escape, the floating switch and
// notice) and the segment control that switches between before, split and after.

#include "BrevixUI/CropBar/CropBarButton.h"
#include "BrevixUI/SplitPreview/SplitPreviewChromeView.h"
#include "BrevixUI/SplitPreview/ViewSegControl.h"

#include "Platform/Defaults/DefaultsStore.h"
#include "SplitPreviewTestPictures.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

// Drives the segment control and the chrome as real widgets and checks what they write back. The
// control reads and writes its value through a pair of functions, while the chrome gets its state
// and pictures from outside, derives a plan from them and reports presses through its actions. A
// press on the chrome therefore does not change its state by itself: the tests pass the new state
// in, as the owner would.
TEST(ViewSegControl, PressWritesTheBindingAndTheChosenSegmentIsChecked)
{
    MemoryDefaultsStore store;
    ViewSegment value = ViewSegment::split;
    ViewSegControl control(store, {[&] { return value; }, [&](ViewSegment s) { value = s; }});
    EXPECT_TRUE(control.button(ViewSegment::split)->isChecked());
    control.button(ViewSegment::before)->click();
    EXPECT_EQ(value, ViewSegment::before);
    // The checked segment follows the bound value, so writing before also unchecks split.
    EXPECT_TRUE(control.button(ViewSegment::before)->isChecked());
    EXPECT_FALSE(control.button(ViewSegment::split)->isChecked());
    EXPECT_EQ(control.accessibleName(), QStringLiteral("Which version to show"));
    // Words at 13 pt with 12 and 6 pt around them; 4 pt inside the capsule, 2 pt apart.
    const QRectF before = control.segmentRect(ViewSegment::before);
    const QRectF after = control.segmentRect(ViewSegment::after);
    EXPECT_EQ(before.topLeft(), QPointF(4, 4));
    // The left edge of after is measured from the right edge of before, so the two are neighbours,
    // 2 apart.
    EXPECT_DOUBLE_EQ(after.left(), before.right() + 2);

    store.setValue(QStringLiteral("textScalePercent"), 200);
    // The earlier rectangle was taken at the default scale. Doubling 13 pt text adds about 13 pt
    // to its line height, and the control has to pick up the new setting without being rebuilt.
    EXPECT_GT(control.segmentRect(ViewSegment::before).height(), before.height() + 12);
}

namespace {

// Records presses in the order they arrive. The actions capture this, so the object must outlive
// the chrome; the tests declare it before the window that owns the chrome.
struct ChromeCalls
{
    QStringList log;
    bool comparing = false;

    SplitPreviewChromeView::Actions actions(bool crop, bool measure)
    {
        // An action that is not wanted stays unset instead of becoming an empty function.
        SplitPreviewChromeView::Actions a;
        if (crop)
            a.onCrop = [this] { log << "crop"; };
        if (measure)
            a.onMeasure = [this] { log << "measure"; };
        a.onClose = [this] { log << "close"; };
        a.setComparing = [this](bool on) {
            comparing = on;
            log << (on ? "compare on" : "compare off");
        };
        a.setSegment = [this](ViewSegment) { log << "segment"; };
        return a;
    }
};

// A picture that is not asked for keeps its default, which stands for one that is missing.
StagePictures::Pictures picturesOf(bool original, bool result)
{
    StagePictures::Pictures pictures;
    if (original)
        pictures.original = filled({30, 20}, Qt::red);
    if (result)
        pictures.result = filled({30, 20}, Qt::blue);
    return pictures;
}

}

TEST(SplitPreviewChrome, MeasureAndCompareWriteTheComparisonAndEscapeCloses)
{
    MemoryDefaultsStore store;
    ChromeCalls calls;
    SplitPreviewChromeView::Config docked;
    docked.docked = true;
    QWidget window;
    // The window is the parent and deletes the chrome. It is declared after the store and the
    // calls, so both are still there when that happens.
    auto* chrome = new SplitPreviewChromeView(store, docked, calls.actions(true, true), nullptr, &window);
    chrome->setState({});
    EXPECT_FALSE(chrome->plan().bar); // nothing until the pictures are known
    chrome->setPictures(picturesOf(true, false));
    ASSERT_TRUE(chrome->plan().bar);
    EXPECT_TRUE(chrome->measureButton()->isVisibleTo(chrome));
    EXPECT_EQ(chrome->cropButton()->objectName(), QStringLiteral("preview.crop"));
    EXPECT_EQ(chrome->cropButton()->accessibleName(), QStringLiteral("Crop this picture"));
    EXPECT_TRUE(chrome->cropButton()->accessibleDescription().isEmpty());
    chrome->measureButton()->click();
    // Comparing is turned on before the measurement starts, and the order in the log is part of
    // the check.
    EXPECT_EQ(calls.log, (QStringList{"compare on", "measure"}));

    // The result arrives: the compare toggle, on, says "Hide"; a press turns comparing off.
    SplitPreviewChromeView::State state;
    // The earlier press only reached the log and the recorder, so the chrome learns of comparing
    // through setState.
    state.comparing = true;
    chrome->setState(state);
    chrome->setPictures(picturesOf(true, true));
    EXPECT_EQ(chrome->plan().second, SplitPreviewChrome::Second::compareToggle);
    EXPECT_TRUE(chrome->compareToggle()->isChecked());
    EXPECT_EQ(chrome->compareToggle()->accessibleDescription(), QStringLiteral("Hide"));
    chrome->compareToggle()->click();
    // The toggle was on, so the press asks for the opposite of the state passed in.
    EXPECT_EQ(calls.log.last(), QStringLiteral("compare off"));
}

TEST(SplitPreviewChrome, EscapeLeavesUnlessTheSearchFieldHasTheKeyboardAndAnUnreadableOriginalShowsNothing)
{
    MemoryDefaultsStore store;
    ChromeCalls calls;
    QWidget window;
    window.resize(900, 620);
    SplitPreviewChromeView::Config floating;
    floating.showsBar = false;
    auto* chrome = new SplitPreviewChromeView(store, floating, calls.actions(false, false), nullptr, &window);
    chrome->resize(window.size());
    chrome->setState({});
    chrome->setPictures(picturesOf(false, true));
    // A result without a readable original gives an empty plan, yet Escape must still close below.
    EXPECT_EQ(chrome->plan(), SplitPreviewChrome::Plan());
    window.show();
    // The Escape shortcut works only in an active window, so the key press has to wait for that.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(calls.log, QStringList{"close"});

    SplitPreviewChromeView::State searching;
    searching.searchIsFocused = true;
    chrome->setState(searching);
    QTest::keyClick(&window, Qt::Key_Escape);
    // Still a single close: while the search field has the keyboard the shortcut is disabled and
    // the key is left to the field.
    EXPECT_EQ(calls.log, QStringList{"close"});
    EXPECT_FALSE(chrome->escapeAnchor()->isEnabled());
}

TEST(SplitPreviewChrome, FloatingPlacesTheSwitchAndTheNoticeAndLetsOtherPressesThrough)
{
    MemoryDefaultsStore store;
    ChromeCalls calls;
    QWidget window;
    window.resize(900, 620);
    SplitPreviewChromeView::Config floating;
    floating.showsBar = false;
    auto* chrome = new SplitPreviewChromeView(store, floating, calls.actions(false, false), nullptr, &window);
    chrome->resize(window.size());
    SplitPreviewChromeView::State state;
    state.comparing = true;
    chrome->setState(state);
    chrome->setPictures(picturesOf(true, true));
    ASSERT_TRUE(chrome->plan().viewSwitch);
    const QRect switchFrame = chrome->viewSwitch()->geometry();
    // QRect::right is x + width - 1, so 1 is added to get the true edge; the same goes for bottom.
    EXPECT_EQ(switchFrame.right() + 1, 900 - 16);
    EXPECT_EQ(switchFrame.bottom() + 1, 620);
    // The chrome covers the whole window, so childAt would find it here if it did not let presses
    // through outside its own controls.
    EXPECT_EQ(window.childAt(450, 300), nullptr); // the picture's, not the chrome's
    EXPECT_NE(window.childAt(switchFrame.center()), nullptr);

    // With the result gone, measuring can show its notice. Comparing stays on, so the switch
    // disappears for want of a pair.
    chrome->setPictures(picturesOf(true, false));
    state.measuring = true;
    chrome->setState(state);
    ASSERT_EQ(chrome->plan().notice, SplitPreviewChrome::measuringText);
    // No crop action is on offer, so the notice rests on the bottom edge instead of being lifted.
    EXPECT_EQ(chrome->notice()->geometry().bottom() + 1, 620);
    EXPECT_FALSE(chrome->plan().viewSwitch);
}
