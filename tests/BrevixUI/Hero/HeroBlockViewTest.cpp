// The block as a widget: never hit by the pointer, sized by its plan, speaking its summary (also
// through its design-contract tag and to assistive technology), easing only what moves.
#include "BrevixUI/ContractProbe/ContractProbe.h"
#include "BrevixUI/Hero/HeroBlockTexts.h"
#include "BrevixUI/Hero/HeroBlockView.h"
#include "BrevixUI/Look/TextScale.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "HeroModes.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QPalette>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <functional>

using namespace HeroTestModes;

// The mode is set before the height is asked for, because the height depends on it. The plan's
// height is a real number and is rounded up, so that a plan 120.2 high gets 121 pixels and its
// last row isn't cut off.
TEST(HeroBlockView, LetsClicksThroughAndIsAsTallAsItsPlan)
{
    HeroBlockView view;
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    view.setMode(working());
    view.resize(980, view.heightForWidth(980));
    EXPECT_EQ(view.heightForWidth(980), int(std::ceil(view.plan().height)));
    const int full = view.heightForWidth(980);
    view.setCompact(true);
    EXPECT_LT(view.heightForWidth(980), full);
    // The size hint must agree with the view's own height for that width, or a layout that uses
    // the hint would give the block the wrong height.
    EXPECT_EQ(view.sizeHint().height(), view.heightForWidth(view.sizeHint().width()));
}

// The store is declared before the view and so outlives it, which matters because the view goes on
// following the store after followTextScale returns.
TEST(HeroBlockView, TextsFollowTheStoredTextSizeButTheNumberDoesNot)
{
    MemoryDefaultsStore store;
    HeroBlockView view;
    view.setMode(saved());
    view.resize(980, 300);
    view.followTextScale(store);
    // The heights are copied as plain numbers, since the plan they come from is replaced when the
    // text size changes.
    const double eyebrowBefore = view.plan().eyebrow->runs[0].box.height();
    const double numberBefore = view.plan().number.runs[0].box.height();
    // Nothing is called on the view after this write: it has to notice the change in the store and
    // make a new plan by itself.
    store.setDouble(TextScale::key, 200);
    // At 200 percent the eyebrow should be about twice as high; the factor of 1.8 leaves room for
    // line heights that don't grow in exact proportion.
    EXPECT_GT(view.plan().eyebrow->runs[0].box.height(), eyebrowBefore * 1.8);
    EXPECT_DOUBLE_EQ(view.plan().number.runs[0].box.height(), numberBefore);
}

TEST(HeroBlockView, SummaryFollowsModeAndDiagnosisAndKeepsItsTagTruthful)
{
    HeroBlockView view;
    // The tag is given its text only once, here. From then on the view itself must renew that text
    // with each change of mode or diagnosis, while the tag's name stays "hero".
    ContractProbe::tag(&view, QStringLiteral("hero"), view.summaryText());
    const HeroBlock::Queued queued{QStringLiteral("31.52 MB"), 12, 9};
    view.setMode(queued);
    EXPECT_EQ(view.summaryText(), QString::fromUtf8("12 images · 9 worth fixing 31.52 MB"));
    EXPECT_EQ(ContractProbe::textOf(&view), view.summaryText());
    view.setShowsDiagnosis(false);
    EXPECT_EQ(view.summaryText(), QString::fromUtf8("12 images · queued 31.52 MB"));
    EXPECT_EQ(ContractProbe::textOf(&view), view.summaryText());
    EXPECT_EQ(ContractProbe::tagOf(&view), "hero");
}

// Easing starts when one working state follows another. The first setMode only provides the state
// to ease from.
TEST(HeroBlockView, WorkingFiguresEaseInUnlessMotionIsReduced)
{
    HeroBlockView view;
    view.resize(980, 300);
    view.setMode(working(2, 12));
    view.setMode(working(3, 12));
    // No event has been processed since the change, so the animation can't have reached its end
    // yet.
    EXPECT_LT(view.motionProgress(), 1);
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, which the animation needs to advance. The limit of 3000 ms turns
    // an animation that never ends into a failure on the next check instead of a hang.
    while (view.motionProgress() < 1 && clock.elapsed() < 3000)
        QTest::qWait(20);
    EXPECT_EQ(view.motionProgress(), 1);

    // A change that is not one of the moving figures shows at once.
    view.setMode(saved());
    EXPECT_EQ(view.motionProgress(), 1);

    DesignEnvironment::setReduceMotion(&view, true);
    view.setMode(working(2, 12));
    // The step from 2 to 4 is the same kind of change that eased above, so only the reduced motion
    // setting can bring it to its end at once.
    view.setMode(working(4, 12));
    EXPECT_EQ(view.motionProgress(), 1);
}

TEST(HeroBlockView, AnEasingFrameRepaintsAllThatChangesAndLittleMore)
{
    // Every pixel that differs from one frame to the next, the last included, lies in the area
    // the frame repaints; the still parts (the eyebrow, most of the scrim) are not in it.
    const HeroBlock::Working from = working(2, 12);
    const HeroBlock::Working figures = nextWorking();
    // Copied from the starting state with only the count altered, from 2 to 9 of 12, so the bar is
    // all that moves.
    HeroBlock::Working bar = from;
    bar.done = 9;
    const struct {
        const char* name;
        HeroBlock::Working to;
    } cases[] = {{"figures, line and bar", figures}, {"the bar alone", bar}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeroBlockView view;
        view.setMode(from);
        view.resize(980, view.heightForWidth(980));
        view.setMode(c.to);
        // The animation is found as a child object of the view by its type, so a second
        // QVariantAnimation in the view would make this lookup ambiguous.
        auto* motion = view.findChild<QVariantAnimation*>();
        ASSERT_NE(motion, nullptr);
        // Once paused, the animation moves only through setCurrentTime, and the frames compared
        // don't depend on the speed of the machine.
        motion->pause();
        ASSERT_LT(view.motionProgress(), 1);
        // Taken once, before the first frame: this one area has to cover the changes of all the
        // frames that follow.
        const QRegion area = view.easingArea();
        qint64 areaPixels = 0;
        // The rectangles of a QRegion don't overlap, so their sizes add up to its true area.
        for (const QRect& r : area)
            areaPixels += qint64(r.width()) * r.height();
        // Without this bound, an area covering the whole view would pass the pixel check below
        // without proving anything.
        EXPECT_LT(areaPixels, qint64(view.width()) * view.height() / 3);
        QImage before = view.grab().toImage();
        for (const int ms : {HeroBlock::motionMilliseconds / 4, HeroBlock::motionMilliseconds / 2,
                             HeroBlock::motionMilliseconds}) {
            motion->setCurrentTime(ms);
            const QImage after = view.grab().toImage();
            // The loops read both images at the same coordinates, so a difference in size would
            // lead to reads outside one of them.
            ASSERT_EQ(after.size(), before.size());
            int outside = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != before.pixel(x, y) && !area.contains(QPoint(x, y)))
                        ++outside;
            EXPECT_EQ(outside, 0) << "at " << ms << " ms";
            // Each frame is compared with the one just before it, as on a screen, and not with the
            // first.
            before = after;
        }
        // Setting the time to the full duration ends the animation even though it was paused.
        EXPECT_EQ(view.motionProgress(), 1);
    }
}

TEST(HeroBlockView, AChangeOfModeRepaintsOnlyWhatChangesYetLeavesNothingStaleOnScreen)
{
    // What the window holds after each change (its backing store, painted only where the view
    // asked) is what a whole paint of the block gives: at the first frame of the change, half way
    // and at its end, also when a new mode cuts an easing change short.
    const HeroBlock::Working figures = nextWorking();
    // Copied from the state that comes before it in its sequence, so that only the bar differs
    // when it cuts the easing short.
    HeroBlock::Working barOnly = figures;
    barOnly.done = 4;
    const struct {
        const char* name;
        // The first mode is the state shown at the start and each later one is a change. A list of
        // three therefore interrupts the easing of its second mode.
        QList<HeroBlock::Mode> modes;
    } cases[] = {
        {"the bar alone", {working(2, 12), working(9, 12)}},
        {"figures, line and bar", {working(2, 12), figures}},
        {"another file", {working(2, 12), working(2, 12, QStringLiteral("a-much-longer-name-than-before.jpg"))}},
        {"cut short, then a shorter figure", {working(2, 12), figures, working(9, 12)}},
        {"cut short by a change of the bar alone", {working(2, 12), figures, barOnly}},
        {"working to saved", {working(11, 12), saved()}},
        {"a picture's result comes", {HeroBlock::Picture{pictureLine(QStringLiteral("PNG"), true)},
                                      HeroBlock::Picture{converted()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The block lies over a picture, here one of a single colour.
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(90, 120, 150));
        window.setPalette(palette);
        HeroBlockView view(&window);
        view.setMode(c.modes.first());
        window.resize(980, view.heightForWidth(980));
        // The window has no layout, so the view is placed by hand, after the window has taken its
        // height from the first mode.
        view.setGeometry(window.rect());
        window.show();
        // Until the window is exposed there may be nothing painted to read back.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* motion = view.findChild<QVariantAnimation*>();
        ASSERT_NE(motion, nullptr);
        // Processing events lets the pending repaints happen, each limited to the area the view
        // asked for. Pixels the view forgot to ask for keep their old contents and show up in the
        // grabbed image.
        const auto onScreen = [&window] {
            QCoreApplication::processEvents();
            return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        // A grab of the widget paints everything anew, whatever was asked for, and so gives the
        // correct picture. Both images are converted to one format so that only their colours can
        // differ.
        const auto whole = [&window] { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); };
        // The two ways of taking the image must agree before any change; otherwise a later
        // difference would say nothing about repainting.
        ASSERT_EQ(onScreen(), whole());
        for (qsizetype i = 1; i < c.modes.size(); ++i) {
            view.setMode(c.modes.at(i));
            // A change that shows at once may leave the animation stopped, and Qt refuses to pause
            // a stopped animation and prints a warning.
            if (motion->state() == QAbstractAnimation::Running)
                motion->pause();
            EXPECT_EQ(onScreen(), whole()) << "first frame of change " << i;
            // The loop leaves an easing change here, half way through, so the next mode in the
            // list cuts it short.
            motion->setCurrentTime(HeroBlock::motionMilliseconds / 2);
            EXPECT_EQ(onScreen(), whole()) << "half way through change " << i;
        }
        // Only the last change is run to its end; the earlier ones were interrupted.
        motion->setCurrentTime(HeroBlock::motionMilliseconds);
        EXPECT_EQ(onScreen(), whole()) << "at the end";
    }
}

TEST(HeroBlockView, EachChangeIsLaidOutAndRepaintedAsFreshLayoutsOfBothStatesWould)
{
    // The block lays out each new state from the plan it held before; what it shows and what it
    // paints again must be what a layout of both states from nothing gives, through changes of
    // mode, text size, width and form.
    MemoryDefaultsStore store;
    HeroBlockView view;
    view.resize(980, 300);
    view.followTextScale(store);
    // Its percentage matches the one in converted(), so the later step to the picture moves the
    // same figure to another place. That is where reusing a piece of the old plan could go wrong.
    Working seventySeven = working();
    seventySeven.percent = minus("77%");
    // The name has to be cut to fit. The later step that reuses it in the narrow view changes the
    // count while the long name stays the same.
    const Working longName = working(2, 12, QStringLiteral("a-much-longer-name-than-the-block-has-room-for-at-all.jpg"));
    // The steps run in this order on one view, each starting from the state the previous one left.
    // Moving or removing a step changes what the later ones test.
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"working", [&] { view.setMode(working(2, 12)); }},
        {"the bar alone", [&] { view.setMode(working(9, 12)); }},
        {"a picture later", [&] { view.setMode(nextWorking()); }},
        {"another file", [&] { view.setMode(longName); }},
        {"narrower", [&] { view.resize(420, 300); }},
        {"a name cut short changes", [&] { view.setMode(working(3, 12, longName.currentFile)); }},
        {"wider", [&] { view.resize(980, 300); }},
        {"the figure", [&] { view.setMode(seventySeven); }},
        {"the figure in the pill", [&] { view.setMode(HeroBlock::Picture{converted()}); }},
        {"the compact form", [&] { view.setCompact(true); }},
        {"a result goes stale", [&] {
             HeroBlock::PictureLine stale = converted();
             stale.isStale = true;
             view.setMode(HeroBlock::Picture{stale});
         }},
        {"saved, compact", [&] { view.setMode(saved()); }},
        {"the full form", [&] { view.setCompact(false); }},
        {"a larger text size", [&] { store.setDouble(TextScale::key, 200); }},
        {"changed since saved", [&] { view.setMode(saved(12, 1)); }},
        {"the usual text size", [&] { store.setDouble(TextScale::key, 100); }},
        {"queued", [&] { view.setMode(HeroBlock::Queued{QStringLiteral("31.52 MB"), 12, 9}); }},
        {"no diagnosis", [&] { view.setShowsDiagnosis(false); }},
        {"a set", [&] { view.setMode(set()); }},
        {"nothing won", [&] { view.setMode(HeroBlock::NoWin{3}); }},
    };
    // Builds a plan from the current inputs alone, with no earlier plan to start from. The text
    // size is read from the store and not from the view, so a view that missed a change there is
    // found out.
    const auto fresh = [&view, &store] {
        return HeroBlock::plan({view.mode(), view.showsDiagnosis(), view.isCompact(),
                                TextScale::effectivePercent(TextScale::storedPercent(store)),
                                DesignEnvironment::values(&view).colors()(QStringLiteral("onMedia")),
                                double(view.width())});
    };
    HeroBlock::Plan before = fresh();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const HeroBlock::Plan after = fresh();
        EXPECT_EQ(view.plan(), after);
        // The member works from the plan the view now holds and the function from two fresh plans.
        // Equal areas show that the shortcut neither misses a repaint nor adds one.
        EXPECT_EQ(view.changeArea(before), HeroBlockView::changeArea(before, after, view.rect()));
        // The fresh plan becomes the earlier state of the next step, so a mistake in the view's
        // own plan can't carry over into the expected values.
        before = after;
    }
}

TEST(HeroBlockView, APaintOfPartOfTheBlockDrawsThatPartAsAWholePaintDoes)
{
    // Parts wholly outside the painted area are skipped: what is painted must not show it,
    // whether the area cuts through a part, grazes one, or holds only the scrim.
    const struct {
        const char* name;
        HeroBlock::Mode mode;
    } modes[] = {{"working", working(5, 12)}, {"saved", saved()}, {"picture", HeroBlock::Picture{converted()}}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        HeroBlockView view;
        view.setMode(m.mode);
        view.resize(980, view.heightForWidth(980));
        // A reference into the view, which is why neither the mode nor the size may change while
        // the areas are being worked out.
        const HeroBlock::Plan& plan = view.plan();
        // toAlignedRect rounds outwards to whole pixels, so the strip placed just past the right
        // edge really lies outside the figure's frame.
        const QRect number = plan.number.frame.toAlignedRect();
        QList<QRect> areas = {
            QRect(0, 0, view.width(), 6),                                          // the top edge
            QRect(number.left(), number.center().y(), number.width() / 2, 3),      // through the figure
            QRect(number.right() + 1, number.top(), 3, number.height()),           // just past it
            QRect(view.width() - 40, 0, 40, view.height()),                        // the scrim alone
        };
        // Only some modes have a line. The area starts one pixel above it and ends about half its
        // height short of the bottom: for a frame 20 high, the cut runs 10 above the lower edge,
        // through the letters.
        if (plan.line)
            areas.append(plan.line->frame.toAlignedRect().adjusted(0, -1, 0, -plan.line->frame.height() / 2));
        // QWidget::render puts the region's top left corner at the given offset. Passing that same
        // corner keeps each pixel at its own coordinates, so a part can be compared directly with
        // the whole.
        const auto render = [&view](const QRegion& region) {
            QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
            // A transparent start makes a part that was wrongly skipped show as a difference from
            // the whole paint.
            image.fill(Qt::transparent);
            view.render(&image, region.boundingRect().topLeft(), region); // where it lies in the block
            return image;
        };
        const QImage whole = render(view.rect());
        for (const QRect& area : areas) {
            const QImage part = render(area);
            // An area may reach beyond the view, where the images have no pixels to read.
            const QRect inside = area & view.rect();
            int differing = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    differing += part.pixel(x, y) != whole.pixel(x, y);
            EXPECT_EQ(differing, 0) << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        }
    }
}

// The block's interface is queried once and kept through all three modes, as a screen reader would
// keep it, so its children have to follow the mode.
TEST(HeroBlockView, AssistiveTechnologyReadsThePictureAreaAsOneElement)
{
    HeroBlockView view;
    view.resize(980, 300);
    view.setMode(HeroBlock::Picture{converted()});
    QAccessibleInterface* block = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(block, nullptr);
    // Sizes, formats and saving are read as one sentence, not as separate pieces.
    ASSERT_EQ(block->childCount(), 1);
    EXPECT_EQ(block->child(0)->role(), QAccessible::StaticText);
    EXPECT_EQ(block->child(0)->text(QAccessible::Name),
              "Original PNG, saved as JPEG, 4.82 megabytes to 1.11 megabytes, 77 percent smaller");

    // The same element objects follow the block into the working state.
    view.setMode(working(2, 12));
    // The working state has four elements, with the progress bar last; its value carries the count
    // in words.
    ASSERT_EQ(block->childCount(), 4);
    QAccessibleInterface* bar = block->child(3);
    EXPECT_EQ(bar->role(), QAccessible::ProgressBar);
    EXPECT_EQ(bar->text(QAccessible::Name), "Compressing");
    EXPECT_EQ(bar->text(QAccessible::Value), "2 of 12 done");
    // indexOfChild must be the inverse of child, since assistive technology uses both to find its
    // way among the elements.
    EXPECT_EQ(block->indexOfChild(bar), 3);
    view.setMode(saved());
    // The saved state has no bar. The pointer held from before must still be usable and answer
    // that it is no longer valid, so the element object may not simply be deleted with the change
    // of mode.
    EXPECT_FALSE(bar->isValid());
}
