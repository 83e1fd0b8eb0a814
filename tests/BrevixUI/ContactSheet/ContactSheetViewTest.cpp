// The contact sheet widget: what it reports for clicks, keys and the window's arrow presses,
// its strip that pans and keeps its height, its one clock, and its proof scenes at 2x.
#include "BrevixUI/AppModel/AppModel.h"
#include "BrevixUI/AppModel/AppModelSelection.h"
#include "BrevixUI/ContactSheet/ContactSheetView.h"
#include "BrevixUI/ContactSheet/OverlayScrollBar.h"
#include "BrevixUI/ContactSheet/PickMark.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofScene.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/Thumbnails/FittedCopy.h"
#include "BrevixUI/Thumbnails/InWorkLook.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

BatchItem numbered(int id)
{
    BatchItem item = Snapshotter::samples().at(0);
    item.id = id;
    item.fileName = QStringLiteral("picture-%1.jpg").arg(id);
    return item;
}

struct Sheet
{
    ThumbnailCache cache;
    QList<QString> calls;
    std::optional<ContactSheetView> view;

    explicit Sheet(QList<BatchItem> items, QSize size = QSize(1200, 760), bool pin = true)
    {
        ContactSheetView::Actions a;
        a.onOpen = [this](const BatchItem& i) { calls << QStringLiteral("open %1").arg(i.id); };
        a.onPick = [this](const BatchItem& i, bool e) { calls << QStringLiteral("pick %1 %2").arg(i.id).arg(e); };
        a.onModifiedOpen = [this](const BatchItem& i, bool e) {
            calls << QStringLiteral("modified %1 %2").arg(i.id).arg(e);
        };
        a.onArrowLanded = [this](int on, std::optional<int> from, bool e) {
            calls << QStringLiteral("landed %1 from %2 %3").arg(on).arg(from ? QString::number(*from) : "none").arg(e);
        };
        view.emplace(cache, a);
        DesignEnvironment::setDesignKitTheme(&*view, Snapshotter::proofTheme());
        if (pin)
            for (int i = 0; i < items.size(); ++i) {
                const QImage thumb = Snapshotter::thumbnail(i, i % 3 == 2); // every third portrait
                cache.store(thumb, items.at(i).id, ThumbnailCache::Tier::thumb);
                cache.store(thumb, items.at(i).id, ThumbnailCache::Tier::preview);
            }
        Stage::ContactSheetPlan plan;
        plan.items = items;
        view->setPlan(plan);
        view->resize(size);
    }

    void press(TileMove move, int serial, bool extend = false)
    {
        Stage::ContactSheetPlan plan = view->plan();
        plan.arrowPress = AppModelTypes::ArrowPress{move, extend, serial};
        view->setPlan(plan);
    }

    void clickAt(int index, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        QTest::mouseClick(&*view, Qt::LeftButton, held, view->tileRect(index).center().toPoint());
    }

    // A press, a move with the button held, and the release.
    void drag(QPoint from, QPoint to)
    {
        const auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
            QApplication::sendEvent(&*view, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    }
};

QList<BatchItem> numberedItems(int count)
{
    QList<BatchItem> items;
    for (int i = 1; i <= count; ++i)
        items << numbered(i);
    return items;
}

// Queued while the batch is idle, nothing saved yet: in colour, no chips, nothing to move.
QList<BatchItem> queuedItems(int count)
{
    QList<BatchItem> items = numberedItems(count);
    for (BatchItem& item : items) {
        item.status = ItemStatus::queued();
        item.compressedBytes.reset();
    }
    return items;
}

}

TEST(ContactSheetView, theWindowsArrowPressFocusesTheFirstPictureThenSteps)
{
    Sheet s(numberedItems(4));
    s.press(TileMove::right, 1);
    s.press(TileMove::right, 2);
    s.press(TileMove::right, 3); // at the row's end: refused
    s.press(TileMove::down, 4, true);
    EXPECT_EQ(s.calls, (QList<QString>{"landed 1 from none 0", "landed 2 from 1 0", "landed 4 from 2 1"}));
    EXPECT_EQ(s.view->focusedID(), 4);
}

TEST(ContactSheetView, thePressItIsFirstGivenAndARepeatedSerialAreNotActedOn)
{
    ThumbnailCache cache;
    int landed = 0;
    ContactSheetView::Actions a;
    a.onArrowLanded = [&](int, std::optional<int>, bool) { ++landed; };
    ContactSheetView view(cache, a);
    Stage::ContactSheetPlan plan;
    plan.items = numberedItems(3);
    plan.arrowPress = AppModelTypes::ArrowPress{TileMove::right, false, 7};
    view.setPlan(plan);
    view.setPlan(plan);
    EXPECT_EQ(landed, 0);
}

TEST(ContactSheetView, aFocusWhosePictureLeftLetsTheNextArrowStartAgain)
{
    Sheet s(numberedItems(4));
    s.press(TileMove::right, 1);
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.items.removeFirst();
    s.view->setPlan(plan);
    s.calls.clear();
    s.press(TileMove::right, 2);
    EXPECT_EQ(s.calls, (QList<QString>{"landed 2 from none 0"}));
}

TEST(ContactSheetView, clicksAndKeysReportByTheTable)
{
    Sheet s(numberedItems(4));
    s.clickAt(0);
    s.clickAt(1, Qt::MetaModifier);
    s.clickAt(1, Qt::ControlModifier);
    s.clickAt(2, Qt::ShiftModifier);
    EXPECT_EQ(s.calls, (QList<QString>{"open 1", "modified 2 0", "modified 3 1"}));

    s.calls.clear();
    s.view->setFocus();
    s.clickAt(0);
    s.calls.clear();
    QTest::keyClick(&*s.view, Qt::Key_Right, Qt::ShiftModifier);
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.isSelecting = true;
    s.view->setPlan(plan);
    QTest::keyClick(&*s.view, Qt::Key_Return);
    s.clickAt(3, Qt::ShiftModifier);
    EXPECT_EQ(s.calls, (QList<QString>{"landed 2 from 1 1", "pick 2 0", "pick 4 1"}));
}

TEST(ContactSheetView, theStripKeepsItsHeightUnderItsScrollBarAndPansByDragging)
{
    Sheet s(numberedItems(13));
    s.view->show();
    ASSERT_TRUE(s.view->geometry().strip);
    EXPECT_DOUBLE_EQ(s.view->tileRect(1).bottom(), 760);
    s.drag(QPoint(600, 300), QPoint(400, 300));
    EXPECT_DOUBLE_EQ(s.view->scrollOffset(), 200);
    EXPECT_TRUE(s.calls.isEmpty()) << "a drag is no click";
    auto* bar = s.view->findChild<OverlayScrollBar*>();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().bottom(), 759) << "over the tiles";
    // Landing on a column out of view scrolls the least that shows it.
    s.press(TileMove::right, 1);
    for (int i = 2; i <= 7; ++i)
        s.press(TileMove::right, i);
    EXPECT_EQ(s.view->focusedID(), 13);
    EXPECT_DOUBLE_EQ(s.view->scrollOffset(), s.view->geometry().maxScroll());
}

TEST(ContactSheetView, theSheenTicksOnlyWhileARunningTileIsInView)
{
    Sheet s(queuedItems(200));
    s.view->show();
    ASSERT_TRUE(s.view->geometry().strip);
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
    const int far = 150;
    ASSERT_FALSE(s.view->rect().intersects(s.view->tileRect(far).toAlignedRect()));
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.items[far].status = ItemStatus::processing();
    s.view->setPlan(plan);
    EXPECT_FALSE(s.view->clockRuns()) << "the running tile lies out of view";

    s.view->setScrollOffset(s.view->tileRect(far).left());
    ASSERT_TRUE(s.view->rect().intersects(s.view->tileRect(far).toAlignedRect()));
    EXPECT_TRUE(s.view->clockRuns()) << "scrolled into view, it sweeps";
    s.view->setScrollOffset(0);
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
}

TEST(ContactSheetView, theFittedGridHasNothingToPanSoASlippingPressStillClicks)
{
    Sheet s(numberedItems(4));
    s.view->show();
    ASSERT_FALSE(s.view->geometry().strip);
    const QPoint centre = s.view->tileRect(0).center().toPoint();
    s.drag(centre, centre + QPoint(60, 0));
    EXPECT_EQ(s.calls, QList<QString>{"open 1"});
    EXPECT_FALSE(s.view->findChild<OverlayScrollBar*>()->isVisible());
}

TEST(ContactSheetView, theClockRunsWhileAPictureRunsUnlessMotionIsReduced)
{
    Sheet s(queuedItems(3));
    s.view->show();
    EXPECT_FALSE(s.view->clockRuns()) << "no timer while idle";
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.items[1].status = ItemStatus::processing();
    s.view->setPlan(plan);
    EXPECT_TRUE(s.view->clockRuns()) << "the sheen";
    QTRY_COMPARE_WITH_TIMEOUT(s.view->tileMotion(2).grey, 1.0, 2000);
    EXPECT_TRUE(s.view->clockRuns()) << "the sheen goes on once the grey has arrived";

    plan.items[1].status = ItemStatus::ready();
    plan.items[1].compressedBytes = 1'000'000;
    s.view->setPlan(plan);
    EXPECT_TRUE(s.view->clockRuns()) << "the develop";
    EXPECT_GT(s.view->tileMotion(2).grey, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
    EXPECT_EQ(s.view->tileMotion(2).grey, 0);

    DesignEnvironment::setReduceMotion(&*s.view, true);
    plan.items[1].status = ItemStatus::queued();
    plan.items[1].compressedBytes.reset();
    s.view->setPlan(plan);
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000); // its saving chip fades out
    plan.items[1].status = ItemStatus::processing();
    s.view->setPlan(plan);
    EXPECT_FALSE(s.view->clockRuns()) << "no sheen";
    EXPECT_EQ(s.view->tileMotion(2).grey, 1) << "grey at once";
}

// A plan aims only the tiles in view; one that changed out of view shows where it now rests as
// soon as it comes into view, whether the plan changed a few pictures or the whole sheet.
TEST(ContactSheetView, aTileThatChangedOutOfViewComesIntoViewAtRest)
{
    Sheet s(queuedItems(300));
    s.view->show();
    ASSERT_TRUE(s.view->geometry().strip);
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.items[0].status = ItemStatus::processing();
    plan.items[299].status = ItemStatus::processing();
    s.view->setPlan(plan); // the same pictures: only the changed tiles
    EXPECT_LT(s.view->tileMotion(1).grey, 1) << "in view: on its way";
    s.view->setScrollOffset(s.view->geometry().maxScroll());
    EXPECT_EQ(s.view->tileMotion(300).grey, 1);

    s.view->setScrollOffset(0);
    BatchItem added = plan.items.last();
    added.id = 301;
    plan.items.append(added);
    plan.items[298].status = ItemStatus::processing();
    s.view->setPlan(plan); // one more picture: the whole sheet
    s.view->setScrollOffset(s.view->geometry().maxScroll());
    EXPECT_EQ(s.view->tileMotion(299).grey, 1);
    EXPECT_EQ(s.view->tileMotion(301).grey, 1) << "a new tile starts at rest";
}

// While a batch runs the clock's ticks, a snapshot that changes one picture and a thumbnail that
// arrives repaint only the tiles concerned (and any a pixel overlaps), never the whole sheet.
TEST(ContactSheetView, aRunningBatchRepaintsOnlyTheTilesThatChange)
{
    QList<BatchItem> items = numberedItems(40);
    for (BatchItem& item : items) {
        item.status = ItemStatus::queued();
        item.compressedBytes.reset();
    }
    Sheet s(items);
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.isWorking = true;
    s.view->setPlan(plan);
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    QTRY_COMPARE_WITH_TIMEOUT(s.view->paintedTiles(), 40, 2000);
    const auto paintsFew = [&] {
        return s.view->paintedTiles() > 0 && s.view->paintedTiles() <= 9;
    };

    plan.items[12].status = ItemStatus::processing();
    s.view->setPlan(plan);
    ASSERT_TRUE(s.view->clockRuns());
    QTest::qWait(100); // the develop and a few sweeps of the sheen
    EXPECT_TRUE(paintsFew()) << s.view->paintedTiles();

    plan.items[30].fileName = QStringLiteral("renamed.jpg");
    s.view->setPlan(plan);
    QTest::qWait(50);
    EXPECT_TRUE(paintsFew()) << s.view->paintedTiles();

    s.cache.store(Snapshotter::thumbnail(3, false), items.at(33).id, ThumbnailCache::Tier::thumb);
    QTest::qWait(50);
    EXPECT_TRUE(paintsFew()) << s.view->paintedTiles();

    // A new order moves every tile: all are painted.
    std::reverse(plan.items.begin(), plan.items.end());
    s.view->setPlan(plan);
    QTRY_COMPARE_WITH_TIMEOUT(s.view->paintedTiles(), 40, 2000);
}

// A large batch comes in over several snapshots, each adding pictures at the end. In the strip the
// tiles already placed keep their cells: only the added ones in view are painted (none once the
// view is full), and the sheet shows what a sheet given the last plan at once shows. The fitted
// grid spreads its tiles by their count: growing it, or growing it into a strip, moves every tile.
TEST(ContactSheetView, picturesAddedAtTheEndPaintOnlyTheirOwnTilesInViewWhereTheOthersKeepTheirCells)
{
    struct Step
    {
        int count;
        int painted; // -1: every tile in view
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
    };
    // At this size the strip's columns hold 4 tiles and 4 columns show: 16 tiles in view.
    const QSize size(900, 1000);
    const QList<Case> cases = {
        {"a strip whose view is full", {{30, -1}, {60, 0}, {200, 0}}},
        {"a strip's last column in view filling", {{13, -1}, {14, 1}, {16, 2}, {40, 0}}},
        {"the fitted grid growing", {{4, -1}, {9, -1}}},
        {"the fitted grid becoming a strip", {{12, -1}, {13, -1}}},
    };
    const auto show = [](Sheet& s) {
        s.view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    };
    for (const Case& c : cases) {
        const QList<BatchItem> all = queuedItems(c.steps.back().count);
        Sheet s(all.mid(0, c.steps.front().count), size);
        // The thumbnails of the pictures still to come, as a fresh sheet has them.
        for (int i = 0; i < all.size(); ++i)
            for (const ThumbnailCache::Tier tier : {ThumbnailCache::Tier::thumb, ThumbnailCache::Tier::preview})
                s.cache.store(Snapshotter::thumbnail(i, i % 3 == 2), all.at(i).id, tier);
        show(s);
        QTRY_VERIFY_WITH_TIMEOUT(s.view->paintedTiles() > 0, 2000);
        QTest::qWait(200); // the window's activation and focus, which repaint every tile, come first
        Stage::ContactSheetPlan plan = s.view->plan();
        for (size_t k = 1; k < c.steps.size(); ++k) {
            const Step& step = c.steps[k];
            plan.items = all.mid(0, step.count);
            s.view->setPlan(plan);
            s.view->repaint();
            const auto [first, last] = ContactSheet::layout(step.count, ContactSheet::Density::automatic,
                                                            QSizeF(size))
                                           .visibleRange(0);
            EXPECT_EQ(s.view->paintedTiles(), step.painted < 0 ? last - first : step.painted)
                << c.what << ", " << step.count << " pictures";
            // Tiles that took a new size are fitted again in the background, in either sheet.
            Sheet fresh(all.mid(0, step.count), size);
            show(fresh);
            const auto same = [&] { return s.view->grab().toImage() == fresh.view->grab().toImage(); };
            QTest::qWaitFor(same, 2000);
            EXPECT_TRUE(same()) << c.what << ", " << step.count << " pictures";
        }
    }

    // A running picture among the added ones sweeps in its tile, and the sheet's clock starts.
    Sheet s(queuedItems(13), size);
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.isWorking = true;
    s.view->setPlan(plan);
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000); // the tiles turned grey for the batch
    plan.items = queuedItems(15);
    plan.items[14].status = ItemStatus::processing();
    s.view->setPlan(plan);
    EXPECT_TRUE(s.view->clockRuns());
}

// What a grown strip kept on screen is what it paints whole: a growth that left a tile in view
// unpainted, or painted it from the wrong picture, shows as a difference. (The strip is scrolled to
// its end, where the added tiles come into view.) A thumbnail that comes later for an added picture
// repaints that picture's tile.
TEST(ContactSheetView, aGrownStripShowsWhatAWholePaintShowsAndItsAddedTilesTakeTheirThumbnails)
{
    const QSize size(900, 1000);
    const auto storeThumbnails = [](Sheet& s, const QList<BatchItem>& all) {
        for (int i = 0; i < all.size(); ++i)
            for (const ThumbnailCache::Tier tier : {ThumbnailCache::Tier::thumb, ThumbnailCache::Tier::preview})
                s.cache.store(Snapshotter::thumbnail(i, i % 3 == 2), all.at(i).id, tier);
    };
    const auto settle = [](Sheet& s) {
        s.view->repaint();
        QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
        QTest::qWait(600); // tiles that took a new size are fitted again in the background
    };
    for (const auto [had, now] : {std::pair{38, 40}, std::pair{38, 45}, std::pair{37, 38}, std::pair{40, 41}}) {
        SCOPED_TRACE(std::to_string(had) + " -> " + std::to_string(now));
        const QList<BatchItem> all = queuedItems(now);
        Sheet s(all.mid(0, had), size);
        storeThumbnails(s, all);
        s.view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
        QTRY_VERIFY_WITH_TIMEOUT(s.view->paintedTiles() > 0, 2000);
        QTest::qWait(200);
        s.view->setScrollOffset(1e9);
        settle(s);
        Stage::ContactSheetPlan plan = s.view->plan();
        plan.items = all;
        s.view->setPlan(plan);
        settle(s);
        const QImage kept = s.view->grab().toImage();
        QEvent style(QEvent::StyleChange); // the sheet paints itself whole
        QCoreApplication::sendEvent(&*s.view, &style);
        EXPECT_TRUE(kept == s.view->grab().toImage()) << "what the sheet kept differs from a whole paint";
    }

    const QList<BatchItem> all = queuedItems(15);
    Sheet s(all.mid(0, 13), size);
    storeThumbnails(s, all);
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    QTRY_VERIFY_WITH_TIMEOUT(s.view->paintedTiles() > 0, 2000);
    QTest::qWait(200);
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.items = all;
    s.view->setPlan(plan);
    settle(s);
    QSignalSpy painted(&*s.view, &ContactSheetView::pixelsChanged);
    QImage red(Snapshotter::thumbnail(14, false).size(), QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    for (const ThumbnailCache::Tier tier : {ThumbnailCache::Tier::thumb, ThumbnailCache::Tier::preview})
        s.cache.store(red, all.at(14).id, tier);
    const QRect tile = s.view->tileRect(14).toAlignedRect();
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(),
                            [&](const QList<QVariant>& args) { return args.at(0).toRect().intersects(tile); }))
        << "the added picture's new thumbnail never reached its tile";
}

// Pictures published with versions are told apart by them: the version the last plan gave a
// picture stands for its values, which are not compared again, and a new one with new values
// repaints its tile. Pictures without versions are compared (the test above).
TEST(ContactSheetView, aPictureKeepingItsVersionIsTakenAsUnchangedWithoutComparingIt)
{
    QList<BatchItem> items = numberedItems(20);
    for (int i = 0; i < items.size(); ++i)
        items[i].version.value = quint64(100 + i);
    Sheet s(items);
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    QTRY_COMPARE_WITH_TIMEOUT(s.view->paintedTiles(), 20, 2000);
    QTest::qWait(200); // the window's activation and focus, which repaint every tile, come first

    Stage::ContactSheetPlan plan = s.view->plan();
    plan.items[3].fileName = QStringLiteral("told-by-no-version.jpg"); // its version stays
    s.view->setPlan(plan);
    s.view->repaint();
    EXPECT_EQ(s.view->paintedTiles(), 0);

    plan.items[7].fileName = QStringLiteral("renamed.jpg");
    plan.items[7].version.value = 500;
    s.view->setPlan(plan);
    s.view->repaint();
    EXPECT_GT(s.view->paintedTiles(), 0);
    EXPECT_LE(s.view->paintedTiles(), 2);
}

// The sheen's ticks repaint only its way across each running tile at rest; what the sheet holds
// after many of them is what a whole paint at the same moment of the sweep gives.
TEST(ContactSheetView, theSheensTicksLeaveTheTilesAsAWholePaintWouldDrawThem)
{
    QList<BatchItem> items = numberedItems(12);
    for (int i = 0; i < items.size(); ++i) {
        items[i].status = i % 4 == 1 ? ItemStatus::processing() : ItemStatus::queued();
        items[i].compressedBytes.reset();
    }
    Sheet s(items, QSize(900, 560));
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.isWorking = true;
    s.view->setPlan(plan);
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    ASSERT_TRUE(s.view->clockRuns());
    // Past the develop, then a good part of a sweep.
    QTest::qWait(900);
    ASSERT_TRUE(s.view->clockRuns());
    const QImage kept = s.view->grab().toImage();
    // A size of its own makes the sheet paint everything again; the sweep has not moved since.
    s.view->resize(s.view->width() + 1, s.view->height());
    s.view->grab();
    s.view->resize(s.view->width() - 1, s.view->height());
    EXPECT_EQ(s.view->grab().toImage(), kept);
}

// The sheet keeps what it painted: a repaint it did not ask for (the summary block over the stage
// easing) draws no tile again, and every change of its own, of its environment or its focus shows
// as a sheet given that change before its first paint shows it.
TEST(ContactSheetView, aRepaintFromOutsideDrawsNoTileAgainAndNoChangeIsLeftUnpainted)
{
    struct Case
    {
        const char* what;
        std::function<void(Sheet&)> change;
    };
    const QList<Case> cases = {
        {"select mode with a tick", [](Sheet& s) {
             Stage::ContactSheetPlan plan = s.view->plan();
             plan.isSelecting = true;
             plan.ticked = {plan.items[1].id};
             s.view->setPlan(plan);
         }},
        {"the keyboard's cursor", [](Sheet& s) {
             Stage::ContactSheetPlan plan = s.view->plan();
             plan.showsCursor = true;
             plan.cursorID = plan.items[4].id;
             s.view->setPlan(plan);
         }},
        {"a thumbnail that came", [](Sheet& s) {
             for (const ThumbnailCache::Tier tier : {ThumbnailCache::Tier::thumb, ThumbnailCache::Tier::preview})
                 s.cache.store(Snapshotter::thumbnail(5, true), s.view->plan().items[0].id, tier);
         }},
        {"the colour scheme", [](Sheet& s) { DesignEnvironment::setColorScheme(&*s.view, ColorScheme::light); }},
        {"the density", [](Sheet& s) { s.view->setDensity(ContactSheet::Density::two); }},
    };
    const auto show = [](Sheet& s) {
        s.view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    };
    for (const Case& c : cases) {
        Sheet kept(numberedItems(12));
        DesignEnvironment::setReduceMotion(&*kept.view, true); // every change shows at once
        show(kept);
        QTRY_COMPARE_WITH_TIMEOUT(kept.view->paintedTiles(), 12, 2000);
        const QImage before = kept.view->grab().toImage();
        kept.view->repaint();
        EXPECT_EQ(kept.view->paintedTiles(), 0) << c.what;
        EXPECT_EQ(kept.view->grab().toImage(), before) << c.what;

        c.change(kept);
        QCoreApplication::processEvents();
        const QImage after = kept.view->grab().toImage();
        EXPECT_NE(after, before) << c.what;
        Sheet fresh(numberedItems(12));
        DesignEnvironment::setReduceMotion(&*fresh.view, true);
        c.change(fresh);
        show(fresh);
        EXPECT_EQ(after, fresh.view->grab().toImage()) << c.what;
    }
}

// A plan that changes a few pictures is taken in tile by tile, one that moves them whole: the
// sheet's clock follows the pictures in work either way, until the last has left work.
TEST(ContactSheetView, theClockFollowsThePicturesInWorkAcrossPlansOfEitherKind)
{
    Sheet s(queuedItems(6));
    s.view->show();
    Stage::ContactSheetPlan plan = s.view->plan();
    plan.isWorking = true;
    s.view->setPlan(plan);
    const auto finish = [&](int id) {
        for (BatchItem& item : plan.items)
            if (item.id == id) {
                item.status = ItemStatus::ready();
                item.compressedBytes = 1'000;
            }
        s.view->setPlan(plan);
    };
    plan.items[1].status = ItemStatus::processing();
    plan.items[4].status = ItemStatus::processing();
    s.view->setPlan(plan);
    QTRY_COMPARE_WITH_TIMEOUT(s.view->tileMotion(5).grey, 1.0, 2000);

    finish(2);
    std::reverse(plan.items.begin(), plan.items.end()); // every tile moves
    s.view->setPlan(plan);
    QTest::qWait(400);
    EXPECT_TRUE(s.view->clockRuns()) << "picture 5 still sweeps";
    EXPECT_EQ(s.view->tileMotion(5).grey, 1);

    finish(5);
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
    EXPECT_EQ(s.view->tileMotion(5).grey, 0);
    EXPECT_EQ(s.view->tileMotion(2).grey, 0);
}

TEST(ContactSheetView, theHoverAndTheChipsEaseOnTheSheetsClockWhichThenStops)
{
    Sheet s(numberedItems(3));
    s.view->show();
    const QPointF at = s.view->tileRect(0).center();
    QEnterEvent enter(at, at, s.view->mapToGlobal(at));
    QApplication::sendEvent(&*s.view, &enter);
    EXPECT_TRUE(s.view->clockRuns());
    EXPECT_LT(s.view->tileMotion(1).zoom, 1) << "on its way";
    EXPECT_EQ(s.view->tileMotion(2).zoom, 0) << "only the tile under the pointer";
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
    const SheetTile::Frame hovered = s.view->tileMotion(1);
    EXPECT_EQ(hovered.zoom, 1);
    EXPECT_EQ(hovered.label, 1);

    s.view->setShowsOverlays(false);
    EXPECT_TRUE(s.view->clockRuns()) << "the chips leave";
    EXPECT_GT(s.view->tileMotion(2).chips, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
    EXPECT_EQ(s.view->tileMotion(2).chips, 0);

    // Reduced motion: the hover at once, the chips by a plain fade.
    DesignEnvironment::setReduceMotion(&*s.view, true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&*s.view, &leave);
    EXPECT_EQ(s.view->tileMotion(1).zoom, 0);
    EXPECT_FALSE(s.view->clockRuns());
    s.view->setShowsOverlays(true);
    EXPECT_TRUE(s.view->clockRuns());
    EXPECT_EQ(s.view->tileMotion(2).chipsScale, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->clockRuns(), 2000);
}

// A pinned sample's grey version is made at once (the proofs draw it in one paint); a decoded
// picture's comes from the background.
TEST(ContactSheetView, greyVersionsAreMadeOncePerPicture)
{
    Sheet s(queuedItems(2));
    const QImage pinned = s.cache.image(s.view->plan().items.at(0), ThumbnailCache::Tier::thumb);
    const QImage first = s.view->greyVersion(1, pinned);
    ASSERT_FALSE(first.isNull()) << "made at once";
    EXPECT_EQ(s.view->greyVersion(1, pinned).cacheKey(), first.cacheKey());
    const QRgb px = first.pixel(10, 10);
    EXPECT_LT(std::abs(qRed(px) - qGreen(px)), 30) << "nearly grey";

    const QImage decoded = Snapshotter::thumbnail(4, false); // as if a decode had brought it
    EXPECT_TRUE(s.view->greyVersion(2, decoded).isNull()) << "being made";
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->greyVersion(2, decoded).isNull(), 5000);
    const qint64 made = s.view->greyVersion(2, decoded).cacheKey();
    EXPECT_EQ(s.view->greyVersion(2, decoded).cacheKey(), made) << "kept";
}

// Asked with the size its tile draws it at, a decoded picture's grey version comes with the
// tile's copies of the picture and of the grey: a tile leaving work (a Cancel turns every tile in
// view at once) finds its colour copy made, the same pixels as one made in the paint.
TEST(ContactSheetView, theCopiesOfATileInWorkAreMadeInTheBackgroundWithItsGreyVersion)
{
    Sheet s(queuedItems(1));
    QSignalSpy copies(&s.cache, &ThumbnailCache::inWorkCopiesMade);
    const QImage decoded = Snapshotter::thumbnail(4, false);
    const QSize pixels(131, 87);
    EXPECT_TRUE(s.view->greyVersion(1, decoded, pixels, 2).isNull()) << "being made";
    QTRY_VERIFY_WITH_TIMEOUT(!s.view->greyVersion(1, decoded, pixels, 2).isNull(), 5000);
    ASSERT_EQ(copies.count(), 1);
    const QImage colourCopy = copies.at(0).at(1).value<QImage>();
    const QImage greyCopy = copies.at(0).at(3).value<QImage>();
    const QImage grey = s.view->greyVersion(1, decoded, pixels, 2);
    EXPECT_EQ(s.view->colourCopy(1, decoded, pixels, 2).cacheKey(), colourCopy.cacheKey()) << "not scaled again";
    EXPECT_EQ(s.view->greyCopy(1, grey, pixels, 2).cacheKey(), greyCopy.cacheKey());
    EXPECT_EQ(colourCopy, FittedCopy::of(decoded, pixels, 2));
    EXPECT_EQ(colourCopy.size(), pixels);
    EXPECT_EQ(colourCopy.devicePixelRatio(), 2);
}

// Every copy of a decoded picture is fitted in the background, never on the window's thread:
// a tile meanwhile keeps the copy of that kind it drew last (a result's thumbnail replacing the
// source's, a size change as the grid's height moves when a batch ends, each frame of the hover's
// zoom), or with none draws the picture itself. The grey versions' copies go the same way and do
// not take the place of the picture's own.
TEST(ContactSheetView, everyCopyOfADecodedPictureIsFittedInTheBackgroundAndTheLastShowsMeanwhile)
{
    Sheet s(queuedItems(2), QSize(1200, 760), false);
    QSignalSpy made(&s.cache, &ThumbnailCache::fittedCopyMade);
    const QSize pixels(131, 87);
    const QImage source = Snapshotter::thumbnail(4, false);
    EXPECT_TRUE(s.view->colourCopy(1, source, pixels, 2).isNull()) << "nothing drawn before";
    QTRY_COMPARE_WITH_TIMEOUT(made.count(), 1, 5000);
    const QImage first = s.view->colourCopy(1, source, pixels, 2);
    EXPECT_EQ(first, FittedCopy::of(source, pixels, 2));
    EXPECT_EQ(first.devicePixelRatio(), 2);

    const QImage result = Snapshotter::thumbnail(5, false);
    EXPECT_EQ(s.view->colourCopy(1, result, pixels, 2).cacheKey(), first.cacheKey()) << "the last one meanwhile";
    QTRY_COMPARE_WITH_TIMEOUT(made.count(), 2, 5000);
    const QImage resultCopy = s.view->colourCopy(1, result, pixels, 2);
    EXPECT_EQ(resultCopy, FittedCopy::of(result, pixels, 2));

    const QSize taller(133, 89);
    EXPECT_EQ(s.view->colourCopy(1, result, taller, 2).cacheKey(), resultCopy.cacheKey()) << "the old size meanwhile";
    QTRY_COMPARE_WITH_TIMEOUT(made.count(), 3, 5000);
    EXPECT_EQ(s.view->colourCopy(1, result, taller, 2), FittedCopy::of(result, taller, 2));

    // The hover's zoom asks for a new size each frame: the last size asked is the one made.
    const QImage tallerCopy = s.view->colourCopy(1, result, taller, 2);
    for (const QSize zoomed : {QSize(140, 93), QSize(147, 98)})
        EXPECT_EQ(s.view->colourCopy(1, result, zoomed, 2).cacheKey(), tallerCopy.cacheKey()) << zoomed.width();
    QTRY_VERIFY_WITH_TIMEOUT(s.view->colourCopy(1, result, QSize(147, 98), 2).size() == QSize(147, 98), 5000);
    EXPECT_EQ(s.view->colourCopy(1, result, QSize(147, 98), 2), FittedCopy::of(result, QSize(147, 98), 2));

    // A tile in work at a new size: its grey version's copy too, beside the picture's.
    const QImage other = Snapshotter::thumbnail(6, true);
    const QImage look = InWorkLook::of(other);
    const int before = made.count();
    EXPECT_TRUE(s.view->greyCopy(2, look, pixels, 2).isNull()) << "no grey copy drawn before";
    EXPECT_TRUE(s.view->colourCopy(2, other, pixels, 2).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(made.count(), before + 2, 5000);
    EXPECT_EQ(s.view->greyCopy(2, look, pixels, 2), FittedCopy::of(look, pixels, 2));
    EXPECT_EQ(s.view->colourCopy(2, other, pixels, 2), FittedCopy::of(other, pixels, 2));
    EXPECT_EQ(s.view->greyCopy(2, look, taller, 2), s.view->greyCopy(2, look, pixels, 2)) << "the old size meanwhile";
}

// A tile whose copy is still being made draws the picture itself, smoothly, where its copy will
// lie: the copy's pixels to within the scaling's rounding, not the placeholder; with a last copy
// of another size, that copy drawn to the new size, or centred when it is a pixel or two off.
TEST(ContactSheetView, aTileWhoseCopyIsBeingMadeDrawsThePictureOrItsLastCopyInItsPlace)
{
    const QImage picture = Snapshotter::thumbnail(4, false);
    const QSize pixels(150, 100);
    const QImage copy = FittedCopy::of(picture, pixels, 1).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto drawnAt = [&](QPointF at, const QImage& last) {
        QImage drawn(QSize(170, 120), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::black);
        QPainter p(&drawn);
        p.setClipRect(QRectF(QPointF(10, 10), QSizeF(pixels)));
        ContactSheetView::drawCopy(p, at, pixels, 1, last, picture, false);
        return drawn;
    };
    // Pixels of the tile far from its copy's.
    const auto farFromCopy = [&](const QImage& drawn) {
        int far = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                far += std::abs(qGray(drawn.pixel(x + 10, y + 10)) - qGray(copy.pixel(x, y))) > 24;
        return far;
    };
    const int few = pixels.width() * pixels.height() / 25;
    ASSERT_GT(farFromCopy(drawnAt(QPointF(22, 16), QImage())), few) << "the measure tells a misplaced picture";
    for (const QImage& last : {QImage(), FittedCopy::of(picture, QSize(136, 91), 1),
                               FittedCopy::of(picture, QSize(152, 98), 1)}) {
        const QImage drawn = drawnAt(QPointF(10, 10), last);
        EXPECT_LT(farFromCopy(drawn), few) << last.width();
        EXPECT_EQ(drawn.pixel(5, 5), qRgb(0, 0, 0)) << "nothing drawn outside";
    }
}

// A grid of more pictures in work than any count limit keeps every grey version while they fit
// the budget; past it only the longest unused go.
TEST(ContactSheetView, greyVersionsOfALargeGridStayWithinTheBudgetLongestUnusedFirst)
{
    Sheet s(numberedItems(1));
    const auto greyOf = [&s](int id, const QImage& picture) {
        s.cache.store(picture, id, ThumbnailCache::Tier::thumb); // pinned: made at once
        return s.view->greyVersion(id, picture).cacheKey();
    };
    std::vector<QImage> pictures;
    std::vector<qint64> greys;
    for (int i = 0; i < 1000; ++i) { // 1000 x 16 kB: well within the budget
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i % 360, 200, 200));
        pictures.push_back(picture);
        greys.push_back(greyOf(100 + i, picture));
    }
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(s.view->greyVersion(100 + i, pictures[size_t(i)]).cacheKey(), greys[size_t(i)]) << i;

    // Pictures of 16 MB each: the budget holds a few; the oldest let go, the newest kept.
    const qint64 big = 2048 * 2048 * 4;
    std::vector<QImage> large;
    std::vector<qint64> largeGreys;
    for (int i = 0; i < int(ContactSheetView::greyBudgetBytes / big) + 3; ++i) {
        QImage picture(2048, 2048, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 30, 200, 200));
        large.push_back(picture);
        largeGreys.push_back(greyOf(2000 + i, picture));
    }
    EXPECT_EQ(s.view->greyVersion(2000 + int(large.size()) - 1, large.back()).cacheKey(), largeGreys.back());
    EXPECT_NE(s.view->greyVersion(2000, large.front()).cacheKey(), largeGreys.front());
}

// The sheet's scenes of the snapshot run, written as PNGs at 2x to be looked at.
TEST(ContactSheetView, proofScenes)
{
    const Snapshotter::SceneRegistry registry = Snapshotter::proofScenes();
    QList<Snapshotter::Scene> scenes;
    for (const auto group : {Snapshotter::SceneGroup::heroAndContactSheet, Snapshotter::SceneGroup::selectionSheetsTrouble})
        for (const Snapshotter::Scene& scene : registry.group(group))
            if (scene.name.startsWith("sheet-"))
                scenes << scene;
    QStringList names;
    for (const Snapshotter::Scene& scene : scenes)
        names << scene.name;
    EXPECT_EQ(names, (QStringList{"sheet-queued-dark", "sheet-done-dark", "sheet-picking-dark", "sheet-picking-light",
                                  "sheet-changed-dark", "sheet-changed-light", "sheet-full-dark", "sheet-full-light",
                                  "sheet-seven-dark", "sheet-every-tile-dark", "sheet-own-dark",
                                  "sheet-own-every-tile-dark"}));
    QTemporaryDir config;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    ASSERT_EQ(Snapshotter::run(folder, scenes, config.filePath("preferences.json"), out, err), 0)
        << errText.toStdString();
    for (const Snapshotter::Scene& scene : scenes)
        EXPECT_EQ(QImage(folder + "/" + scene.name + ".png").size(), (2 * scene.size.value()).toSize())
            << scene.name.toStdString();
}

// In select mode a ticked tile's round tick grows with the text size as the tile's words do: at
// every size the Settings window offers, the green disc as drawn is as much larger as the text
// than at 100 %, and it stays in the tile's top-trailing corner, clear of the tile's edges.
TEST(ContactSheetView, theTickOfAPickedTileGrowsWithTheText)
{
    struct Drawn
    {
        QRect disc;
        QRectF tile;
    };
    const auto drawn = [](double percent) {
        Sheet s(numberedItems(4));
        DesignEnvironment::setReduceMotion(&*s.view, true);
        s.view->setTextScale(percent);
        Stage::ContactSheetPlan plan = s.view->plan();
        plan.isSelecting = true;
        plan.ticked = {plan.items[0].id};
        s.view->setPlan(plan);
        s.view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
        const QImage image = s.view->grab().toImage();
        Drawn d{QRect(), s.view->tileRect(0)};
        const QRect corner = QRectF(d.tile.center().x(), d.tile.top(), d.tile.width() / 2, d.tile.height() / 2).toRect();
        const QColor green = PickMark::green();
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - green.red()) + std::abs(c.green() - green.green()) + std::abs(c.blue() - green.blue()) < 12)
                    d.disc |= QRect(x, y, 1, 1);
            }
        return d;
    };
    const Drawn base = drawn(100);
    ASSERT_GT(base.disc.width(), 10);
    for (const double percent : TextScale::steps) {
        SCOPED_TRACE(percent);
        const double factor = percent / 100;
        const Drawn d = drawn(percent);
        EXPECT_NEAR(d.disc.width(), base.disc.width() * factor, 2);
        EXPECT_NEAR(d.disc.height(), base.disc.height() * factor, 2);
        // Its inset from the corner stays as it was.
        EXPECT_NEAR(d.tile.right() - d.disc.right(), base.tile.right() - base.disc.right(), 1);
        EXPECT_NEAR(d.disc.top() - d.tile.top(), base.disc.top() - base.tile.top(), 1);
    }
}

TEST(ContactSheetView, eachPictureIsAnAccessibleButtonMadeOnDemand)
{
    Sheet s(Snapshotter::samples(), QSize(900, 600));
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(&*s.view);
    ASSERT_TRUE(sheet);
    ASSERT_GE(sheet->childCount(), 6); // the tiles first, then its own widgets
    QAccessibleInterface* first = sheet->child(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(sheet->child(0), first) << "made once";
    EXPECT_EQ(first->role(), QAccessible::Button);
    EXPECT_EQ(first->text(QAccessible::Name), SheetTile::spokenLabel(Snapshotter::samples().at(0)));
    EXPECT_FALSE(first->state().selected);

    Stage::ContactSheetPlan plan = s.view->plan();
    plan.isSelecting = true;
    plan.ticked = {1};
    s.view->setPlan(plan);
    EXPECT_TRUE(first->state().selected);
    EXPECT_EQ(first->text(QAccessible::Description), "Selected. Click to unselect.");
    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(s.calls, (QList<QString>{"pick 1 0"}));
}

namespace {

// The grid as the window builds it, over a real app model.
struct ModelSheet
{
    std::shared_ptr<DefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    std::unique_ptr<AppModel> model;
    ThumbnailCache cache;
    std::unique_ptr<QWidget> view;

    explicit ModelSheet(int count)
    {
        AppModelServices services;
        services.defaults = store;
        model = std::make_unique<AppModel>(numberedItems(count), CompressionSettings(), QList<CustomPreset>(), nullptr,
                                           QList<SavedWatermark>(), false, services);
        view.reset(makeContactSheetView(*model, *store, cache, nullptr));
        DesignEnvironment::setDesignKitTheme(view.get(), Snapshotter::proofTheme());
        view->resize(1200, 760);
        view->show();
        QCoreApplication::processEvents();
    }
    ContactSheetView* sheet() const { return static_cast<ContactSheetView*>(view.get()); }
    // Whether the tile of `index` is framed by the cursor's ring: its inner edge in the brand colour.
    bool ringed(int index) const
    {
        const QImage image = sheet()->grab().toImage();
        const QRect r = sheet()->tileRect(index).toRect();
        const QColor brand = DesignEnvironment::values(sheet()).colors().brand();
        int hits = 0;
        for (int y = r.top() + 20; y < r.bottom() - 20; y += 10)
            hits += image.pixelColor(r.left() + 1, y) == brand;
        return hits > 3;
    }
};

}

TEST(ContactSheetView, theCursorMovedByTheWindowsArrowsIsDrawnBeforeReturnOpensIt)
{
    ModelSheet s(6);
    ASSERT_TRUE(s.model->selecting().handleArrowPress(TileMove::right, false));
    ASSERT_TRUE(s.model->selecting().handleArrowPress(TileMove::right, false));
    // One step a press: the first press lands on the first picture, the second on the next.
    EXPECT_EQ(s.model->selecting().keyboardPictureID(), 2);
    EXPECT_TRUE(s.model->selecting().showsKeyboardCursor());
    EXPECT_FALSE(s.ringed(0));
    EXPECT_TRUE(s.ringed(1));
    EXPECT_TRUE(s.model->selecting().openPictureAtCursor());
    EXPECT_EQ(s.model->croppingItemID(), 2);
}

TEST(ContactSheetView, theCursorMovedByKeysOnTheFocusedGridIsDrawnAndAClickHidesIt)
{
    ModelSheet s(6);
    QApplication::setActiveWindow(s.view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.view.get()));
    // Tab brings the keys with the ring on the first tile (there is no cursor yet); each Right
    // steps one on from it. (The window's activation gave the only focusable widget the keys.)
    s.view->clearFocus();
    s.view->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(s.ringed(0));
    QTest::keyClick(s.view.get(), Qt::Key_Right);
    QTest::keyClick(s.view.get(), Qt::Key_Right);
    EXPECT_EQ(s.model->selecting().keyboardPictureID(), 3);
    EXPECT_TRUE(s.ringed(2));
    EXPECT_FALSE(s.ringed(0));
    // Backtab after the keys left comes back onto the cursor's tile.
    s.view->clearFocus();
    s.view->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(s.ringed(2));
    EXPECT_EQ(s.model->selecting().keyboardPictureID(), 3);
    // A click is no keyboard move: the tile it picks carries no ring once the sheet lost focus.
    s.model->selecting().setKeyboardPicture(4);
    s.view->clearFocus();
    EXPECT_FALSE(s.ringed(2));
    EXPECT_FALSE(s.ringed(3));
}

// Fed from the model, a snapshot that changes one picture repaints its tile, not the whole grid.
TEST(ContactSheetView, aSnapshotFromTheModelRepaintsOnlyTheTileThatChanged)
{
    ModelSheet s(12);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.view.get()));
    QTRY_COMPARE_WITH_TIMEOUT(s.sheet()->paintedTiles(), 12, 2000);
    QTest::qWait(200); // the window's activation and focus, which repaint every tile, come first
    BatchSnapshot next = s.model->snapshot();
    next.items[5].compressedBytes = next.items[5].compressedBytes.value_or(0) + 100;
    s.model->setSnapshot(next);
    s.view->repaint(); // draws what the snapshot left to draw, at once
    EXPECT_GT(s.sheet()->paintedTiles(), 0);
    EXPECT_LE(s.sheet()->paintedTiles(), 2);
}

// Under the summary block's words the tiles show their pictures alone: a chip, a tick or a tile's
// glyph waits until the block steps aside (the words taken away), and a glyph that has room
// above the words goes there instead; outside the words everything is drawn as ever.
TEST(ContactSheetView, underTheSummarysWordsATileShowsItsPictureAlone)
{
    const auto render = [](const QList<BatchItem>& items, bool pictures, bool selecting, std::optional<QRectF> words) {
        Sheet s(items, QSize(1200, 760), pictures);
        DesignEnvironment::setReduceMotion(&*s.view, true);
        Stage::ContactSheetPlan plan = s.view->plan();
        plan.isSelecting = selecting;
        s.view->setPlan(plan);
        // Over the bottom row's first tile and the leading part of the second, chips and ticks
        // included.
        const QRectF tile = s.view->tileRect(2);
        const QRectF area = words.value_or(QRectF(tile.left() + 8, tile.top() + 4, tile.width() * 1.5, tile.height() - 28));
        if (words)
            s.view->setWordsArea(area);
        s.view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
        return std::pair{s.view->grab().toImage(), area.toAlignedRect().adjusted(1, 1, -1, -1)};
    };
    const auto differ = [](const QImage& a, const QImage& b, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    };
    // Queued pictures carry nothing but themselves; finished ones in select mode their savings
    // and their ticks.
    const auto [plain, area] = render(queuedItems(4), true, false, std::nullopt);
    const auto [marked, unused] = render(numberedItems(4), true, true, std::nullopt);
    ASSERT_GT(differ(plain, marked, area), 50) << "the chips and ticks lie where the words will";
    const auto [worded, wordsAt] = render(numberedItems(4), true, true, area);
    EXPECT_EQ(differ(worded, plain, wordsAt), 0) << "something of a tile is drawn under the words";
    EXPECT_EQ(differ(worded, marked, QRect(0, 0, 1200, int(area.top()) - 2)), 0) << "the rows above changed";

    // Tiles without a picture yet: the glyph leaves the words for the room above them.
    const QRectF glyphWords(0, 760 * 0.75, 1200, 760 * 0.25);
    const auto [bare, unusedArea] = render(queuedItems(4), false, false, std::nullopt);
    const auto [moved, glyphArea] = render(queuedItems(4), false, false, glyphWords);
    const QRect bottom(0, 381, 599, 379);
    ASSERT_GT(differ(bare, moved, bottom), 20) << "the bottom-left glyph moved";
    const QRect below = glyphArea & bottom;
    QSet<QRgb> underWords;
    for (int y = below.top(); y <= below.bottom(); ++y)
        for (int x = below.left(); x <= below.right(); ++x)
            underWords.insert(moved.pixel(x, y));
    EXPECT_EQ(underWords.size(), 1) << "a glyph lies under the words";
}
