/*
 * Checks the segmented choice on two levels. The pure planning function is given labels, a font, a
 * selection, a hovered index and a width, and its rectangles, sizes and colour tokens are compared
 * with worked numbers. The widget is then driven with mouse, hover, key and accessibility events
 * aimed at its own plan, while an owner outside it holds the value and records what is written.
 * Tests that override the text scale clear it before they end, since it outlives the controls.
 */
#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Pointer/PointerCensus.h"
#include "BrevixUI/Pointer/Tip.h"
#include "BrevixUI/Pointer/TipBubble.h"
#include "BrevixUI/SettingsRail/RailSegmented.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/widgets/KeyboardFocus.h"

#include <QAccessible>
#include <QHoverEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum class Effort { fast, balanced, thorough };

// The third text is the option's tip, not its label. The forced tip test depends on the two being
// different.
const QList<RailOption<Effort>> effortOptions{
    {Effort::fast, "Fast", "Saves quickly."},
    {Effort::balanced, "Balanced", "A fair trade."},
    {Effort::thorough, "Thorough", "Smallest files."},
};

// The owner's side of the binding: the value and every write, repeats included.
struct Owner
{
    Effort value = Effort::balanced;
    QList<Effort> writes;

    // Both functions keep a pointer to this owner, so it has to outlive the control and must not
    // be moved. That is why the tests declare the owner before the control.
    RailBinding<Effort> binding()
    {
        return {[this] { return value; }, [this](const Effort& v) {
                    value = v;
                    writes.append(v);
                }};
    }
};

UIFont words(double percent = 100)
{
    // Scaled by hand: 13 points at 100 % and 26 at 200 %. The planning tests can thus vary the
    // size without touching the shared override.
    return UIFont(RailSegmentedPlan::wordSize * percent / 100, Tokens::FontWeight::medium);
}

void hover(QWidget& widget, std::optional<QPointF> at)
{
    // Only the first position carries the point; the global and the old one stay at (-1, -1). No
    // value means that the pointer has left. The event is delivered before the call returns, so
    // the plan can be read straight after.
    QHoverEvent event(at ? QEvent::HoverMove : QEvent::HoverLeave, at.value_or(QPointF(-1, -1)), QPointF(-1, -1),
                      QPointF(-1, -1));
    QCoreApplication::sendEvent(&widget, &event);
}

QStringList tokens(const RailSegmentedPlan& plan)
{
    QStringList list;
    for (const RailSegmentFace& face : plan.segments)
        list.append(face.textToken);
    return list;
}

}

TEST(RailSegmentedPlan, HuggingSegmentsAreTheirWordsPlusPadding)
{
    const QStringList labels{"Fast", "Balanced", "Thorough"};
    // The 500 is more room than the words need. Hugging segments ignore the excess, as the width
    // of the track below shows.
    const RailSegmentedPlan plan = planRailSegmented(labels, words(), 1, std::nullopt, true, 500);
    double sum = 0;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // The word's advance plus 12 on each side.
        EXPECT_DOUBLE_EQ(plan.segments[i].rect.width(), words().advance(labels[i]) + 24);
        EXPECT_EQ(plan.segments[i].text, labels[i]);
        sum += plan.segments[i].rect.width();
    }
    // Three segments have two gaps of 2 between them, and the track keeps a rim of 2 at either
    // end, which makes the 4.
    EXPECT_DOUBLE_EQ(plan.track.width(), sum + 2 * 2 + 4);
    EXPECT_GE(plan.track.height(), 34);
    // The 34 of the track less the rim of 2 above and below.
    EXPECT_DOUBLE_EQ(plan.segments[0].rect.height(), 30);
    EXPECT_EQ(plan.segments[1].rect.left(), plan.segments[0].rect.right() + 2);
    // Only the selected segment has a plate.
    EXPECT_EQ(QList<bool>({plan.segments[0].plate, plan.segments[1].plate, plan.segments[2].plate}),
              QList<bool>({false, true, false}));
}

TEST(RailSegmentedPlan, WordsAtTwiceTheSizeMakeTallerSegments)
{
    const RailSegmentedPlan plan = planRailSegmented({"Fast", "Balanced"}, words(200), 0, std::nullopt, false, 400);
    EXPECT_DOUBLE_EQ(plan.segments[0].font.pixelSize(), 26);
    EXPECT_GT(plan.segments[0].rect.height(), 30);
    EXPECT_DOUBLE_EQ(plan.track.height(), plan.segments[0].rect.height() + 4);
}

TEST(RailSegmentedPlan, StretchedSegmentsShareTheWidthAndLongWordsShrinkThenCut)
{
    const QString longWord = "Considerably longer";
    const double natural = words().advance(longWord);
    // The control width that leaves each of two segments the given word room: both rooms, one gap
    // of 2 and the rim's 4. A room of 50 needs 106. At 100 % the word may fill its segment, so no
    // padding is added.
    const auto segments = [](double wordRoom) { return 2 * wordRoom + 2 + 4; };
    // Room for three quarters of the word: it shrinks and stays whole.
    const double roomy = natural * 0.75;
    RailSegmentedPlan plan = planRailSegmented({"A", longWord}, words(), 0, std::nullopt, false, segments(roomy));
    EXPECT_DOUBLE_EQ(plan.segments[0].rect.width(), plan.segments[1].rect.width());
    EXPECT_EQ(plan.segments[1].text, longWord);
    // Three quarters of 13 is 9.75. The search for a size may stop a little beside it, hence the
    // quarter point, but the word must still fit its room, as the next check demands.
    EXPECT_NEAR(plan.segments[1].font.pixelSize(), 13 * 0.75, 0.25);
    EXPECT_LE(plan.segments[1].font.advance(longWord), roomy + 0.01);
    // The short word that fitted shrinks with it: one size for the whole control.
    EXPECT_EQ(plan.segments[0].text, "A");
    EXPECT_DOUBLE_EQ(plan.segments[0].font.pixelSize(), plan.segments[1].font.pixelSize());

    // Room for a third: half size at most, then cut with an ellipsis, on one line.
    const double tight = natural / 3;
    plan = planRailSegmented({"A", longWord}, words(), 0, std::nullopt, false, segments(tight));
    // A third of the room would call for about 4.3 points, but shrinking stops at half of 13. At
    // 6.5 the word is still too wide, so the rest is cut.
    EXPECT_DOUBLE_EQ(plan.segments[1].font.pixelSize(), 6.5);
    EXPECT_DOUBLE_EQ(plan.segments[0].font.pixelSize(), 6.5);
    EXPECT_TRUE(plan.segments[1].text.endsWith(QChar(0x2026))) << plan.segments[1].text.toStdString();
    EXPECT_FALSE(plan.segments[1].text.contains('\n'));
    EXPECT_LE(plan.segments[1].font.advance(plan.segments[1].text), tight + 0.01);

    // At the width it asks for, every segment holds the widest word: nothing shrinks.
    const QSizeF ideal = planRailSegmented({"A", longWord}, words(), 0, std::nullopt, false, 0).idealSize;
    plan = planRailSegmented({"A", longWord}, words(), 0, std::nullopt, false, ideal.width());
    EXPECT_EQ(plan.segments[1].text, longWord);
    EXPECT_DOUBLE_EQ(plan.segments[0].font.pixelSize(), 13);
}

// Stretched words keep clear of their neighbours by the room each side (none at 100 %, where a
// word may fill its segment, 12 at 200 %) plus the segments' gap: in the rail, "Balanced" and
// "Thorough" never touch at any text size.
// Where keeping the room would shrink the words below 11 of their 13 points (the six formats at
// 200 %), the room gives way first, and never more than it must.
TEST(RailSegmentedPlan, StretchedNeighboursKeepApartAsTheWordsGrow)
{
    // Nothing at 100 %, then 12 points more for each further 100 %, so 6 at 150 %.
    EXPECT_DOUBLE_EQ(stretchedWordRoom(words(100)), 0);
    EXPECT_DOUBLE_EQ(stretchedWordRoom(words(150)), 6);
    EXPECT_DOUBLE_EQ(stretchedWordRoom(words(200)), 12);
    // The clear space between neighbouring words, not between their segments. Each word is centred
    // and reaches half its advance to either side: with centres 100 apart and words 60 and 40
    // wide, 100 - 20 - 30 leaves 50.
    const auto gapsBetween = [](const RailSegmentedPlan& plan) {
        QList<double> gaps;
        for (qsizetype i = 0; i + 1 < plan.segments.size(); ++i) {
            const RailSegmentFace& left = plan.segments[i];
            const RailSegmentFace& right = plan.segments[i + 1];
            gaps.append(right.rect.center().x() - right.font.advance(right.text) / 2
                        - (left.rect.center().x() + left.font.advance(left.text) / 2));
        }
        return gaps;
    };
    const QStringList efforts{"Fast", "Balanced", "Thorough"};
    const QStringList formats{"JPEG", "PNG", "WebP", "AVIF", "HEIC", "JXL"};
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        // The width the control gets in the rail at this text size: the rail's own width, which
        // depends on the scale, less 32.
        const double railContent = BrevixTokens::Metrics::railWidthAt(percent) - 32;
        const double room = stretchedWordRoom(words(percent));
        const RailSegmentedPlan effort = planRailSegmented(efforts, words(percent), 1, std::nullopt, false, railContent);
        // Each of the two words keeps its room on the side facing the other, so the room counts
        // twice: at 200 % that is 2 * 12 plus the segments' gap. The 0.01 absorbs rounding.
        for (const double gap : gapsBetween(effort))
            EXPECT_GE(gap, 2 * room + RailSegmentedPlan::gap - 0.01);
        const RailSegmentedPlan format = planRailSegmented(formats, words(percent), 0, std::nullopt, false, railContent);
        // Six words in the same width: here the size is what must hold, at least 11 of the 13
        // points, so 22 at 200 %. Only the plain gap is asked for below, because the room may have
        // been given up.
        EXPECT_GE(format.segments[0].font.pixelSize(), 11 * percent / 100 - 0.01);
        for (const double gap : gapsBetween(format))
            EXPECT_GE(gap, RailSegmentedPlan::gap);
        // Tighter than the least size allows: the room is gone and the words shrink, never overlapping.
        const RailSegmentedPlan tight = planRailSegmented(efforts, words(percent), 1, std::nullopt, false, railContent * 0.5);
        // Half the width cannot be met by giving up the room alone, so the size has to fall below
        // that floor.
        EXPECT_LT(tight.segments[0].font.pixelSize(), 11 * percent / 100);
        for (const double gap : gapsBetween(tight))
            EXPECT_GE(gap, RailSegmentedPlan::gap - 0.01);
    }
}

TEST(RailSegmentedPlan, SelectedThenHoveredWordsAreText1)
{
    const QStringList labels{"A", "B", "C"};
    // The selection is 0 and the pointer is on 2: both words are text1, though only the selected
    // one has a plate.
    EXPECT_EQ(tokens(planRailSegmented(labels, words(), 0, 2, false, 300)), QStringList({"text1", "text2", "text1"}));
    // Hovering the selected segment adds nothing, since its word is text1 already.
    EXPECT_EQ(tokens(planRailSegmented(labels, words(), 0, 0, false, 300)), QStringList({"text1", "text2", "text2"}));
    // A selection that matches no option leaves every segment unselected.
    const RailSegmentedPlan none = planRailSegmented(labels, words(), std::nullopt, std::nullopt, false, 300);
    // The missing selection is passed as no value, so the first segment must not be picked as a
    // fallback.
    EXPECT_EQ(tokens(none), QStringList({"text2", "text2", "text2"}));
    for (const RailSegmentFace& face : none.segments)
        EXPECT_FALSE(face.plate);
}

TEST(RailSegmented, AClickWritesEvenTheSelectedValueAndNothingWhenDisabled)
{
    MemoryDefaultsStore store;
    Owner owner;
    RailSegmented<Effort> control("Effort", effortOptions, owner.binding(), true, "controlRest", false, store);
    // The widget is never shown here, so it is given a size by hand; the clicks are aimed at the
    // plan made for this size.
    control.resize(300, control.sizeHint().height());
    const RailSegmentedPlan plan = control.plan();

    // The owner starts on balanced, so this click repeats the value it already has and must still
    // be written.
    QTest::mouseClick(&control, Qt::LeftButton, {}, plan.segments[1].rect.center().toPoint());
    QTest::mouseClick(&control, Qt::LeftButton, {}, plan.segments[2].rect.center().toPoint());
    // A press on one segment released on another is no click.
    QTest::mousePress(&control, Qt::LeftButton, {}, plan.segments[0].rect.center().toPoint());
    // Neither the pressed segment nor the one under the release is written, so the list below
    // holds the first two clicks only.
    QTest::mouseRelease(&control, Qt::LeftButton, {}, plan.segments[1].rect.center().toPoint());
    EXPECT_EQ(owner.writes, QList<Effort>({Effort::balanced, Effort::thorough}));
    // The mouse chooses without moving the keyboard focus here.
    EXPECT_FALSE(control.hasFocus());

    RailSegmented<Effort> disabled("Effort", effortOptions, owner.binding(), false, "controlRest", false, store);
    disabled.resize(300, disabled.sizeHint().height());
    QTest::mouseClick(&disabled, Qt::LeftButton, {}, disabled.plan().segments[0].rect.center().toPoint());
    // The disabled control is bound to the same owner, so a write from it would make this 3.
    EXPECT_EQ(owner.writes.size(), 2);
    EXPECT_EQ(disabled.focusPolicy() & Qt::TabFocus, Qt::TabFocus); // a Tab stop again once enabled
}

// Owners tell the control after every sync of theirs (in a running batch, many a second): only a
// selection that really moved is drawn again.
TEST(RailSegmented, IsDrawnAgainOnlyWhenItsSelectionMoved)
{
    MemoryDefaultsStore store;
    Owner owner;
    RailSegmented<Effort> control("Effort", effortOptions, owner.binding(), true, "controlRest", false, store);
    control.resize(300, control.sizeHint().height());
    control.show();
    // Paint events come only once the window is really on screen; counting earlier would give
    // zeros that prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    // Watches the control from outside. Each paint event adds 1, any other event 0, and returning
    // false lets all of them go on to the control, so the count does not disturb the drawing.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Installed after the window is exposed, so the paints delivered before this point are not
    // counted.
    control.installEventFilter(&counter);
    // The count for a single telling: reset, tell, then run the events. A widget's update only
    // posts a paint, so without processEvents the count could be 0 even when a redraw was asked
    // for.
    const auto paintsAfterTelling = [&] {
        counter.paints = 0;
        control.selectionDidChange();
        QCoreApplication::processEvents();
        return counter.paints;
    };
    // The first telling may draw although the value is unchanged; from then on each telling is
    // measured against the one before.
    EXPECT_GT(paintsAfterTelling(), 0) << "the first time";
    EXPECT_EQ(paintsAfterTelling(), 0) << "nothing moved";
    // Changed behind the control's back, as an owner would do it: no write passes through the
    // binding, so only the telling makes the control look again.
    owner.value = Effort::thorough;
    EXPECT_GT(paintsAfterTelling(), 0);
    EXPECT_EQ(paintsAfterTelling(), 0);
}

TEST(RailSegmented, HoverFollowsThePointerAndLeavingReturnsTheWordsToText2)
{
    MemoryDefaultsStore store;
    Owner owner;
    // The selection is put on the first segment so that its text1 stays put while the hover moves
    // over the other two.
    owner.value = Effort::fast;
    RailSegmented<Effort> control("Effort", effortOptions, owner.binding(), true, "controlRest", false, store);
    control.resize(300, control.sizeHint().height());
    const QList<RailSegmentFace> faces = control.plan().segments;

    hover(control, faces[1].rect.center());
    // No leave is sent between the two moves: going straight from one segment to the next must
    // return the first one's word to text2.
    hover(control, faces[2].rect.center());
    EXPECT_EQ(tokens(control.plan()), QStringList({"text1", "text2", "text1"}));
    // The same straight move reported leave-late: the newer enter still wins.
    control.hoverEntered(1);
    // Segment 1 has been entered by now, so this leave of 2 is out of date and must not clear the
    // newer hover.
    control.hoverLeft(2);
    EXPECT_EQ(control.hovered(), 1);
    // The pointer leaves the whole widget, so no segment stays hovered and only the selected word
    // keeps text1.
    hover(control, std::nullopt);
    EXPECT_EQ(tokens(control.plan()), QStringList({"text1", "text2", "text2"}));
}

TEST(RailSegmented, OneTabStopWhoseArrowsHomeAndEndMoveTheChoice)
{
    MemoryDefaultsStore store;
    Owner owner;
    QWidget window;
    auto* control = new RailSegmented<Effort>("Effort", effortOptions, owner.binding(), true, "controlRest", false, store,
                                              &window);
    control->resize(300, control->sizeHint().height());
    // The keys below test the control inside a window, with the focus really on it, so its place
    // is settled first.
    ASSERT_TRUE(giveKeyboardFocus(window, control));
    EXPECT_EQ(control->focusedChoice(), 1); // starts on the selection
    // From balanced to thorough: an arrow moves the focus and writes the new choice in the same
    // step.
    QTest::keyClick(control, Qt::Key_Right);
    QTest::keyClick(control, Qt::Key_Right); // stops at the end, writing nothing
    QTest::keyClick(control, Qt::Key_Space); // presses the chosen one again
    QTest::keyClick(control, Qt::Key_Left);
    QTest::keyClick(control, Qt::Key_Home);
    QTest::keyClick(control, Qt::Key_End);
    // Six keys make five writes. Right gives thorough, the second Right gives nothing, Space
    // repeats thorough, Left gives balanced, Home fast and End thorough. Keeping repeats in the
    // list is what makes the Space press visible.
    EXPECT_EQ(owner.writes,
              QList<Effort>({Effort::thorough, Effort::thorough, Effort::balanced, Effort::fast, Effort::thorough}));
    // The keyboard position has followed the choice to the last segment.
    EXPECT_EQ(control->focusedChoice(), 2);
}

TEST(RailSegmented, SpokenAsAGroupOfButtonsAndCensusedWithTheirExemption)
{
    MemoryDefaultsStore store;
    Owner owner;
    RailSegmented<Effort> control("Effort", effortOptions, owner.binding(), true, "controlRest", false, store);
    control.resize(300, control.sizeHint().height());
    control.show(); // the regions follow the size the widget is shown at

    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&control);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), "Effort");
    // The segments are parts of one widget, yet each is offered to a screen reader as a child of
    // its own, in the order of the options.
    ASSERT_EQ(group->childCount(), 3);
    QAccessibleInterface* thorough = group->child(2);
    EXPECT_EQ(thorough->role(), QAccessible::Button);
    EXPECT_EQ(thorough->text(QAccessible::Name), "Thorough");
    EXPECT_TRUE(group->child(1)->state().checked);
    EXPECT_FALSE(thorough->state().checked);
    // The press of a screen reader ends in the same write as a click of the mouse.
    thorough->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(owner.writes, QList<Effort>({Effort::thorough}));
    // The interface fetched before the press is asked again, so it has to read the current
    // selection and not a state stored when it was made.
    EXPECT_TRUE(thorough->state().checked);
    EXPECT_EQ(group->indexOfChild(thorough), 2);

    // The census sees three controls in one widget, so each segment must report a region of its
    // own.
    const QList<PointerCensus::Control> census = PointerCensus::controls(&control);
    ASSERT_EQ(census.size(), 3);
    for (qsizetype i = 0; i < census.size(); ++i) {
        // The options do carry tip texts, but the census lists no tip for them; the stated
        // exemption takes its place.
        EXPECT_EQ(census[i].exemption, QString("the segment's own word is its name"));
        EXPECT_FALSE(census[i].tip);
        // The regions are in the control's own coordinates and match the drawn segments exactly; a
        // stale region would miss the segment it stands for.
        EXPECT_EQ(census[i].frame, control.plan().segments[i].rect);
    }
}

TEST(RailSegmented, FollowsTheTextScale)
{
    MemoryDefaultsStore store;
    Owner owner;
    RailSegmented<Effort> control("Effort", effortOptions, owner.binding(), true, "canvas", true, store);
    const int normal = control.sizeHint().height();
    EXPECT_EQ(normal, 34);
    // The control already exists when the scale changes, so it must measure its words anew instead
    // of keeping the size it was built with.
    TextScale::setHarnessOverride(200);
    EXPECT_GT(control.sizeHint().height(), normal);
    // Twice the 13 points: the hugging words have room at their own size and do not shrink.
    EXPECT_DOUBLE_EQ(control.plan().segments[0].font.pixelSize(), 26);
    TextScale::setHarnessOverride(std::nullopt);
}

TEST(RailSegmented, AForcedTipNamingAnOptionsTipShowsAboveThatSegmentOnly)
{
    MemoryDefaultsStore store;
    Owner owner;
    QWidget window;
    window.resize(400, 200);
    // Set on the window and not on the control, which has to find it from inside the tree. It
    // matches the third option's tip text.
    Tip::setForcedTip(&window, QStringLiteral("Smallest files."));
    auto* control = new RailSegmented<Effort>("Effort", effortOptions, owner.binding(), true, "controlRest", false, store,
                                              &window);
    // 360 wide leaves (360 - 4 - 2 * 2) / 3, about 117, for each segment, so the third segment's
    // centre is well away from the control's and a bubble centred on the control would fail.
    control->setGeometry(20, 120, 360, 34);
    window.show();
    ASSERT_TRUE(control->forcedBubble());
    const TipBubbleView* bubble = control->forcedBubble();
    // The bubble hangs on the window, since it is drawn above the control and a child of the
    // control would be clipped at its edge.
    EXPECT_EQ(bubble->parentWidget(), &window);
    // Both rectangles are brought into the window's coordinates before they are compared: the
    // bubble's by its own position, the segment's by the control's corner at (20, 120).
    const QRectF drawn = bubble->bubbleRect().translated(bubble->pos());
    const QRectF third = control->plan().segments[2].rect.translated(20, 120);
    EXPECT_NEAR(drawn.center().x(), third.center().x(), 1);
    EXPECT_NEAR(drawn.bottom(), third.top() - 8, 1); // the beak ends 8 above the segment

    // A text no option has, or none, draws nothing.
    Tip::setForcedTip(&window, QStringLiteral("Thorough"));
    control->setGeometry(20, 120, 360, 35);
    EXPECT_FALSE(control->forcedBubble());
    Tip::setForcedTip(&window, std::nullopt);
    // The height goes to 35 and back to 34 because Qt sends no resize for an unchanged rectangle;
    // each change makes the control take a fresh look at the forced tip.
    control->setGeometry(20, 120, 360, 34);
    EXPECT_FALSE(control->forcedBubble());
    // The bubble is no control of the window: the census still lists the three segments only.
    EXPECT_EQ(PointerCensus::controls(&window).size(), 3);
}
