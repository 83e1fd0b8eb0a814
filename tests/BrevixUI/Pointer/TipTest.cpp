/*
 * Checks hover tips from the geometry of a single bubble up to the shared window that shows it.
 * Placement and layout are called directly with plain numbers, while the other tests drive
 * controls with synthetic Enter and Leave events. An Enter gives the control's host a pending
 * wait, runPendingNow ends that wait at once, and the text then shows in the one TipWindow the
 * controls share. That window outlives a test, so TipStage resets it on the way in and out. The
 * show delays are read against a clock set by hand, so checking them needs no sleeping.
 */
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/Pointer/TipHost.h"
#include "BrevixUI/Pointer/TipPlacement.h"
#include "BrevixUI/Pointer/TipWindow.h"
#include "BrevixUI/Preferences/HoverLabelPrefs.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "BrevixUI/Pointer/PointerFakes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using Edge = PopoverBubble::Edge;

// The first row shows the arithmetic: the anchor's centre is 400 + 20 = 420, so a 100 wide bubble
// starts at 370 with its beak in the middle at 50, and its top is 300 - 8 - 37 = 255. Pushing the
// bubble sideways must not move the beak off the anchor, so beakX is the anchor's centre minus the
// bubble's left edge.
TEST(TipPlacement, AboveElseBelowElseAboveOverflowingAndPushedInsideSideways)
{
    const QSizeF bubble(100, 37);
    const QRectF screen(0, 0, 1000, 800);
    const struct
    {
        // Printed with a failed check, since the loop runs every row through the same three lines.
        const char* what;
        QRectF anchor;
        QRectF available;
        QPointF topLeft;
        // The edge that carries the beak: bottom when the bubble sits above its anchor, top when
        // it sits below.
        Edge pointing;
        // Measured from the bubble's left edge, not from the screen's. At the right edge the
        // centre 980 would give a left of 930, which is pushed back to 900, so the beak lands at
        // 980 - 900 = 80.
        double beakX;
    } cases[] = {
        {"room above", {400, 300, 40, 20}, screen, {370, 255}, Edge::bottom, 50},
        {"at the top", {400, 10, 40, 20}, screen, {370, 38}, Edge::top, 50},
        {"no room either way", {400, 10, 40, 20}, {0, 0, 1000, 70}, {370, -35}, Edge::bottom, 50},
        {"at the right edge", {960, 300, 40, 20}, screen, {900, 255}, Edge::bottom, 80},
        {"at the left edge", {0, 300, 20, 20}, screen, {0, 255}, Edge::bottom, 10},
        {"wider than the screen", {40, 300, 20, 20}, {0, 0, 80, 800}, {-20, 255}, Edge::bottom, 70},
        {"a screen left of the first", {-1900, 300, 40, 20}, {-1920, 0, 1920, 1080}, {-1920, 255}, Edge::bottom, 40},
    };
    for (const auto& c : cases) {
        // With the anchor at y 10, above would start at 10 - 8 - 37 = -35, so the bubble goes
        // below at 30 + 8 = 38. In the 70 high area that would end at 75, so it goes back above
        // and overflows. A bubble wider than the area keeps its right end inside: 80 - 100 = -20.
        const TipPlacement p = TipPlacement::place(bubble, c.anchor, c.available);
        EXPECT_EQ(p.topLeft, c.topLeft) << c.what;
        EXPECT_EQ(p.pointing, c.pointing) << c.what;
        EXPECT_DOUBLE_EQ(p.beakX, c.beakX) << c.what;
    }
}

// A line is 14 px high at text size 100, and 23 px are added to the lines whatever the size. The
// text wraps within 260 px, and what does not fit into two lines is cut with an ellipsis.
TEST(TipBubbleLayout, OneLineIs37HighAndLongTextsWrapToTwoLinesAndAreCut)
{
    const TipBubbleLayout one = TipBubbleLayout::make(QStringLiteral("Crop"), std::nullopt, 100);
    EXPECT_EQ(one.lines, QStringList{"Crop"});
    EXPECT_DOUBLE_EQ(one.size().height(), 37); // 14 + 6 + 6 + 11
    // The 24 px are the room beside the text, both sides together.
    EXPECT_DOUBLE_EQ(one.size().width(), one.font.advance(QStringLiteral("Crop")) + 24);

    EXPECT_EQ(TipContent::shortcutText(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)), "Ctrl+Shift+Z");
    EXPECT_EQ(TipContent::shortcutText(QKeySequence(Qt::ALT | Qt::Key_Left)), "Alt+Left");
    const TipBubbleLayout keyed = TipBubbleLayout::make(QStringLiteral("Crop"), QStringLiteral("Ctrl+K"), 100);
    // A shortcut adds a gap of 8 px and its own advance to the same line.
    EXPECT_DOUBLE_EQ(keyed.size().width(), one.size().width() + 8 + keyed.font.advance(QStringLiteral("Ctrl+K")));

    // Just the line height grows with the text size, 14 * 1.5 = 21; the 23 px around it stay.
    EXPECT_DOUBLE_EQ(TipBubbleLayout::make(QStringLiteral("Crop"), std::nullopt, 150).size().height(), 21 + 23);

    // The space at the end lets repeated(4) below join whole words. It is also why the wrapped
    // lines are compared with the trimmed sentence.
    const QString sentence = QStringLiteral("Keeps the folder structure of dropped folders in the output ");
    const TipBubbleLayout two = TipBubbleLayout::make(sentence, std::nullopt, 100);
    ASSERT_EQ(two.lines.size(), 2);
    EXPECT_LE(two.textWidth, 260);
    EXPECT_EQ(two.lines.join(' '), sentence.trimmed());
    EXPECT_DOUBLE_EQ(two.size().height(), 28 + 23);

    const TipBubbleLayout cut = TipBubbleLayout::make(sentence.repeated(4), std::nullopt, 100);
    ASSERT_EQ(cut.lines.size(), 2);
    EXPECT_TRUE(cut.lines[1].endsWith(QChar(0x2026))) << qPrintable(cut.lines[1]);
    // The ellipsis counts towards the limit, so the cut has to leave room for it.
    EXPECT_LE(cut.font.advance(cut.lines[1]), 260);
}

// Two controls side by side in an active window, a fake clock, the real tip window.
struct TipStage
{
    // Declared before the window, so it is destroyed after the window and the buttons whose tips
    // were attached with it.
    MemoryDefaultsStore store;
    QWidget window;
    QPushButton* crop = new QPushButton(QStringLiteral("A"), &window);
    QPushButton* rotate = new QPushButton(QStringLiteral("B"), &window);
    // Seconds, moved by the tests alone. Tests set it before sending the event whose time matters.
    double clock = 100;

    TipStage()
    {
        // The window is shared by the whole process, so what an earlier test left showing or
        // pending must not reach this one. The clock is set after the reset and reads this stage's
        // member through the captured pointer.
        TipWindow::shared().reset();
        TipWindow::shared().setClock([this] { return clock; });
        // Puts the buttons' top at 300 + 40 = 340 on the screen, which leaves more than the 45 px
        // a one-line bubble needs above them.
        window.setGeometry(200, 300, 300, 100);
        crop->setGeometry(10, 40, 60, 30);
        rotate->setGeometry(80, 40, 60, 30);
        Tip::attach(crop, {QStringLiteral("Crop"), QStringLiteral("Ctrl+K"), std::nullopt, false}, store);
        Tip::attach(rotate, {QStringLiteral("Rotate")}, store);
        window.show();
        QApplication::setActiveWindow(&window);
        // Tips wait only in an active window, so the tests built on this stage depend on the
        // activation having arrived.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Runs before the members are destroyed, while the clock and the buttons still exist.
    ~TipStage() { TipWindow::shared().reset(); }

    TipHost& host(QWidget* control) { return Tip::of(control)->host(); }
    void enter(QWidget* control) { sendPlain(control, QEvent::Enter); }
    void leave(QWidget* control) { sendPlain(control, QEvent::Leave); }
    // sendEvent delivers before it returns, so a test can check the host's state on the next line
    // without running the event loop.
    static void sendPlain(QWidget* control, QEvent::Type type)
    {
        QEvent event(type);
        QCoreApplication::sendEvent(control, &event);
    }
    std::optional<QString> showing() const { return TipWindow::shared().showingText(); }
};

// The time since the last tip went away decides the delay: 0.5 s after it the next tip comes at
// once, 0.8 s after it the full second is due again. A tip still on screen counts as no gap at
// all.
TEST(Tip, RestOneSecondThenTheNextAtOnceThenAfterAGapOneSecondAgain)
{
    TipStage s;
    s.enter(s.crop);
    // pendingDelay is empty when nothing is waiting, which differs from a wait of 0.0 that has yet
    // to run.
    EXPECT_EQ(s.host(s.crop).pendingDelay(), 1.0);
    s.host(s.crop).runPendingNow();
    EXPECT_EQ(s.showing(), "Crop");

    // The 100 s the tip was on screen do not matter; the gap counts from this leave.
    s.clock = 200;
    s.leave(s.crop);
    EXPECT_FALSE(s.showing());
    s.clock = 200.5;
    // 200.5 - 200 = 0.5 s since the tip was hidden.
    s.enter(s.rotate);
    EXPECT_EQ(s.host(s.rotate).pendingDelay(), 0.0);
    s.host(s.rotate).runPendingNow();
    EXPECT_EQ(s.showing(), "Rotate");
    s.enter(s.crop); // while a tip shows, the next one waits for nothing
    EXPECT_EQ(s.host(s.crop).pendingDelay(), 0.0);
    s.leave(s.crop);
    EXPECT_FALSE(s.host(s.crop).pendingDelay()); // leaving cancels the wait
    EXPECT_EQ(s.showing(), "Rotate");            // and hides only its own text

    s.clock = 201;
    s.leave(s.rotate);
    s.clock = 201.8; // 0.8 s without a tip
    s.enter(s.crop);
    EXPECT_EQ(s.host(s.crop).pendingDelay(), 1.0);
}

TEST(Tip, TheBubbleSits8PxAboveItsControlInTheSharedWindow)
{
    TipStage s;
    s.enter(s.crop);
    s.host(s.crop).runPendingNow();
    QWidget* panel = TipWindow::shared().panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    const Qt::WindowFlags flags = panel->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));

    const TipBubbleView* bubble = TipWindow::shared().bubble();
    // Everything is compared in screen coordinates: the control through mapToGlobal, the bubble by
    // adding the panel's position to its rectangle inside the panel.
    const QRect control(s.crop->mapToGlobal(QPoint(0, 0)), s.crop->size());
    const QRectF onScreen = bubble->bubbleRect().translated(panel->pos());
    // The bubble's rectangle includes the beak, so its bottom is the beak's tip. The checks allow
    // 1 px for rounding to whole window positions.
    EXPECT_NEAR(onScreen.bottom(), control.top() - 8, 1);
    EXPECT_EQ(bubble->pointing(), Edge::bottom);
    // beakX counts from the bubble's left edge, so adding the two gives the beak's place on the
    // screen, which must be the control's middle.
    EXPECT_NEAR(onScreen.left() + *bubble->beakX(), control.left() + control.width() / 2.0, 1);
    EXPECT_EQ(bubble->layout().shortcut, "Ctrl+K");
    // Showing a tip must not take activation from the control's window, or the tip would hide
    // itself.
    EXPECT_NE(QApplication::activeWindow(), panel);
    EXPECT_TRUE(panel->mask().isEmpty()); // the offscreen platform blends

    // Where the window system does not blend, the window is cut to the bubble: no black frame.
    TipWindow::shared().setTranslucentWindows(false);
    // The mask is looked at after another tip has been shown, not right after the switch.
    s.enter(s.rotate);
    s.host(s.rotate).runPendingNow();
    const QRegion mask = panel->mask();
    const QRectF drawn = TipWindow::shared().bubble()->bubbleRect();
    EXPECT_TRUE(mask.contains(drawn.center().toPoint()));
    EXPECT_FALSE(mask.contains(QPoint(2, 2)));
    // QRect's bottom is the last row inside, QRectF's is the edge itself, so 1 px is allowed for
    // rounding outwards.
    EXPECT_LE(mask.boundingRect().bottom(), drawn.bottom() + 1);
}

TEST(Tip, AnInactiveWindowShowsNoneAndAPressKeyOrWheelOrDeactivationHides)
{
    TipStage s;
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    s.enter(s.crop);
    // No wait is even started while another window is active, so there is nothing to cancel later.
    EXPECT_FALSE(s.host(s.crop).pendingDelay());
    QApplication::setActiveWindow(&s.window);
    TipWindow::shared().show(QStringLiteral("Crop"), std::nullopt, nullptr, QRect(0, 0, 10, 10), 100); // no screen
    EXPECT_FALSE(s.showing());
    QWidget unshown;
    // showNow skips the wait, so this reaches the showing step itself, where a control without a
    // shown window has no place to put a bubble.
    Tip::attach(&unshown, {QStringLiteral("Nowhere")}, s.store)->host().showNow(); // in no shown window
    EXPECT_FALSE(s.showing());

    // Shows the tip afresh before each kind of input. The assertion leaves just this lambda when
    // it fails, and the test goes on.
    const auto showCrop = [&] {
        s.enter(s.crop);
        s.host(s.crop).runPendingNow();
        ASSERT_EQ(s.showing(), "Crop");
    };
    showCrop();
    // The key goes to the window and the click below to the other button, so the tip reacts to
    // input that never reaches its own control.
    QTest::keyClick(&s.window, Qt::Key_A);
    EXPECT_FALSE(s.showing());
    showCrop();
    QTest::mouseClick(s.rotate, Qt::LeftButton);
    EXPECT_FALSE(s.showing());
    showCrop();
    QWheelEvent wheel(QPointF(5, 5), s.crop->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(s.crop, &wheel);
    EXPECT_FALSE(s.showing());
    // Input is watched just while a tip shows; hiding must end it.
    EXPECT_FALSE(TipWindow::shared().isWatchingInput());
    showCrop();
    // Emits the application's signal by hand, as the test cannot make the whole application
    // inactive.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(s.showing());
    EXPECT_FALSE(TipWindow::shared().panel()->isVisible());
}

// A leave is matched by text, not by control: it hides the tip when the showing text equals that
// of the control left. Two controls with equal texts therefore hide each other's tip.
TEST(Tip, LeavingEitherOfTwoControlsWithTheSameTextHidesItButNeverAnothersText)
{
    TipStage s;
    Tip::of(s.rotate)->setContent({QStringLiteral("Crop")});
    s.enter(s.crop);
    s.host(s.crop).runPendingNow();
    s.leave(s.rotate);
    EXPECT_FALSE(s.showing());

    Tip::of(s.rotate)->setContent({QStringLiteral("Rotate")});
    s.enter(s.crop);
    s.host(s.crop).runPendingNow();
    s.leave(s.rotate);
    EXPECT_EQ(s.showing(), "Crop");
}

TEST(Tip, NewWordsWhileItsTipShowsHideTheOldOnesInsteadOfLeavingThemBehind)
{
    TipStage s;
    s.enter(s.crop);
    s.host(s.crop).runPendingNow();
    // A control whose words change under the mouse ("Pause" becoming "Resume"): its old tip would
    // otherwise stay on screen, since leaving hides only the text the control has now.
    Tip::of(s.crop)->setContent({QStringLiteral("Crop Again")});
    EXPECT_FALSE(s.showing());
    // At this point no tip shows; the second change below, made while "Crop Again" is up, is the
    // one that must leave it alone.
    Tip::of(s.rotate)->setContent({QStringLiteral("Rotate Left")}); // another control's words: no effect
    s.enter(s.crop);
    s.host(s.crop).runPendingNow();
    Tip::of(s.rotate)->setContent({QStringLiteral("Rotate Right")});
    EXPECT_EQ(s.showing(), "Crop Again");
}

TEST(Tip, ThePreferenceIsFollowedLiveAndTheDescriptionStays)
{
    TipStage s;
    s.enter(s.crop);
    s.host(s.crop).runPendingNow();
    // Writing the preference hides the tip that is up, with no leave or other event in between.
    s.store.setBool(HoverLabelPrefs::key, false);
    EXPECT_FALSE(s.showing());
    s.leave(s.crop);
    s.enter(s.crop);
    EXPECT_FALSE(s.host(s.crop).pendingDelay());
    // The spoken description does not depend on the preference, so screen readers keep it with
    // hover labels off.
    EXPECT_EQ(s.crop->accessibleDescription(), "Crop");

    s.store.setBool(HoverLabelPrefs::key, true);
    Tip::of(s.rotate)->setContent({QStringLiteral("Rotate"), std::nullopt, std::nullopt, true}); // suppressed
    s.enter(s.rotate);
    EXPECT_FALSE(s.host(s.rotate).pendingDelay());

    // Attaching again replaces the content of the tip the control already has. The reason given to
    // exempt is not shown or spoken.
    Tip::attach(s.rotate, TipContent::exempt(QStringLiteral("the row explains itself")), s.store);
    EXPECT_EQ(s.rotate->accessibleDescription(), "");
    s.enter(s.rotate);
    EXPECT_FALSE(s.host(s.rotate).pendingDelay()); // no words: never a bubble
}

// An exempt tip has no words to speak, yet a hint the control's owner gave stays; a hint the tip
// gave itself goes when the tip becomes exempt, and a preference change keeps both rules.
TEST(Tip, AnExemptTipKeepsTheOwnersSpokenHintButTakesBackItsOwn)
{
    TipStage s;
    // Replaces the "Crop" the tip set when it was attached, so the description is now the owner's
    // and no longer the tip's own text.
    s.crop->setAccessibleDescription(QStringLiteral("Sorts the pictures by this column"));
    Tip::attach(s.crop, TipContent::exempt(QStringLiteral("the heading's own word names it")), s.store);
    EXPECT_EQ(s.crop->accessibleDescription(), "Sorts the pictures by this column");
    // Both directions are written, since a change that refreshes the description could wipe or
    // replace the owner's text.
    s.store.setBool(HoverLabelPrefs::key, false);
    s.store.setBool(HoverLabelPrefs::key, true);
    EXPECT_EQ(s.crop->accessibleDescription(), "Sorts the pictures by this column");

    EXPECT_EQ(s.rotate->accessibleDescription(), "Rotate");
    Tip::attach(s.rotate, TipContent::exempt(QStringLiteral("the glyph says it")), s.store);
    EXPECT_EQ(s.rotate->accessibleDescription(), "");
    Tip::attach(s.rotate, {QStringLiteral("Turn")}, s.store);
    EXPECT_EQ(s.rotate->accessibleDescription(), "Turn");
}

// The arbiter's cursor has to be set again around a tip's showing: once at once, once a little
// later and once on hiding, which makes the counts 1, 2 and 3.
TEST(Tip, TheArbitersPointerComesBackAfterShowAgainLaterAndAfterHide)
{
    RecordingArbiter fake;
    TipStage s;
    PointerArbiter::shared().claim(QUuid::createUuid(), 0, QCursor(Qt::PointingHandCursor), &s.window);
    // Drops what the claim itself recorded, so the counts below start at zero.
    fake.set.clear();
    s.enter(s.crop);
    s.host(s.crop).runPendingNow();
    EXPECT_EQ(fake.set.size(), 1);
    // This one waits in real time with the event loop running; the stage's clock has no part in
    // it. The hide follows afterwards, so that its own entry is the third.
    QTRY_COMPARE_WITH_TIMEOUT(fake.set.size(), 2, 2000);
    TipWindow::shared().hide();
    EXPECT_EQ(fake.set.size(), 3);
    EXPECT_EQ(fake.last(), Qt::PointingHandCursor);
}

// A forced tip is a child drawn in the scene, not the shared window. It is chosen by text: the
// control whose tip has exactly the forced words gets a bubble.
TEST(Tip, AForcedTipIsDrawnInPlaceAboveItsControlWhateverThePreference)
{
    MemoryDefaultsStore store;
    store.setBool(HoverLabelPrefs::key, false);
    QWidget scene;
    scene.resize(300, 200);
    auto* control = new QPushButton(&scene);
    control->setGeometry(100, 120, 60, 30);
    Tip* tip = Tip::attach(control, {QStringLiteral("Crop")}, store);

    Tip::setForcedTip(&scene, QStringLiteral("Rotate"));
    EXPECT_FALSE(tip->forcedBubble());
    Tip::setForcedTip(&scene, QStringLiteral("Crop"));
    const TipBubbleView* bubble = tip->forcedBubble();
    ASSERT_TRUE(bubble);
    // The bubble's rectangle is moved by the view's position to compare it in the scene's
    // coordinates, where the control's top is 120 and its middle 100 + 30 = 130.
    const QRectF drawn = bubble->bubbleRect().translated(bubble->pos());
    EXPECT_NEAR(drawn.bottom(), 120 - 8, 0.5); // the beak's tip 8 px above the control
    EXPECT_NEAR(drawn.center().x(), 130, 0.5);

    // Two lines move up by the same 45 px, reaching down over the control's top.
    tip->setContent({QStringLiteral("Crop to the aspect ratio of the first picture of the batch, keeping its centre")});
    // Forces again with the new words, since the old forced text "Crop" no longer matches this
    // tip.
    Tip::setForcedTip(&scene, tip->content().text);
    const QRectF twoLines = tip->forcedBubble()->bubbleRect().translated(tip->forcedBubble()->pos());
    // The 45 px are a one-line bubble's 37 plus the gap of 8. Two lines are 28 + 23 = 51 high, so
    // from 75 they reach 126, past the control's top at 120.
    EXPECT_NEAR(twoLines.top(), 120 - 45, 0.5);
    EXPECT_GT(twoLines.bottom(), 120);

    Tip::setForcedTip(&scene, std::nullopt);
    EXPECT_FALSE(tip->forcedBubble());
}

}
