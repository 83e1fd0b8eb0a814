// The stage widget and its canvas: the proof rendered at 2x, the divider's drag through real
// mouse events, the segments, an unreadable original, and the held result the summary reads.

#include "BrevixUI/SplitPreview/SplitPreviewBinding.h"
#include "BrevixUI/SplitPreview/SplitPreviewCanvasView.h"
#include "BrevixUI/SplitPreview/SplitPreviewStageView.h"
#include "BrevixUI/SplitPreview/StagePictureLoader.h"

#include "BrevixUI/Look/BrevixTokens.h"
#include "BrevixUI/PreviewPictures/PreviewImages.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "SplitPreviewTestPictures.h"
#include "support/WaitFor.h"

#include <QAccessible>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

// Drives a real stage widget with pictures made in memory, checking it through rendered pixels,
// mouse and key events, and the lookups the summary uses. The fixture builds a stage of fixed size
// and scale and waits for its pictures, since they arrive after the plan is set. A canvas exists
// in the split segment and goes away in the others tested, so a canvas pointer must be fetched
// again after a plan changes the segment. The last test swaps in a loader that reports held bytes
// and follows them until the stage is destroyed.
class SplitPreviewViewFixture : public ::testing::Test
{
protected:
    MemoryDefaultsStore store;

    std::unique_ptr<SplitPreviewStageView> stage(ViewSegment segment)
    {
        auto view = std::make_unique<SplitPreviewStageView>(store, new StagePictureLoader(madeUpPictures()));
        DesignEnvironment::setDesignKitTheme(view.get(), BrevixTokens::theme(Tokens::blueAccent(), store, std::nullopt));
        DesignEnvironment::setColorScheme(view.get(), ColorScheme::dark);
        // A fixed scale of 2 keeps the pixel positions in the tests the same on whatever screen
        // runs them.
        view->setDisplayScale(2);
        view->resize(1000, 600);
        view->setPlan(comparingPlan(segment));
        // EXPECT and not ASSERT, because a fatal assertion returns void and this method returns
        // the view.
        EXPECT_TRUE(waitFor([&] { return view->hasPictures(); }));
        return view;
    }

    static QImage rendered(QWidget& view)
    {
        // The image is twice the view's size, and pixelColor counts device pixels, so 520 pt is
        // read at x 1040.
        QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::black);
        view.render(&image);
        return image;
    }
};

TEST_F(SplitPreviewViewFixture, SplitProofAtTwiceTheSize)
{
    auto view = stage(ViewSegment::split);
    ASSERT_TRUE(view->canvas());
    // The stage is 2000 × 1200 device pixels and the picture 1500 × 1000, so the scale is the
    // smaller of 1.33 and 1.2.
    EXPECT_DOUBLE_EQ(view->interaction().fitScale(), 1.2);
    const QImage image = rendered(*view);
    QDir().mkpath(QStringLiteral(TESSARY_PROOF_FOLDER));
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/split-preview-canvas@2x.png")));

    // The white line at device x 1040 (520 pt), the original left of it, the result right.
    const int y = 300; // 150 pt: clear of the tags and the handle
    EXPECT_GT(image.pixelColor(1040, y).lightness(), 240);
    EXPECT_GT(image.pixelColor(1000, y).red(), 150);
    EXPECT_LT(image.pixelColor(1000, y).blue(), 80);
    EXPECT_GT(image.pixelColor(1100, y).blue(), 150);
    EXPECT_LT(image.pixelColor(1100, y).red(), 80);
    // The handle is white at the middle of the line's height, beside the line.
    EXPECT_GT(image.pixelColor(1040 - 30, 600).lightness(), 240);
    // The mat beside the fitted picture (900 × 600 pt from x = 50).
    EXPECT_LT(image.pixelColor(40, y).lightness(), 30);

    QAccessibleInterface* element = QAccessible::queryAccessibleInterface(view->canvas());
    ASSERT_TRUE(element);
    EXPECT_EQ(element->text(QAccessible::Name), QStringLiteral("Before and after"));
    // The value tells the share on the result's side: the line rests at 0.52, leaving 48%.
    // Increasing it by a step of 5% moves the line left.
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("48% compressed"));
    element->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(element->text(QAccessible::Value), QStringLiteral("53% compressed"));
}

TEST_F(SplitPreviewViewFixture, DividerDragAndTheCanvasGoingAway)
{
    auto view = stage(ViewSegment::split);
    view->show();
    SplitPreviewCanvasView* canvas = view->canvas();
    ASSERT_TRUE(canvas);
    // 520 is exactly where the line rests, 0.52 of 1000, so the pointer and the line start
    // together and releasing at 620 must give 0.62.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(520, 100));
    EXPECT_TRUE(canvas->divider().isHeld());
    // Asserted because the next line dereferences the cursor.
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(canvas, QPoint(620, 100));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(620, 100));
    EXPECT_FALSE(canvas->divider().isHeld());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    EXPECT_NEAR(canvas->divider().fraction(), 0.62, 1e-9);

    // Another segment removes the canvas; split again starts at rest.
    view->setPlan(comparingPlan(ViewSegment::after));
    EXPECT_FALSE(view->canvas());
    view->setPlan(comparingPlan(ViewSegment::split));
    ASSERT_TRUE(view->canvas());
    // The canvas is a new one, so the 0.62 from the drag must not come back.
    EXPECT_EQ(view->canvas()->divider().fraction(), 0.52);
}

TEST_F(SplitPreviewViewFixture, BeforeSegmentShowsTheOriginalAndItsTag)
{
    auto view = stage(ViewSegment::before);
    EXPECT_FALSE(view->canvas());
    EXPECT_EQ(view->layers().tag, QStringLiteral("ORIGINAL"));
    const QImage image = rendered(*view);
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/split-preview-before@2x.png")));
    // Device x 1400 is 700 pt, right of where the split would show the result, so a warm colour
    // here means the original fills the whole picture.
    EXPECT_GT(image.pixelColor(1400, 300).red(), 150);
}

TEST_F(SplitPreviewViewFixture, UnreadableOriginalShowsTheNoticeAndLetsSpaceTravelOn)
{
    auto view = std::make_unique<SplitPreviewStageView>(store, new StagePictureLoader(madeUpPictures()));
    view->resize(600, 400);
    Stage::SplitPreviewPlan plan = comparingPlan(ViewSegment::split);
    // The made-up reader has no picture for this path. Pictures still count as delivered, so the
    // wait ends, but with no readable original among them.
    plan.item.sourceURL = QStringLiteral("/pictures/gone.jpg");
    view->setPlan(plan);
    ASSERT_TRUE(waitFor([&] { return view->hasPictures(); }));
    EXPECT_TRUE(view->layers().failureNotice);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(view.get(), &space);
    // An ignored key can go on to another handler; accepting it here would swallow Space although
    // there is nothing to zoom.
    EXPECT_FALSE(space.isAccepted());
    const QImage image = rendered(*view);
    EXPECT_TRUE(image.save(QStringLiteral(TESSARY_PROOF_FOLDER "/split-preview-unreadable@2x.png")));
}

TEST_F(SplitPreviewViewFixture, TheSummaryReadsTheHeldResultAsTheStageLastReceivedIt)
{
    // The stage's caches hold the last result while the picture is compressed again.
    auto view = std::make_unique<SplitPreviewStageView>(store, new StagePictureLoader([](const StagePictures::Request& request) {
        StagePictures::Pictures pictures;
        pictures.original = filled({150, 100}, QColor(200, 60, 40));
        pictures.held = PreviewImages::HeldBytes{request.item.sourceURL, PreviewImages::HoldKey(), 4321};
        return pictures;
    }));
    // Taken before the plan is set and kept past the view's end, so the lookups must read the
    // stage's present state at each call.
    const Stage::PreviewLookups lookups = heldResultLookups(view.get());
    int changes = 0;
    watchStagePictures(view.get(), [&changes] { ++changes; });
    Stage::SplitPreviewPlan plan = comparingPlan(ViewSegment::split);
    plan.item.stagedURL.reset(); // being compressed again: no result file
    ResultHold hold;
    hold.isActive = true;
    EXPECT_FALSE(lookups.result(plan.item, hold)); // nothing received yet
    view->setPlan(plan);
    ASSERT_TRUE(waitFor([&] { return view->hasPictures(); }));
    // At least one, since the number of notifications isn't part of the rule.
    EXPECT_GE(changes, 1);
    EXPECT_EQ(lookups.result(plan.item, hold), 4321);
    EXPECT_EQ(lookups.held(plan.item), 4321);
    hold.isActive = false;
    // The held size stands in for a result just while the hold is active.
    EXPECT_FALSE(lookups.result(plan.item, hold));
    BatchItem other = plan.item;
    other.sourceURL = QStringLiteral("/pictures/other.jpg");
    EXPECT_FALSE(lookups.held(other));
    // Once the stage is gone, only a picture's own result answers.
    view.reset();
    hold.isActive = true;
    EXPECT_FALSE(lookups.result(plan.item, hold));
    // A result of its own needs no stage, so the item's compressed size, 999, is what comes back.
    plan.item.stagedURL = resultPath;
    plan.item.compressedBytes = 999;
    EXPECT_EQ(lookups.result(plan.item, hold), 999);
}
