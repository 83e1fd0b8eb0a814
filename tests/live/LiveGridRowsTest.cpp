// The fitted grid of twelve pictures in the real window on a 1280 x 720 screen, at the smallest and
// the largest text size, read back from the screen: its three rows are equally tall, whatever
// the summary block over its foot needs.

#include "LiveTessaryTest.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int pictureCount = 12;

// Twelve plain colours a twelfth of the hue circle apart, none near the window's own greys.
QColor colourOf(int index)
{
    return QColor::fromHsv(index * 30, 200, 220);
}

// The picture whose colour the pixel shows, or none.
std::optional<int> pictureAt(QRgb pixel)
{
    for (int i = 0; i < pictureCount; ++i) {
        const QColor c = colourOf(i);
        if (std::abs(qRed(pixel) - c.red()) + std::abs(qGreen(pixel) - c.green()) + std::abs(qBlue(pixel) - c.blue()) <= 30)
            return i;
    }
    return std::nullopt;
}

struct TileRun
{
    int picture = 0;
    int height = 0;
};

// The pictures down one column of the screen, each with the height it shows there.
QList<TileRun> picturesDown(const QImage& screen, int x)
{
    QList<TileRun> runs;
    std::optional<int> last;
    for (int y = 0; y < screen.height(); ++y) {
        const std::optional<int> here = pictureAt(screen.pixel(x, y));
        if (here && here == last)
            ++runs.last().height;
        else if (here)
            runs.append({*here, 1});
        last = here;
    }
    // Antialiased edges and the grain of the encoders leave a few stray pixels between tiles.
    runs.removeIf([](const TileRun& run) { return run.height < 20; });
    return runs;
}

class LiveGridRowsTest : public LiveTessaryTest, public ::testing::WithParamInterface<int>
{
protected:
    QSize screen() const override { return QSize(1280, 720); }
};

}

TEST_P(LiveGridRowsTest, TwelvePicturesFillThreeRowsOfOneHeightAtThisTextSize)
{
    QStringList files;
    for (int i = 0; i < pictureCount; ++i) {
        QImage image(800, 600, QImage::Format_RGB32);
        image.fill(colourOf(i));
        files << desktop.pictures() + QStringLiteral("/plain-%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0'));
        PictureFixtures::write(files.last(), PictureFixtures::jpeg(image, 95));
    }
    desktop.setPreferences(QStringLiteral(R"({"layout": "grid", "sheetDensity": "auto", "textScalePercent": %1})")
                               .arg(GetParam())
                               .toUtf8());
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + files);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 120000)) << "the run never ended";

    // The column of the third picture across, left of the rail at every text size and clear of
    // the chips in its tiles' top-leading corners.
    const int x = int(window->frame.width() * 0.45);
    const auto rows = [&](const char* what) {
        QList<TileRun> down;
        const bool three = waitFor(
            [&] {
                const QImage screen = desktop.steadyGrab(window->frame, desktop.path(QStringLiteral("grid.png")));
                down = screen.isNull() ? QList<TileRun>() : picturesDown(screen, x);
                return down.size() == 3;
            },
            60000);
        EXPECT_TRUE(three) << what << ": " << down.size() << " pictures down the column";
        return down;
    };

    // With the pointer over the first picture the summary steps aside: the tiles show whole.
    const LiveDesktop::Answer moved =
        desktop.helper({QStringLiteral("pointer"), QString::number(window->frame.left() + 60),
                        QString::number(window->frame.top() + window->frame.height() / 4)});
    ASSERT_EQ(moved.status, 0) << moved.err.toStdString();
    const QList<TileRun> down = rows("the summary stepped aside");
    ASSERT_EQ(down.size(), 3);
    EXPECT_EQ(down[0].picture, 2);
    EXPECT_EQ(down[1].picture, 6);
    EXPECT_EQ(down[2].picture, 10);
    const auto [low, high] = std::minmax_element(down.begin(), down.end(),
                                                 [](const TileRun& a, const TileRun& b) { return a.height < b.height; });
    EXPECT_LE(high->height - low->height, 2) << "rows of " << down[0].height << ", " << down[1].height << " and "
                                             << down[2].height << " px";
    EXPECT_GT(low->height, 100);
}

INSTANTIATE_TEST_SUITE_P(TextSizes, LiveGridRowsTest, ::testing::Values(100, 200),
                         [](const ::testing::TestParamInfo<int>& info) { return "Percent" + std::to_string(info.param); });
