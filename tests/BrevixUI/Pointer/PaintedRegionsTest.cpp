/*
 * Checks that rectangles painted inside a single widget take part in pointer and tip handling as
 * if they were nested widgets. A stage with an open hand holds a sheet whose regions ask for other
 * pointers, and hover events sent by hand move the mouse over them. The pointer is read from the
 * recording arbiter and the tip from the shared TipWindow. Both are state of the whole process, so
 * the fixture resets them around each test.
 */
#include "BrevixUI/Pointer/PaintedRegions.h"
#include "BrevixUI/Pointer/PointerCursor.h"
#include "BrevixUI/Pointer/TipHost.h"
#include "BrevixUI/Pointer/TipWindow.h"
#include "BrevixUI/Pointer/PointerFakes.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// A painted sheet inside a pannable stage: tiles ask for the pointing hand, the sheet's own
// background for nothing, and one tile carries a tip.
struct PaintedStage
{
    // Declared first so that it takes over the arbiter before any widget can make a claim, and
    // lets go only after the stage is destroyed.
    RecordingArbiter fake;
    MemoryDefaultsStore store;
    QWidget stage;
    QWidget* sheet = new QWidget(&stage);
    PaintedRegions* regions;

    PaintedStage()
    {
        TipWindow::shared().reset();
        stage.setGeometry(100, 100, 400, 300);
        sheet->setGeometry(0, 0, 400, 300);
        PointerCursor::attach(&stage, QCursor(Qt::OpenHandCursor));
        regions = PaintedRegions::attach(sheet, store);
        // The rectangles are in the sheet's coordinates. The mark overlaps its tile from x = 80 to
        // 110, where its depth of 1 beats the tile's 0.
        regions->setRegions({
            {QStringLiteral("tile.1"), QRectF(10, 10, 100, 100), QCursor(Qt::PointingHandCursor), 0,
             TipContent{QStringLiteral("Open")}, PointerCensus::Kind::button},
            {QStringLiteral("tile.1.mark"), QRectF(80, 10, 30, 30), QCursor(Qt::ArrowCursor), 1, std::nullopt, std::nullopt},
        });
        stage.show();
        QApplication::setActiveWindow(&stage);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&stage));
        // (300, 200) lies outside both regions, so each test starts with the stage's open hand.
        hoverEvent(&stage, QEvent::HoverEnter, {300, 200});
    }
    ~PaintedStage() { TipWindow::shared().reset(); }

    void moveTo(QPointF at)
    {
        hoverEvent(sheet, QEvent::HoverMove, at);
        hoverEvent(&stage, QEvent::HoverMove, at);
    }
};

TEST(PaintedRegions, RegionsClaimLikeNestedWidgets)
{
    PaintedStage s;
    EXPECT_EQ(s.fake.last(), Qt::OpenHandCursor);
    s.moveTo({20, 20});
    EXPECT_EQ(s.fake.last(), Qt::PointingHandCursor);
    s.moveTo({90, 20}); // the mark sits deeper than its tile
    EXPECT_EQ(s.fake.last(), Qt::ArrowCursor);
    s.moveTo({20, 20});
    EXPECT_EQ(s.fake.last(), Qt::PointingHandCursor);

    // A new plan that drops the tile under the mouse releases its claim.
    s.regions->setRegions({});
    // No hover event is sent in between: replacing the regions has to update the pointer by
    // itself.
    EXPECT_EQ(s.fake.last(), Qt::OpenHandCursor);
    EXPECT_FALSE(s.regions->isInside(QStringLiteral("tile.1")));
}

TEST(PaintedRegions, ARegionsTipWaitsOnEnteringAndGoesOnLeaving)
{
    PaintedStage s;
    s.moveTo({20, 20});
    TipHost* tip = s.regions->tipHost(QStringLiteral("tile.1"));
    ASSERT_TRUE(tip);
    // The wait is one second; runPendingNow below ends it without the test having to sleep.
    EXPECT_EQ(tip->pendingDelay(), 1.0);
    s.moveTo({25, 25}); // moving within does not start the wait again
    tip->runPendingNow();
    EXPECT_EQ(TipWindow::shared().showingText(), "Open");
    const QRect anchor(s.sheet->mapToGlobal(QPoint(10, 10)), QSize(100, 100));
    const QRect panel = TipWindow::shared().panel()->geometry();
    // QRect::bottom() is one less than the true lower edge, hence the 1. The tip stands above its
    // region, and what is measured is the distance of 8 between the two.
    EXPECT_NEAR(panel.bottom() + 1 - 20, anchor.top() - 8, 1);

    s.moveTo({300, 200});
    EXPECT_FALSE(TipWindow::shared().showingText());
    EXPECT_FALSE(s.regions->tipHost(QStringLiteral("tile.1.mark")));
}

}
