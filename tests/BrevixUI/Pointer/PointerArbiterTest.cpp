#include "BrevixUI/Pointer/DrawnPointers.h"
#include "BrevixUI/Pointer/PointerArbiter.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/PointerFakes.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <memory>

namespace {

// A thumbnail asking for the pointing hand inside a stage asking for the open hand.
struct HandStage
{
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
    EXPECT_EQ(s.fake.set, (QList<Qt::CursorShape>{Qt::OpenHandCursor, Qt::PointingHandCursor, Qt::OpenHandCursor,
                                                  Qt::ArrowCursor}));
}

TEST(PointerArbiter, NothingChangesWhileAButtonIsHeldUntilTheFirstClaimAfter)
{
    HandStage s;
    s.enterStage();
    s.moveOverThumbnail();
    s.fake.buttons = true;
    s.fake.set.clear();
    s.moveOffThumbnail();
    s.leaveStage();
    s.enterStage();
    EXPECT_TRUE(s.fake.set.isEmpty());
    s.fake.buttons = false;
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
    arbiter.claim(id, 0, QCursor(Qt::SizeHorCursor), nullptr);
    fake.current = QCursor(Qt::IBeamCursor); // something else set the pointer
    arbiter.refresh();
    EXPECT_EQ(fake.last(), Qt::SizeHorCursor);
    EXPECT_EQ(fake.set.size(), 3);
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
    arbiter.claim(b, 1, QCursor(Qt::SizeVerCursor), nullptr); // later but shallower
    EXPECT_EQ(arbiter.topCursor()->shape(), Qt::SizeHorCursor);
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
    PointerCursor::of(s.thumbnail)->setCursor(std::nullopt);
    EXPECT_EQ(s.fake.last(), Qt::ClosedHandCursor);
    PointerCursor::of(s.thumbnail)->setCursor(QCursor(Qt::PointingHandCursor));
    EXPECT_EQ(s.fake.last(), Qt::PointingHandCursor);
    delete s.thumbnail;
    EXPECT_EQ(s.fake.last(), Qt::ClosedHandCursor);
    s.stage.hide();
    EXPECT_EQ(s.fake.last(), Qt::ArrowCursor);
    EXPECT_FALSE(PointerArbiter::shared().topCursor());
}

TEST(PointerArbiter, TheDefaultSetterSetsTheWindowsCursorAndLeavesATextFieldItsOwn)
{
    PointerArbiter::shared().reset();
    PointerArbiter::shared().setButtonsDown([] { return false; });
    QWidget window;
    auto* field = new QLineEdit(&window);
    const QUuid id = QUuid::createUuid();
    PointerArbiter::shared().claim(id, 0, QCursor(Qt::OpenHandCursor), &window);
    EXPECT_EQ(window.cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor);
    PointerArbiter::shared().release(id);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor); // the arrow unsets it
    PointerArbiter::shared().reset();
}

TEST(DrawnPointers, ABlackGlyphWithAWhiteRimTwiceAsDenseWithItsHotSpot)
{
    const QImage image = DrawnPointers::outlinedSymbol(QStringLiteral("plus.magnifyingglass"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(36, 36)); // (16 + 2) points a side at 2x
    EXPECT_EQ(image.devicePixelRatio(), 2);
    int black = 0, white = 0;
    const QImage straight = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < straight.height(); ++y) {
        for (int x = 0; x < straight.width(); ++x) {
            const QColor c = straight.pixelColor(x, y);
            if (c.alpha() < 250)
                continue;
            const bool rim = x < 2 || y < 2 || x >= 34 || y >= 34; // the outer point: white only
            if (c.lightness() < 20) {
                ++black;
                EXPECT_FALSE(rim) << x << "," << y;
            } else if (c.lightness() > 235) {
                ++white;
            }
        }
    }
    EXPECT_GT(black, 60);
    EXPECT_GT(white, 60);

    const QCursor zoom = DrawnPointers::zoomIn();
    EXPECT_EQ(zoom.shape(), Qt::BitmapCursor);
    EXPECT_EQ(zoom.hotSpot(), QPoint(8, 8)); // 0.42 x 18, rounded
    EXPECT_EQ(DrawnPointers::rotate().hotSpot(), QPoint(9, 9));
    EXPECT_TRUE(PointerArbiter::samePointer(DrawnPointers::diagonalNWSE(), DrawnPointers::diagonalNWSE()));
    EXPECT_FALSE(PointerArbiter::samePointer(DrawnPointers::diagonalNWSE(), DrawnPointers::diagonalNESW()));
    EXPECT_EQ(DrawnPointers::outlinedCursor(QStringLiteral("no.such.symbol"), {0.5, 0.5}).shape(), Qt::CrossCursor);
}

}
