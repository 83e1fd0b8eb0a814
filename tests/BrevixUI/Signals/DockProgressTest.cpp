#include "BrevixUI/Signals/LauncherDockProgress.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr double eps = 1e-9;

TEST(DockTileViewTest, PlacesTheTrackOnA128PixelTile)
{
    const QRectF track = DockTileView::track({128, 128});
    EXPECT_NEAR(track.left(), 10.24, eps);
    EXPECT_NEAR(track.width(), 107.52, eps);
    EXPECT_NEAR(track.height(), 11.52, eps);
    // 0.1 of the height above the bottom edge.
    EXPECT_NEAR(track.bottom(), 128 - 12.8, eps);
}

TEST(DockTileViewTest, FillsOnlyPastTheBarsHeightAndClamps)
{
    struct Case {
        double fraction;
        std::optional<double> width;
    } cases[] = {
        {0.05, std::nullopt}, // 5.376 px, under the 11.52 px bar
        {0.107142857, std::nullopt}, // 11.52 exactly: still a stub
        {0.5, 53.76},
        {-1, std::nullopt},
        {2, 107.52},
        {std::nan(""), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto fill = DockTileView::fill({128, 128}, c.fraction);
        ASSERT_EQ(fill.has_value(), c.width.has_value()) << c.fraction;
        if (fill) {
            EXPECT_NEAR(fill->width(), *c.width, 1e-6) << c.fraction;
        }
    }
    EXPECT_NEAR(DockTileView::track({128, 128}).width() * 0.05, 5.376, eps);
}

TEST(DockTileViewTest, PaintsTheDarkTrackAndTheAccentFill)
{
    QImage icon(16, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::white);
    DockTileView view(icon, QColor(255, 0, 0));
    view.fraction = 0.05;
    QImage tile = view.render(128);
    const QPoint inTrack(64, int(128 - 12.8 - 5.76));
    // Black at 0.55 over white: about 115 in each channel; no red stub at the start.
    EXPECT_NEAR(qRed(tile.pixel(inTrack)), 115, 3);
    EXPECT_NEAR(qRed(tile.pixel(16, inTrack.y())), 115, 3);
    EXPECT_EQ(tile.pixel(64, 20), qRgb(255, 255, 255));
    view.fraction = 0.5;
    tile = view.render(128);
    EXPECT_EQ(tile.pixel(40, inTrack.y()), qRgb(255, 0, 0));
    EXPECT_NEAR(qRed(tile.pixel(100, inTrack.y())), 115, 3);
}

TEST(DockTileViewTest, EachFrameIsTheWholeTilePaintedAfresh)
{
    QImage icon(200, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            icon.setPixel(x, y, qPremultiply(qRgba(x, y, 90, 120 + x / 2)));
    DockTileView view(icon, QColor(255, 0, 0));
    // Wider, narrower, none and full: no frame keeps anything of the one before.
    for (const double fraction : {0.8, 0.3, 0.0, 1.0}) {
        view.fraction = fraction;
        QImage painted(128, 128, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            view.paint(painter, QRectF(0, 0, 128, 128));
        }
        EXPECT_TRUE(view.render(128) == painted) << fraction;
    }
}

class LauncherDockProgressTest : public ::testing::Test {
protected:
    LauncherDockProgress::Tile tile()
    {
        LauncherDockProgress::Tile t;
        t.accent = [] { return QColor(Qt::red); };
        t.showIcon = [this](const QImage& image) { icons.append(image); };
        return t;
    }

    MemoryLauncherEntry launcher;
    QList<QImage> icons;
    LauncherDockProgress progress{launcher, tile()};
};

TEST_F(LauncherDockProgressTest, ShowsTheRemainingCountAndShare)
{
    progress.show(3, 12, true);
    ASSERT_EQ(launcher.updates.size(), 1);
    EXPECT_EQ(launcher.updates[0], (LauncherState{9, true, 0.25, true}));
    ASSERT_EQ(icons.size(), 1);
    EXPECT_EQ(icons[0].size(), QSize(128, 128));
}

TEST_F(LauncherDockProgressTest, MoreDoneThanTotalShowsZeroAndAFullBar)
{
    progress.show(15, 12, true);
    EXPECT_EQ(launcher.updates.last(), (LauncherState{0, true, 1.0, true}));
    ASSERT_NE(progress.currentView(), nullptr);
    EXPECT_TRUE(DockTileView::fill({128, 128}, progress.currentView()->fraction).has_value());
}

TEST_F(LauncherDockProgressTest, ReusesOneViewWhileRunningAndStartsAfreshAfterClearing)
{
    progress.show(1, 10, true);
    const DockTileView* first = progress.currentView();
    progress.show(2, 10, true);
    EXPECT_EQ(progress.currentView(), first);
    EXPECT_DOUBLE_EQ(first->fraction, 0.2);

    progress.show(2, 0, true); // an empty batch clears at once, even while running
    EXPECT_EQ(progress.currentView(), nullptr);
    EXPECT_EQ(launcher.updates.last(), LauncherState{});
    EXPECT_TRUE(icons.last().isNull()); // the plain icon is back

    progress.show(0, 10, false);
    // The first run's update and the clearing: the second step, still in the pause after the
    // first, was dropped with the run.
    EXPECT_EQ(launcher.updates.size(), 2); // nothing more to clear
    QTest::qWait(LauncherDockProgress::minimumIntervalMs + 50);
    EXPECT_EQ(launcher.updates.size(), 2);
    progress.show(1, 10, true);
    EXPECT_NE(progress.currentView(), nullptr);
}

TEST_F(LauncherDockProgressTest, CoalescesARunsStepsAndSendsOnlyChanges)
{
    // A burst of snapshots: the first is shown at once, the rest wait for the pause to end and
    // only the latest of them is sent.
    for (int done = 200; done < 250; ++done)
        progress.show(done, 1000, true);
    ASSERT_EQ(launcher.updates.size(), 1);
    EXPECT_EQ(launcher.updates[0], (LauncherState{800, true, 0.2, true}));
    QTRY_COMPARE_WITH_TIMEOUT(launcher.updates.size(), 2, 2000);
    EXPECT_EQ(launcher.updates[1], (LauncherState{751, true, 0.25, true}));
    // The bar grew by about 5 pixels: the tile is painted again, once.
    EXPECT_EQ(icons.size(), 2);

    // The same state again says nothing new, however long after.
    QTest::qWait(LauncherDockProgress::minimumIntervalMs + 50);
    progress.show(249, 1000, true);
    QTest::qWait(LauncherDockProgress::minimumIntervalMs + 50);
    EXPECT_EQ(launcher.updates.size(), 2);

    // A step too small to move the bar by a pixel updates the count but paints no new tile.
    progress.show(250, 1000, true);
    EXPECT_EQ(launcher.updates.size(), 3);
    EXPECT_EQ(launcher.updates.last().count, 750);
    EXPECT_EQ(icons.size(), 2);
}

}
