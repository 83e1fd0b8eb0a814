// The filmstrip widget: it paints only the tiles in view, reports clicks by modifier keys, shows
// the remove control on hover, keeps its steps enabled from two pictures up, pans by dragging
// without clicking, and its proofs at 2x.
#include "BrevixUI/Deck/DeckControls.h"
#include "BrevixUI/Filmstrip/FilmstripView.h"
#include "BrevixUI/Look/OverlayScrollBar.h"
#include "BrevixUI/Look/TextScale.h"
#include "BrevixUI/Snapshot/ProofPictures.h"
#include "BrevixUI/Snapshot/ProofRenderer.h"
#include "BrevixUI/Snapshot/ProofSamples.h"
#include "BrevixUI/Snapshot/SnapshotRun.h"
#include "BrevixUI/Thumbnails/ThumbnailCache.h"
#include "DesignKit/Environment/DesignEnvironment.h"
#include "Platform/Defaults/DefaultsStore.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QDir>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

BatchItem numbered(int id)
{
    BatchItem item = Snapshotter::samples().at(0);
    item.id = id;
    item.fileName = QStringLiteral("picture-%1.jpg").arg(id);
    return item;
}

QList<BatchItem> numberedItems(int count)
{
    QList<BatchItem> items;
    for (int i = 1; i <= count; ++i)
        items << numbered(i);
    return items;
}

struct Strip
{
    MemoryDefaultsStore store;
    ThumbnailCache cache;
    QStringList calls;
    std::optional<FilmstripView> view;

    explicit Strip(const QList<BatchItem>& items, bool removable = true, int width = 900, bool pin = true)
    {
        FilmstripView::Actions a;
        a.onOpen = [this](const BatchItem& i) { calls << QStringLiteral("open %1").arg(i.id); };
        a.onStep = [this](int by) { calls << QStringLiteral("step %1").arg(by); };
        a.onShowAll = [this] { calls << QStringLiteral("show all"); };
        if (removable)
            a.onRemove = [this](const BatchItem& i) { calls << QStringLiteral("remove %1").arg(i.id); };
        a.onModifiedPick = [this](const BatchItem& i, bool e) { calls << QStringLiteral("pick %1 %2").arg(i.id).arg(e); };
        a.isTicked = [](const BatchItem& i) { return i.id == 2; };
        view.emplace(cache, store, a);
        DesignEnvironment::setDesignKitTheme(&*view, Snapshotter::proofTheme());
        if (pin)
            for (int i = 0; i < items.size() && i < 40; ++i)
                cache.store(Snapshotter::thumbnail(i, i % 3 == 2), items.at(i).id, ThumbnailCache::Tier::thumb);
        view->setItems(items, items.isEmpty() ? std::nullopt : std::optional<int>(items.first().id));
        view->resize(width, int(Filmstrip::height));
    }

    void paint()
    {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        view->render(&image);
    }

    QPoint centre(int index) const { return view->tileRect(index).center().toPoint(); }
};

}

TEST(FilmstripView, PaintsOnlyTheTilesInViewOfALongStrip)
{
    Strip s(numberedItems(5000), true, 800, false);
    s.paint();
    EXPECT_GT(s.view->paintedTiles(), 0);
    EXPECT_LE(s.view->paintedTiles(), 11);
    s.view->setScrollOffset(250'000);
    EXPECT_DOUBLE_EQ(s.view->scrollOffset(), 250'000);
    s.paint();
    EXPECT_LE(s.view->paintedTiles(), 11);
}

// A new list that changes one tile in view, a thumbnail that arrives and a tick repaint only the
// tiles concerned (and a neighbour their shadow reaches), never the whole strip; a list that
// changes nothing in view paints nothing.
TEST(FilmstripView, ANewListOrAThumbnailRepaintsOnlyTheTilesThatChange)
{
    QList<BatchItem> items = numberedItems(200);
    for (BatchItem& item : items)
        item.status = ItemStatus::queued();
    Strip s(items);
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    QTest::qWait(50);
    const int whole = s.view->paintedTiles();
    ASSERT_GT(whole, 6);
    int paints = 0;
    struct Counter : QObject
    {
        int* paints;
        explicit Counter(int* p) : paints(p) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++*paints;
            return false;
        }
    } counter(&paints);
    s.view->installEventFilter(&counter);
    const auto paintsFew = [&] { return paints > 0 && s.view->paintedTiles() > 0 && s.view->paintedTiles() <= 3; };

    items[150].status = ItemStatus::processing(); // out of view
    s.view->setItems(items, items.first().id);
    QTest::qWait(50);
    EXPECT_EQ(paints, 0);

    items[3].status = ItemStatus::processing();
    s.view->setItems(items, items.first().id);
    QTest::qWait(50);
    EXPECT_TRUE(paintsFew()) << s.view->paintedTiles();

    paints = 0;
    s.cache.store(Snapshotter::thumbnail(1, false), items.at(5).id, ThumbnailCache::Tier::thumb);
    QTest::qWait(50);
    EXPECT_TRUE(paintsFew()) << s.view->paintedTiles();

    paints = 0;
    s.cache.store(Snapshotter::thumbnail(1, false), items.at(180).id, ThumbnailCache::Tier::thumb);
    QTest::qWait(50);
    EXPECT_EQ(paints, 0) << "a picture out of view";

    // Another picture in view moves the frame from the first tile to it: both are painted, with
    // the neighbours their shadows reach, and not the tiles between.
    paints = 0;
    s.view->setItems(items, items.at(6).id);
    QTest::qWait(50);
    EXPECT_GT(paints, 0);
    EXPECT_LE(s.view->paintedTiles(), 5);

    // One picture fewer moves every tile after it: the whole strip.
    items.removeAt(1);
    s.view->setItems(items, items.first().id);
    QTRY_COMPARE_WITH_TIMEOUT(s.view->paintedTiles(), whole, 2000);
}

// A large batch reaches the strip in growing snapshots. Each growth paints the tiles added in
// view, the old ones that changed and those under the count (with the neighbours their shadows
// reach), never the other tiles; and the strip on screen is then what a strip painted afresh
// shows.
TEST(FilmstripView, PicturesAddedAtTheEndPaintOnlyWhatChangedAndLeaveNothingStale)
{
    Strip s(numberedItems(3), true, 900);
    // Pictures for the tiles that come, as the thumbnails of a running batch would be (a tile
    // without one would start a decode whose answer comes at no set time).
    for (int id = 4; id <= 5000; ++id)
        if (id <= 40 || (id > 990 && id <= 1100) || id == 5000)
            s.cache.store(Snapshotter::thumbnail(id % 40, id % 3 == 2), id, ThumbnailCache::Tier::thumb);
    s.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&*s.view));
    QTest::qWait(50);
    QRegion asked;
    struct Recorder : QObject
    {
        QRegion* asked;
        explicit Recorder(QRegion* a) : asked(a) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                *asked += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } recorder(&asked);
    s.view->installEventFilter(&recorder);
    const auto onScreen = [&s] {
        QTest::qWait(30);
        QCoreApplication::processEvents();
        return s.view->screen()->grabWindow(s.view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto fresh = [&s] { return s.view->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(onScreen(), fresh());

    QList<BatchItem> items = numberedItems(3);
    const auto grow = [&](int to) {
        while (items.size() < to)
            items << numbered(int(items.size()) + 1);
    };
    const struct {
        const char* name;
        std::function<void()> change;
        QList<int> painted;   // tiles the paint must cover
        QList<int> untouched; // tiles it must leave alone
    } steps[] = {
        {"two added in view", [&] { grow(5); }, {3, 4}, {0, 1}},
        {"four added, an old one starts", [&] { items[3].status = ItemStatus::processing(); grow(9); },
         {3, 5, 6, 7, 8}, {0, 1}},
        {"the view fills and the count gains a digit", [&] { grow(99); }, {9, 10, 11}, {0, 1, 2, 3, 4, 5}},
        {"all added out of view", [&] { grow(1000); }, {}, {0, 1, 2, 3, 4, 5}},
        // The new count is painted over tile 8: that tile is painted whole, as a paint cutting
        // through its picture leaves it a shade off.
        {"a picture in view replaced as others come", [&] { items[1] = numbered(5000); grow(1001); }, {1, 8}, {4, 5}},
        {"scrolled to the end, the added fill the room there",
         [&] {
             s.view->setScrollOffset(1e9);
             // The scroll bar shows, lingers and fades: the screen is compared once it is gone.
             auto* bar = s.view->findChild<OverlayScrollBar*>();
             ASSERT_TRUE(bar);
             QTRY_VERIFY_WITH_TIMEOUT(!bar->lingerTimer().isActive() && bar->shown() == 0.0, 5000);
             onScreen();
             asked = {};
             grow(1100);
         },
         {1001, 1002}, {992, 993}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        asked = {};
        step.change();
        s.view->setItems(items, items.first().id);
        const QImage shown = onScreen();
        const QRegion painted = asked; // before the fresh paint below, which paints everything
        EXPECT_EQ(shown, fresh());
        for (const int i : step.painted) {
            const QRect area = QRect(QPoint(), s.view->size()) & s.view->tileRect(i).toAlignedRect();
            EXPECT_EQ(painted.intersected(area), QRegion(area)) << "tile " << i;
        }
        for (const int i : step.untouched)
            EXPECT_FALSE(painted.intersects(s.view->tileRect(i).toAlignedRect())) << "tile " << i;
    }
    // Another picture comes for a tile added in view: its tile shows it.
    s.cache.store(Snapshotter::thumbnail(7, true), 1003, ThumbnailCache::Tier::thumb);
    const QImage shown = onScreen();
    EXPECT_EQ(shown, fresh());
}

TEST(FilmstripView, ClicksByModifierKeys)
{
    Strip s(numberedItems(3));
    const Qt::KeyboardModifiers held[] = {Qt::MetaModifier, Qt::ControlModifier, Qt::ShiftModifier,
                                          Qt::ControlModifier | Qt::ShiftModifier, Qt::AltModifier};
    for (Qt::KeyboardModifiers keys : held)
        QTest::mouseClick(&*s.view, Qt::LeftButton, keys, s.centre(1));
    EXPECT_EQ(s.calls, (QStringList{"pick 2 0", "pick 2 1", "pick 2 1", "open 2"}));
}

TEST(FilmstripView, HoveredFailedTileOffersRemovalInsteadOfItsBadge)
{
    QList<BatchItem> items = numberedItems(2);
    items[1].status = ItemStatus::failed(QStringLiteral("broken"));
    for (bool removable : {true, false}) {
        Strip s(items, removable);
        const QRectF tile = s.view->tileRect(1);
        const QPoint corner(int(tile.right() - 4 - 10), int(tile.top() + 4 + 10));
        QMouseEvent hover(QEvent::MouseMove, QPointF(corner), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&*s.view, &hover);
        QTest::mouseClick(&*s.view, Qt::LeftButton, Qt::NoModifier, corner);
        EXPECT_EQ(s.calls, QStringList{removable ? "remove 2" : "open 2"}) << removable;
    }
}

TEST(FilmstripView, StepsNeedTwoPicturesAndNeverClamp)
{
    Strip one(numberedItems(1));
    auto* previous = one.view->findChild<DeckButton*>("filmstrip.previous");
    ASSERT_TRUE(previous);
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(one.view->accessibleName(), "1 image");

    Strip two(numberedItems(2));
    auto* first = two.view->findChild<DeckButton*>("filmstrip.previous");
    EXPECT_TRUE(first->isEnabled());
    first->click(); // on the first picture, still reported
    two.view->findChild<DeckButton*>("filmstrip.showAll")->click();
    EXPECT_EQ(two.calls, (QStringList{"step -1", "show all"}));
}

TEST(FilmstripView, DraggingPansWithoutClickingAndANewCurrentDoesNotScroll)
{
    Strip s(numberedItems(30), true, 600);
    QTest::mousePress(&*s.view, Qt::LeftButton, Qt::NoModifier, s.centre(3));
    QMouseEvent move(QEvent::MouseMove, QPointF(s.centre(3) - QPoint(200, 0)), QPointF(), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&*s.view, &move);
    QTest::mouseRelease(&*s.view, Qt::LeftButton, Qt::NoModifier, s.centre(3) - QPoint(200, 0));
    EXPECT_DOUBLE_EQ(s.view->scrollOffset(), 200);
    EXPECT_TRUE(s.calls.isEmpty());
    s.view->setItems(s.view->items(), 29);
    EXPECT_DOUBLE_EQ(s.view->scrollOffset(), 200);
}

TEST(FilmstripView, EachTileIsAnAccessibleButtonBeforeTheControls)
{
    QList<BatchItem> items = numberedItems(3);
    items[0].fileName = QStringLiteral("two\nlines.jpg");
    Strip s(items);
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&*s.view);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->text(QAccessible::Name), "3 images");
    ASSERT_GT(strip->childCount(), 3) << "the controls stay reachable after the tiles";
    QAccessibleInterface* first = strip->child(0);
    QAccessibleInterface* ticked = strip->child(1);
    EXPECT_EQ(first->role(), QAccessible::Button);
    EXPECT_EQ(first->text(QAccessible::Name), Filmstrip::oneLine(items[0].fileName));
    EXPECT_FALSE(first->state().selected);
    EXPECT_TRUE(ticked->state().selected);
    EXPECT_EQ(strip->indexOfChild(ticked), 1);
    ticked->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(s.calls, QStringList{"open 2"});
}

TEST(FilmstripView, TheTickOfATileInViewIsTaggedForTheLayoutContract)
{
    Strip s(numberedItems(30), true, 600);
    const QList<QWidget*> probes = s.view->findChildren<QWidget*>("strip.tile.tick");
    ASSERT_EQ(probes.size(), 1);
    const QRectF tile = s.view->tileRect(1); // id 2 is ticked
    EXPECT_EQ(probes.first()->geometry(), QRect(int(tile.right() - 4 - 18), int(tile.bottom() - 4 - 18), 18, 18));
    EXPECT_TRUE(probes.first()->testAttribute(Qt::WA_TransparentForMouseEvents));
    s.view->setScrollOffset(1e6); // scrolled out of view
    EXPECT_TRUE(probes.first()->isHidden());
}

TEST(FilmstripView, WorkLineFillAndSpokenValue)
{
    WorkLineView line;
    line.resize(200, 2);
    line.setFraction(1.7);
    EXPECT_DOUBLE_EQ(line.shown(), 1);
    EXPECT_EQ(line.accessibleDescription(), "100 percent");
    line.setFraction(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(line.shown(), 0);
    EXPECT_EQ(line.accessibleName(), "Compressing");
}

// Each step of the line's ease repaints the columns its fill's end crossed, and a step that
// leaves every pixel as it was repaints nothing: checked against the line's own paints over a
// sweep of small steps and a few long ones, at one and two device pixels a point.
TEST(FilmstripView, AWorkLineStepRepaintsWhereItsPixelsChangeAndNothingWhenNoneDo)
{
    WorkLineView line;
    const auto painted = [&line](double shown, double ratio) {
        QImage image((QSizeF(line.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        line.setShown(shown);
        line.render(&image);
        return image;
    };
    // The points a step changed, as the repaint area gives them (whole points).
    const auto changed = [](const QImage& a, const QImage& b, double ratio) {
        QRegion area;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    area += QRectF(x / ratio, y / ratio, 1 / ratio, 1 / ratio).toAlignedRect();
        return area;
    };
    for (const int width : {200, 333}) {
        line.resize(width, int(WorkLine::height));
        for (const double ratio : {1.0, 2.0}) {
            QList<std::pair<double, double>> steps = {{0, 1}, {0.9, 0.1}, {0.25, 0.75}, {1, 0}};
            for (double f = 0; f < 1; f += 0.0007)
                steps.append({f, f + 0.0007});
            int repainted = 0;
            for (const auto& [from, to] : steps) {
                const QImage before = painted(from, ratio);
                const QImage after = painted(to, ratio);
                const QRegion differs = changed(before, after, ratio);
                const QRect area = WorkLine::repaintArea(line.size(), from, to, ratio);
                EXPECT_EQ(area.isEmpty(), differs.isEmpty()) << width << " " << ratio << " " << from << " " << to;
                EXPECT_TRUE(QRegion(area).united(differs) == QRegion(area))
                    << width << " " << ratio << " " << from << " " << to;
                EXPECT_LE(area.width(), std::abs(to - from) * width + 3);
                repainted += int(!area.isEmpty());
            }
            // Most of the small steps move the end by less than a pixel.
            EXPECT_LT(repainted, int(steps.size()) * 3 / 4) << width << " " << ratio;
        }
    }
}

// The strip with 1, 2 and 30 pictures, and the work line, written as PNGs at 2x to be looked at.
TEST(FilmstripView, proofScenes)
{
    const QString folder = TESSARY_PROOF_FOLDER;
    QDir().mkpath(folder);
    QList<BatchItem> thirty = numberedItems(30);
    thirty[2].status = ItemStatus::processing();
    thirty[3].status = ItemStatus::failed(QStringLiteral("broken"));
    thirty[4].alreadyOptimal = true;
    thirty[5].ownsShape = true;
    struct Scene {
        QString name;
        bool dark;
        QList<BatchItem> items;
        int width;
    };
    const Scene scenes[] = {
        {"strip-one-dark", true, numberedItems(1), 700},
        {"strip-two-light", false, numberedItems(2), 700},
        {"strip-thirty-dark", true, thirty, 1100},
        {"strip-thirty-light", false, thirty, 1100},
    };
    for (const Scene& scene : scenes) {
        Strip s(scene.items, true, scene.width);
        const std::optional<QByteArray> png = Snapshotter::render(*s.view, scene.dark, scene.width, Filmstrip::height);
        ASSERT_TRUE(png) << scene.name.toStdString();
        EXPECT_TRUE(Snapshotter::write(png, folder, scene.name)) << scene.name.toStdString();
    }
}

TEST(FilmstripView, TheCountNeverRunsUnderTheButtonsWhateverItsLengthOrTextSize)
{
    // A count of any length, then the text made larger while shown: the count, the steps and
    // "Show all" stay side by side inside the strip, and "Show all" grows with the text.
    for (const int count : {1, 21, 380}) {
        SCOPED_TRACE(count);
        Strip s(numberedItems(count), true, 1100, false);
        s.view->show();
        QCoreApplication::processEvents();
        QList<int> showAllWidths;
        for (const int percent : {100, 150}) {
            s.store.setValue(QStringLiteral("textScalePercent"), percent);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const auto box = [&](const char* name) {
                const auto* w = s.view->findChild<QWidget*>(name);
                return QRect(w->mapTo(&*s.view, QPoint()), w->size());
            };
            auto* label = s.view->findChild<QLabel*>("filmstrip.count");
            ASSERT_TRUE(label);
            const QRect countBox = box("filmstrip.count");
            EXPECT_GE(countBox.width(), label->sizeHint().width()) << percent;
            EXPECT_LT(countBox.right(), box("filmstrip.previous").left()) << percent;
            EXPECT_LT(box("filmstrip.next").right(), box("filmstrip.showAll").left()) << percent;
            EXPECT_LE(box("filmstrip.showAll").right(), s.view->width()) << percent;
            showAllWidths << box("filmstrip.showAll").width();
        }
        EXPECT_GE(showAllWidths[1], showAllWidths[0] * 14 / 10) << showAllWidths[0] << " then " << showAllWidths[1];
    }
}

// The main window's strip keeps its 72-point tiles at any text size; one that follows the text
// (the watermark editor's) grows its tiles, tick and height with it, live, and back.
TEST(FilmstripView, TilesThatFollowTheTextGrowWithItLive)
{
    Strip strip(numberedItems(4));
    FilmstripView& view = *strip.view;
    strip.store.setDouble(TextScale::key, 200);
    EXPECT_FALSE(view.tilesFollowText());
    EXPECT_EQ(view.height(), 108);
    EXPECT_EQ(view.tileRect(0).size(), QSizeF(72, 72));

    view.setTilesFollowText(true);
    EXPECT_EQ(view.height(), 180);
    EXPECT_EQ(view.sizeHint().height(), 180);
    EXPECT_EQ(view.tileRect(1), QRectF(16 + 144 + 8, 18, 144, 144));
    // The ticked tile's mark grows with it, inside its corner.
    const QList<QWidget*> ticks = view.findChildren<QWidget*>("strip.tile.tick");
    ASSERT_EQ(ticks.size(), 1);
    const QRectF ticked = view.tileRect(1); // id 2 is ticked
    EXPECT_EQ(ticks.first()->geometry(), QRect(int(ticked.right() - 4 - 36), int(ticked.bottom() - 4 - 36), 36, 36));
    strip.store.setDouble(TextScale::key, 150);
    EXPECT_EQ(view.height(), 144);
    EXPECT_EQ(view.tileRect(0).size(), QSizeF(108, 108));
    strip.store.setDouble(TextScale::key, 100);
    EXPECT_EQ(view.height(), 108);
    EXPECT_EQ(view.tileRect(0).size(), QSizeF(72, 72));
}
