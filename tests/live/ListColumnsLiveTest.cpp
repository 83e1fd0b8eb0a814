// The list's columns in the real window at twice the text in a 1280 x 720 screen, every picture
// written to several files: each heading clicked by XTest sorts the list by its column, and the
// columns, read back from the head's dividers on the screen, give the sorted heading the room its
// whole word and arrow need. The other figure columns and the names give way first.

#include "LiveDesktop.h"
#include "LivePhotos.h"

#include "BrevixUI/QueueRow/RowDensity.h"
#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QHash>
#include <QImage>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class ListColumnsLiveTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    // Photographs with names longer than the twelve letters a name keeps room for, large enough
    // to be written in hundreds of kilobytes.
    QStringList longNamedPhotographs()
    {
        QStringList paths;
        const char* names[] = {"harbour-at-dawn", "studio-portrait-final", "market"};
        for (int i = 0; i < 3; ++i) {
            paths << desktop.pictures() + QStringLiteral("/%1.jpg").arg(QLatin1String(names[i]));
            PictureFixtures::write(paths.last(),
                                   LivePhotos::photo(LivePhotos::colours[i], QSize(2400 + 300 * i, 1600), quint32(i + 1)));
        }
        return paths;
    }

    QRect client(const LiveDesktop::Frame& window)
    {
        const QStringList fields = desktop.helper({QStringLiteral("client"), window.window}).out.split(QLatin1Char(' '));
        return fields.size() == 4 ? QRect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt())
                                  : QRect();
    }

    LiveDesktop desktop;
    QProcess tessary;
};

// The head's dividers on screen: lines 1 pixel wide (2 where one falls between pixels) and 12
// high (13), darker than the canvas on both sides of them, in the window's upper half and left of
// the rail, all at one height. Their x, left to right, and the middle of their height: ORIGINAL,
// COMPRESSED, SAVED and STATUS start at them.
struct Dividers
{
    QList<int> x;
    int y = -1;
};

Dividers dividersIn(const QImage& window)
{
    if (window.isNull())
        return {};
    QList<QPoint> tops;
    const int right = window.width() * 2 / 3;
    for (int x = 2; x < right; ++x) {
        int run = 0;
        for (int y = 0; y <= window.height() / 2; ++y) {
            const QRgb canvas = window.pixel(x - 1, y);
            const bool line = qGray(window.pixel(x, y)) < qGray(canvas)
                && (canvas == window.pixel(x + 1, y) || canvas == window.pixel(x + 2, y));
            if (line) {
                ++run;
                continue;
            }
            if (run >= 12 && run <= 13)
                tops << QPoint(x, y - run);
            run = 0;
        }
    }
    // Letters' stems and other rules stand at other heights: the dividers share theirs.
    QHash<int, int> atHeight;
    for (const QPoint& top : tops)
        ++atHeight[top.y()];
    int height = -1;
    for (auto it = atHeight.cbegin(); it != atHeight.cend(); ++it)
        if (height < 0 || it.value() > atHeight.value(height))
            height = it.key();
    Dividers found;
    for (const QPoint& top : tops)
        if (std::abs(top.y() - height) <= 1 && (found.x.isEmpty() || top.x() > found.x.last() + 1))
            found.x << top.x();
    found.y = height + 6;
    return found;
}

QString dividersText(const Dividers& dividers)
{
    QStringList xs;
    for (const int x : dividers.x)
        xs << QString::number(x);
    return xs.join(QLatin1Char(' ')) + QStringLiteral(" at y ") + QString::number(dividers.y);
}

TEST_F(ListColumnsLiveTest, AtTwiceTheTextIn1280By720EverySortKeepsTheSortedHeadingWholeBesideSeveralFilesEach)
{
    ASSERT_TRUE(desktop.start(QSize(1280, 720)).isEmpty());
    // "Several files each" on: a full-size and a small web file of every picture.
    const QByteArray recipe = R"({"outputs": [
        {"id": "full", "name": "Full size", "suffix": "-full", "isOn": true, "format": "jpeg", "quality": 0.9},
        {"id": "web", "name": "Web", "suffix": "-web", "isOn": true, "format": "jpeg", "quality": 0.5, "maxLongEdge": 600}]})";
    desktop.setPreferences(QStringLiteral(R"({"layout": "list", "textScalePercent": 200, "appearance": "light",
                                              "startingPreset": "last", "lastRecipe": {"$data": "%1"}})")
                               .arg(QString::fromLatin1(recipe.toBase64()))
                               .toUtf8());
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + longNamedPhotographs());
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(window);
    const QRect own = client(*window);
    ASSERT_FALSE(own.isEmpty());

    // What each figure heading needs whole, with its arrow, at twice the text.
    const QueueColumns::FigureColumns whole = QueueColumns::figureColumns(200);
    const struct {
        const char* heading;
        int column;     // the divider it starts at: 0 ORIGINAL, 1 COMPRESSED, 2 SAVED; -1 the name, 3 STATUS
        double needed;  // its width when it sorts the list
    } sorts[] = {{"original", 0, whole.original}, {"compressed", 1, whole.compressed}, {"saved", 2, whole.saved},
                 {"name", -1, 0}, {"status", 3, 0}};
    QString shot = desktop.path(QStringLiteral("list-outputs-200-unsorted.png"));
    Dividers dividers = dividersIn(desktop.steadyGrab(own, shot));
    ASSERT_EQ(dividers.x.size(), 4) << "no head with four dividers at " << dividersText(dividers).toStdString();
    const double unsorted[] = {double(dividers.x[1] - dividers.x[0]), double(dividers.x[2] - dividers.x[1]),
                               double(dividers.x[3] - dividers.x[2])};
    for (const auto& sort : sorts) {
        SCOPED_TRACE(sort.heading);
        // A click on the heading's word: NAME starts 12 into its column (after the list's side of 24,
        // the tick box and the thumbnail), the others end 12 before theirs, an arrow after them.
        const int nameColumn = int(24 + QueueColumns::tickBox + RowDensities::measures(RowDensity::compact).thumbColumn);
        const int x = sort.column < 0    ? nameColumn + 40
                      : sort.column == 3 ? dividers.x[3] + int(QueueColumns::statusWidth(200)) - 60
                                         : dividers.x[sort.column + 1] - 40;
        ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, QString::number(own.x() + x),
                                  QString::number(own.y() + dividers.y)}).status, 0);
        shot = desktop.path(QStringLiteral("list-outputs-200-by-%1.png").arg(QLatin1String(sort.heading)));
        // The columns move once the sort reaches the list.
        ASSERT_TRUE(waitFor([&] {
            dividers = dividersIn(desktop.steadyGrab(own, shot));
            return dividers.x.size() == 4
                && (sort.column < 0 || sort.column == 3
                    || dividers.x[sort.column + 1] - dividers.x[sort.column] >= sort.needed - 1);
        }, 10000)) << "the sorted heading has less room than its word and arrow need (see " << shot.toStdString() << ")";
        // Sorted by the name or the status, the figure columns share the squeeze as they did unsorted.
        if (sort.column < 0 || sort.column == 3) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(dividers.x[i + 1] - dividers.x[i], unsorted[i], 1);
        }
    }
}

}
