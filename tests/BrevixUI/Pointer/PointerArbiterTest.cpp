/*
 * Checks how competing requests for a pointer are settled and what the drawn pointers look like.
 * Widgets claim through PointerCursor as hover events reach them, or a test claims directly by id,
 * and the shared arbiter picks the deepest, then the latest. A RecordingArbiter notes each pointer
 * set, so the tests see needless changes as well as wrong ones. The arbiter is one for the whole
 * process, so whoever changes its operations must reset it afterwards. The last test examines the
 * cursor images pixel by pixel.
 */
#include "BrevixUI/Pointer/DrawnPointers.h"
#include "BrevixUI/Pointer/PointerArbiter.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/PointerFakes.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A thumbnail asking for the pointing hand inside a stage asking for the open hand.
struct HandStage
{
    // Comes before the stage so that the arbiter is already replaced when claims begin and is
    // reset only after the widgets are gone.
    RecordingArbiter fake;
    QWidget stage;
    QWidget* thumbnail = new QWidget(&stage);

    HandStage()
    {
        stage.resize(300, 200);
        thumbnail->setGeometry(10, 10, 80, 60);
        PointerCursor::attach(&stage, QCursor(Qt::OpenHandCursor));
        PointerCursor::attach(thumbnail, QCursor(Qt::PointingHandCursor));
    }

    // These four send what Qt would send, the inner widget first and the stage after it. The
    // stage's later event is what tests that a renewed outer claim does not overtake a deeper one.
    void enterStage() { hoverEvent(&stage, QEvent::HoverEnter); }
    void moveOverThumbnail()
    {
        hoverEvent(thumbnail, QEvent::HoverEnter);
        hoverEvent(&stage, QEvent::HoverMove);
    }
    void moveOffThumbnail()
    {
        hoverEvent(thumbnail, QEvent::HoverLeave);
        hoverEvent(&stage, QEvent::HoverMove);
    }
    void leaveStage() { hoverEvent(&stage, QEvent::HoverLeave); }
};

TEST(PointerArbiter, TheDeepestRequestWinsThenTheOuterThenTheArrow)
{
    HandStage s;
    // The thumbnail is one level below its window, and this is the depth its claims are weighed
    // by.
    EXPECT_EQ(PointerCursor::depthAt(s.thumbnail), 1);
    s.enterStage();
    EXPECT_EQ(s.fake.last(), Qt::OpenHandCursor);
    s.moveOverThumbnail();
    // The stage's own hover movement renews its claim, but the deeper thumbnail still wins.
    EXPECT_EQ(s.fake.last(), Qt::PointingHandCursor);
    s.moveOffThumbnail();
    EXPECT_EQ(s.fake.last(), Qt::OpenHandCursor);
    s.leaveStage();
    EXPECT_EQ(s.fake.last(), Qt::ArrowCursor);
    // Seven hover events led to only four settings: a claim that leaves the winner as it was does
    // not touch the pointer.
    EXPECT_EQ(s.fake.set, (QList<Qt::CursorShape>{Qt::OpenHandCursor, Qt::PointingHandCursor, Qt::OpenHandCursor,
                                                  Qt::ArrowCursor}));
}

TEST(PointerArbiter, NothingChangesWhileAButtonIsHeldUntilTheFirstClaimAfter)
{
    HandStage s;
    s.enterStage();
    s.moveOverThumbnail();
    s.fake.buttons = true;
    // Forgets the settings made so far, so the checks below see only what happens from the press
    // on.
    s.fake.set.clear();
    s.moveOffThumbnail();
    s.leaveStage();
    s.enterStage();
    EXPECT_TRUE(s.fake.set.isEmpty());
    s.fake.buttons = false;
    // After the button goes up the open hand is due but not yet shown. Releasing an unknown id
    // must not bring it out; the stage's next movement does, because it renews a claim.
    PointerArbiter::shared().release(QUuid::createUuid()); // no claim of that id: no refresh
    EXPECT_TRUE(s.fake.set.isEmpty());
    hoverEvent(&s.stage, QEvent::HoverMove);
    EXPECT_EQ(s.fake.set, QList<Qt::CursorShape>{Qt::OpenHandCursor});
}

TEST(PointerArbiter, AnIdleRefreshSetsNothingButCatchesAPointerChangedBehindItsBack)
{
    RecordingArbiter fake;
    PointerArbiter& arbiter = PointerArbiter::shared();
    arbiter.refresh();
    ASSERT_EQ(fake.set, QList<Qt::CursorShape>{Qt::ArrowCursor}); // first time: nothing recorded yet
    arbiter.refresh();
    EXPECT_EQ(fake.set.size(), 1);

    const QUuid id = QUuid::createUuid();
    // This claim makes the second setting. The third comes from the refresh that finds an I-beam
    // where it had set a resize pointer.
    arbiter.claim(id, 0, QCursor(Qt::SizeHorCursor), nullptr);
    fake.current = QCursor(Qt::IBeamCursor); // something else set the pointer
    arbiter.refresh();
    EXPECT_EQ(fake.last(), Qt::SizeHorCursor);
    EXPECT_EQ(fake.set.size(), 3);
    // The current pointer already matches here, so only the cleared record makes the arbiter set
    // it a fourth time.
    arbiter.clearShown(); // told that the pointer may have changed: set again
    arbiter.refresh();
    EXPECT_EQ(fake.set.size(), 4);
}

TEST(PointerArbiter, AmongEqualDepthsTheLatestClaimOrRenewalWins)
{
    RecordingArbiter fake;
    PointerArbiter& arbiter = PointerArbiter::shared();
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    arbiter.claim(a, 2, QCursor(Qt::SizeHorCursor), nullptr);
    arbiter.claim(b, 2, QCursor(Qt::SizeVerCursor), nullptr);
    EXPECT_EQ(arbiter.topCursor()->shape(), Qt::SizeVerCursor);
    arbiter.claim(a, 2, QCursor(Qt::SizeHorCursor), nullptr); // renewed
    EXPECT_EQ(arbiter.topCursor()->shape(), Qt::SizeHorCursor);
    // Claiming again under the same id replaces the old claim, so b moves from depth 2 to 1 and
    // loses although it is the newest.
    arbiter.claim(b, 1, QCursor(Qt::SizeVerCursor), nullptr); // later but shallower
    EXPECT_EQ(arbiter.topCursor()->shape(), Qt::SizeHorCursor);
    // Renewals count like first claims, which is how the order among equals is told.
    EXPECT_EQ(arbiter.counter(), 4);
}

TEST(PointerCursor, AChangedRequestUnderTheMouseShowsAtOnceAndNoneOrRemovalReleases)
{
    HandStage s;
    s.stage.show(); // so that hiding it is an event
    s.enterStage();
    s.moveOverThumbnail();
    PointerCursor::of(&s.stage)->setCursor(QCursor(Qt::ClosedHandCursor));
    EXPECT_EQ(s.fake.last(), Qt::PointingHandCursor); // the thumbnail still wins
    // An empty request gives up the claim while the mouse is still over the thumbnail, and the
    // stage's closed hand, set earlier but covered, comes through.
    PointerCursor::of(s.thumbnail)->setCursor(std::nullopt);
    EXPECT_EQ(s.fake.last(), Qt::ClosedHandCursor);
    PointerCursor::of(s.thumbnail)->setCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(s.fake.last(), Qt::PointingHandCursor);
    // Deleting a child also takes it out of its parent, so the stage does not delete it again. The
    // fixture's pointer must not be used after this.
    delete s.thumbnail;
    EXPECT_EQ(s.fake.last(), Qt::ClosedHandCursor);
    s.stage.hide();
    EXPECT_EQ(s.fake.last(), Qt::ArrowCursor);
    EXPECT_FALSE(PointerArbiter::shared().topCursor());
}

TEST(PointerArbiter, TheDefaultSetterSetsTheWindowsCursorAndLeavesATextFieldItsOwn)
{
    // No recording fake here: the reset leaves the arbiter's own setter in place. The buttons are
    // reported as up so that the real mouse cannot hold a change back.
    PointerArbiter::shared().reset();
    PointerArbiter::shared().setButtonsDown([] { return false; });
    QWidget window;
    auto* field = new QLineEdit(&window);
    const QUuid id = QUuid::createUuid();
    PointerArbiter::shared().claim(id, 0, QCursor(Qt::OpenHandCursor), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::OpenHandCursor);
    // A child inherits its window's cursor only while it has none of its own, and a line edit sets
    // an I-beam for itself.
    EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor);
    PointerArbiter::shared().release(id);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor); // the arrow unsets it
    PointerArbiter::shared().reset();
}

// Every drawn pointer at 1x and 2x: 16 pt of symbol on a canvas 2 pt larger, counted in device
// pixels; the hot spot in device pixels; a dark glyph whose every solid pixel is bordered by solid
// pixels (the light outline), with nothing dark in the outer point.
TEST(DrawnPointers, BuiltForTheScreensPixelRatioDarkInsideALightOutline)
{
    // A plain function pointer is enough, since the makers share one signature: a pixel ratio in,
    // a reference to a kept cursor out.
    struct Case
    {
        const char* name;
        const QCursor& (*make)(double);
        QPointF hotSpot; // fraction of the canvas
    };
    const Case cases[] = {
        {"rotate", DrawnPointers::rotate, {0.5, 0.5}},
        {"diagonalNWSE", DrawnPointers::diagonalNWSE, {0.5, 0.5}},
        {"diagonalNESW", DrawnPointers::diagonalNESW, {0.5, 0.5}},
        {"zoomIn", DrawnPointers::zoomIn, {0.42, 0.42}},
    };
    for (const Case& c : cases) {
        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio) + "x");
            const QCursor& cursor = c.make(ratio);
            ASSERT_EQ(cursor.shape(), Qt::BitmapCursor);
            const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            const int side = 18 * ratio;
            ASSERT_EQ(image.size(), QSize(side, side));
            // The hot spot is rounded to whole pixels: for zoomIn 0.42 × 18 = 7.56 gives 8 at 1x,
            // and 0.42 × 36 = 15.12 gives 15 at 2x.
            EXPECT_EQ(cursor.hotSpot(), QPoint(int(std::lround(c.hotSpot.x() * side)), int(std::lround(c.hotSpot.y() * side))));
            int dark = 0, light = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const QColor px = image.pixelColor(x, y);
                    // Soft edge pixels are neither solid glyph nor solid outline and are left out
                    // of both counts.
                    if (px.alpha() < 250)
                        continue;
                    if (px.lightness() > 235)
                        ++light;
                    if (px.lightness() >= 20)
                        continue;
                    ++dark;
                    // One point is as many pixels as the ratio. A dark pixel that keeps this
                    // distance from the edges also has its four neighbours inside the image.
                    EXPECT_FALSE(x < ratio || y < ratio || x >= side - ratio || y >= side - ratio) << x << "," << y;
                    for (const QPoint n : {QPoint(x - 1, y), QPoint(x + 1, y), QPoint(x, y - 1), QPoint(x, y + 1)})
                        EXPECT_GE(image.pixelColor(n).alpha(), 200) << "bare glyph edge at " << x << "," << y;
                }
            }
            // An area grows with the square of the ratio, so the least count is 12 at 1x and 48 at
            // 2x. Without it an empty picture would pass the loops above.
            EXPECT_GT(dark, 12 * ratio * ratio);
            EXPECT_GT(light, 12 * ratio * ratio);
        }
    }
    // Made once per ratio and kept.
    EXPECT_EQ(&DrawnPointers::rotate(1), &DrawnPointers::rotate(1));
    // Addresses are compared, not looks: a caller may hold the returned reference, and each ratio
    // has its own cursor.
    EXPECT_NE(&DrawnPointers::rotate(1), &DrawnPointers::rotate(2));
    // Drawn pointers all report the shape BitmapCursor, so telling two diagonals apart takes more
    // than comparing shapes.
    EXPECT_TRUE(PointerArbiter::samePointer(DrawnPointers::diagonalNWSE(1), DrawnPointers::diagonalNWSE(1)));
    EXPECT_FALSE(PointerArbiter::samePointer(DrawnPointers::diagonalNWSE(1), DrawnPointers::diagonalNESW(1)));
    // An unknown symbol name yields the system's cross instead of an empty picture.
    EXPECT_EQ(DrawnPointers::outlinedCursor(QStringLiteral("no.such.symbol"), {0.5, 0.5}, 1).shape(), Qt::CrossCursor);
}

}
