// Where the keyboard goes in the real window, used as a person uses it: keys typed by XTest, a
// panel opened and cancelled, files dragged in from another program, a row renamed. What the
// keys reached is read back from the window system: Space on the batch shows Quick Look, whose
// window is titled with the one picture under the cursor; a key that went into the search field
// (or a tick box) shows nothing. A rename is read back from the name a picture is saved under, the
// watermark editor's stage from the screen's pixels (the pictures are plain colours).

#include "LiveDesktop.h"
#include "LiveTessaryTest.h"
#include "LivePhotos.h"
#include "LiveRailKnob.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QSet>

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The colour the screen shows at `at`, or none.
std::optional<QColor> colourAt(LiveDesktop& desktop, QPoint at)
{
    const LiveDesktop::Answer read =
        desktop.helper({QStringLiteral("pixel"), QString::number(at.x()), QString::number(at.y())});
    const QStringList rgb = read.out.split(QLatin1Char(' '));
    if (read.status != 0 || rgb.size() != 3)
        return std::nullopt;
    return QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt());
}

// Which of the three pictures' colours `colour` is, or -1.
int pictureOf(const std::optional<QColor>& colour)
{
    if (!colour)
        return -1;
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(colour->red() - colours[i].red()) + std::abs(colour->green() - colours[i].green())
                + std::abs(colour->blue() - colours[i].blue()) < 60)
            return i;
    return -1;
}

class KeyboardLiveTest : public LiveTessaryTest
{
protected:
    // Three small pictures named focus-1.jpg to focus-3.jpg; their paths.
    QStringList pictures()
    {
        QStringList paths;
        for (const QColor colour : {QColor(200, 40, 40), QColor(40, 160, 60), QColor(40, 60, 200)}) {
            QImage image(160, 120, QImage::Format_RGB32);
            image.fill(colour);
            const QString path = desktop.pictures() + QStringLiteral("/focus-%1.jpg").arg(paths.size() + 1);
            PictureFixtures::write(path, PictureFixtures::jpeg(image, 90));
            paths << path;
        }
        return paths;
    }

    // Starts Tessary in `layout` with `arguments`, saving into `saved` when given; its window.
    std::optional<LiveDesktop::Frame> start(const QString& layout, const QStringList& arguments = {},
                                            const QString& saved = {})
    {
        const QString saving = saved.isEmpty()
            ? QString()
            : QStringLiteral(R"(, "saveLocationMode": "fixed", "saveLocationPath": "%1")").arg(saved);
        desktop.setPreferences(QStringLiteral(R"({"layout": "%1"%2})").arg(layout, saving).toUtf8());
        desktop.launch(tessary, arguments);
        std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
        EXPECT_TRUE(window) << "the window never came up: " << tessary.readAllStandardError().toStdString();
        return window;
    }

    bool type(const QString& window, const QStringList& combos)
    {
        const LiveDesktop::Answer typed = desktop.helper(QStringList{QStringLiteral("keys"), window} + combos);
        EXPECT_EQ(typed.status, 0) << typed.err.toStdString();
        return typed.status == 0;
    }

    // Drags `files` from another program onto the middle of the window's stage.
    bool drop(const LiveDesktop::Frame& window, const QStringList& files)
    {
        const QPoint at(window.frame.left() + (window.frame.width() - 300) / 2, window.frame.center().y());
        const LiveDesktop::Answer dropped = desktop.helper(
            QStringList{QStringLiteral("drag"), QString::number(at.x()), QString::number(at.y())} + files);
        EXPECT_EQ(dropped.status, 0) << dropped.err.toStdString();
        return dropped.status == 0;
    }

    // Types `combos` into the window, waits for the modal panel they bring up and cancels it with
    // Escape, as a user does.
    bool cancelPanel(const QString& window, const QStringList& combos)
    {
        if (!type(window, combos))
            return false;
        const LiveDesktop::Answer panel = desktop.helper({QStringLiteral("dialog")});
        EXPECT_EQ(panel.status, 0) << "no panel came up: " << panel.err.toStdString();
        if (panel.status != 0)
            return false;
        return type(panel.out, {QStringLiteral("Escape")})
            && desktop.helper({QStringLiteral("gone"), panel.out}).status == 0;
    }

    // Waits until the window's stage shows the first `count` pictures (their thumbnails drawn):
    // the batch has reached the view, not only the disk.
    bool batchShown(int count = 3)
    {
        const std::optional<LiveDesktop::Frame> placed = desktop.window(QStringLiteral("Tessary"), true);
        if (!placed)
            return false;
        const LiveDesktop::Frame& window = *placed;
        const auto all = [&] {
            const LiveDesktop::Answer read = desktop.helper(
                {QStringLiteral("colours"), QString::number(window.frame.left()), QString::number(window.frame.top()),
                 QString::number(window.frame.width() - 300), QString::number(window.frame.height()),
                 QStringLiteral("4")});
            QSet<int> found;
            for (const QString& line : read.out.split(QLatin1Char('\n'))) {
                const QStringList rgb = line.split(QLatin1Char(' '));
                if (rgb.size() == 3)
                    found.insert(pictureOf(QColor(rgb[0].toInt(), rgb[1].toInt(), rgb[2].toInt())));
            }
            for (int i = 0; i < count; ++i)
                if (!found.contains(i))
                    return false;
            return true;
        };
        const bool shown = waitFor(all, 20000);
        EXPECT_TRUE(shown) << "the window never showed the " << count << " pictures";
        return shown;
    }

    // Types a letter that no picture's name holds (in the search field it would hide every
    // picture), then Space: true when Quick Look came up on `name` alone.
    bool quickLookShows(const QString& window, const QString& name)
    {
        if (!type(window, {QStringLiteral("q"), QStringLiteral("space")}))
            return false;
        // Qt adds the application's name to a window's title.
        const bool shown = desktop.window(name + QStringLiteral(" \u2014 Tessary")).has_value();
        if (!shown)
            ADD_FAILURE() << "windows: " << desktop.helper({QStringLiteral("titles")}).out.toStdString();
        return shown;
    }

    QStringList photographs(int count) { return LivePhotos::write(desktop.pictures(), count); }

    // Starts Tessary in the grid on six photographs and opens the crop stage of the first by a
    // click on its tile, as a user does: true once the menu bar has its Crop menu. The tile is
    // clicked once the window itself holds the batch's results (the grid makes room for the
    // summary block as they come, which moves the tiles), and found by more of its colour than
    // the filmstrip's thumbnail of it shows: that thumbnail may be drawn before the tile, and the
    // middle of the colour then lay just off it, where a click opens nothing.
    bool cropTheFirstOfSixInTheGrid(std::optional<LiveDesktop::Frame>& window)
    {
        window = start(QStringLiteral("grid"), QStringList{QStringLiteral("--open")} + photographs(6));
        if (!window)
            return false;
        EXPECT_TRUE(waitFor([&] { return desktop.staged() == 6; }, 60000)) << desktop.staged();
        if (!waitFor([&] { return desktop.runsEnded(1); }, 60000)) {
            ADD_FAILURE() << "the window never ended its run";
            return false;
        }
        // Read again: the window may have grown to the work area since it first mapped.
        window = desktop.window(QStringLiteral("Tessary"), true);
        if (!window) {
            ADD_FAILURE() << "the window went away";
            return false;
        }
        const LiveDesktop::Answer tile = desktop.helper(
            {QStringLiteral("find"), window->window, LivePhotos::hex(LivePhotos::colours[0]), QStringLiteral("20000")});
        const QStringList at = tile.out.split(QLatin1Char(' '));
        if (tile.status != 0 || at.size() != 3) {
            ADD_FAILURE() << "the first photograph's tile never showed: " << tile.err.toStdString();
            return false;
        }
        const LiveDesktop::Answer menus = desktop.helper({QStringLiteral("bar"), window->window});
        if (menus.status != 0) {
            ADD_FAILURE() << "the menu bar's titles were not found: " << menus.err.toStdString();
            return false;
        }
        if (const LiveDesktop::Answer clicked = desktop.helper({QStringLiteral("click"), window->window, at[0], at[1]});
            clicked.status != 0) {
            ADD_FAILURE() << "the click on the tile did not go through: " << clicked.err.toStdString();
            return false;
        }
        const QString cropping = QString::number(menus.out.toInt() + 1);
        const bool opened = waitFor(
            [&] { return desktop.helper({QStringLiteral("bar"), window->window}).out == cropping; }, 20000);
        EXPECT_TRUE(opened) << "the crop stage never opened";
        return opened;
    }

    // Whether the stage comes to show the photograph `index` (within a bound).
    bool stageShows(const LiveDesktop::Frame& window, int index)
    {
        return waitFor([&] { return LivePhotos::shows(stageMiddle(window).value_or(QColor()), LivePhotos::colours[index]); },
                       10000);
    }

    // The colour at the middle of the stage (left of the rail), where an open picture shows.
    std::optional<QColor> stageMiddle(const LiveDesktop::Frame& window)
    {
        return colourAt(desktop, QPoint(window.frame.left() + (window.frame.width() - 300) / 2,
                                        window.frame.center().y() - 40));
    }

    // The window's menu bar and top strip over the stage column, as the X server holds them, once
    // two reads agree (the client paints on its own time); a null picture when they never do.
    QImage topStrip(const LiveDesktop::Frame& window, const QString& name)
    {
        const LiveDesktop::Answer client = desktop.helper({QStringLiteral("client"), window.window});
        const QStringList rect = client.out.split(QLatin1Char(' '));
        if (client.status != 0 || rect.size() != 4)
            return {};
        // The menu bar and the 52-high strip under it; the 300-wide rail and its rule are left out.
        return desktop.steadyGrab(QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt() - 301, 74),
                                  desktop.path(name + QStringLiteral(".png")));
    }

    // Two steps, the open panel cancelled, a third step: the cursor is on the third picture.
    void stepAfterTheOpenPanel(const QString& layout, const QString& step)
    {
        const std::optional<LiveDesktop::Frame> window = start(layout, QStringList{QStringLiteral("--open")} + pictures());
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
        ASSERT_TRUE(batchShown());
        ASSERT_TRUE(type(window->window, {step, step}));
        ASSERT_TRUE(cancelPanel(window->window, {QStringLiteral("ctrl+o")}));
        ASSERT_TRUE(type(window->window, {step}));
        EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-3.jpg")));
    }

};

TEST_F(KeyboardLiveTest, AfterTheOpenPanelIsCancelledTheArrowsStillMoveTheGridsCursor)
{
    stepAfterTheOpenPanel(QStringLiteral("grid"), QStringLiteral("Right"));
}

TEST_F(KeyboardLiveTest, AfterTheOpenPanelIsCancelledTheArrowsStillMoveTheListsCursor)
{
    stepAfterTheOpenPanel(QStringLiteral("list"), QStringLiteral("Down"));
}

TEST_F(KeyboardLiveTest, AfterTheSaveFolderChooserIsCancelledTheArrowsStillMoveTheCursor)
{
    // No save folder is set: saving asks for one.
    const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("grid"), QStringList{QStringLiteral("--open")} + pictures());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    // Save All is enabled once the window knows a copy is ready, a moment after it is on disk.
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    ASSERT_TRUE(batchShown());
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right"), QStringLiteral("Right")}));
    ASSERT_TRUE(cancelPanel(window->window, {QStringLiteral("ctrl+s")}));
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-3.jpg")));
}

TEST_F(KeyboardLiveTest, AfterADropFromAnotherProgramTheArrowsMoveTheCursor)
{
    const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("grid"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(drop(*window, pictures()));
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    ASSERT_TRUE(batchShown());

    ASSERT_TRUE(type(window->window, {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")}));
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-3.jpg")));
}

TEST_F(KeyboardLiveTest, AfterARenameSpaceActsOnTheRenamedRow)
{
    const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("list"), QStringList{QStringLiteral("--open")} + pictures());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    ASSERT_TRUE(batchShown());

    // Down puts the cursor on the first row, Return opens its name, typed at once; Return keeps
    // the new one.
    ASSERT_TRUE(type(window->window, {QStringLiteral("Down"), QStringLiteral("Return"), QStringLiteral("w"),
                                      QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("Return")}));
    // A tick box that took the keyboard would take Space and tick its row: no Quick Look then,
    // or one over two pictures.
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("focus-1.jpg")));
}

TEST_F(KeyboardLiveTest, ADropDuringARenameKeepsTheNameAsTypedBeforeTheFilesComeIn)
{
    const QString saved = desktop.path(QStringLiteral("saved"));
    QDir().mkpath(saved);
    const QStringList files = pictures();
    const std::optional<LiveDesktop::Frame> window =
        start(QStringLiteral("list"), QStringList{QStringLiteral("--open")} + files.mid(0, 2), saved);
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 2; }, 60000)) << desktop.staged();
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    const int runs = desktop.dock().runsEnded();
    ASSERT_TRUE(batchShown(2));

    // The first row's name is open and typed in, not yet kept, when the third picture arrives.
    ASSERT_TRUE(type(window->window, {QStringLiteral("Down"), QStringLiteral("Return"), QStringLiteral("w"),
                                      QStringLiteral("e"), QStringLiteral("b")}));
    ASSERT_TRUE(drop(*window, files.mid(2)));
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    // Save All takes what the window holds as ready; the copy on disk comes a moment before.
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(runs + 1); }, 60000)) << "the window never ended the drop's run";

    ASSERT_TRUE(type(window->window, {QStringLiteral("ctrl+s")}));
    ASSERT_TRUE(waitFor([&] { return QDir(saved).entryList(QDir::Files).size() == 3; }, 20000))
        << QDir(saved).entryList(QDir::Files).join(' ').toStdString();
    // The renamed picture is saved under its new name (the others get the naming rule's suffix).
    EXPECT_EQ(QDir(saved).entryList({QStringLiteral("web.*")}, QDir::Files).size(), 1)
        << QDir(saved).entryList(QDir::Files).join(' ').toStdString();
}

TEST_F(KeyboardLiveTest, InTheWatermarkEditorTheArrowsStepAtOnceAndAClickOnTheMatGivesThemBack)
{
    const std::optional<LiveDesktop::Frame> window =
        start(QStringLiteral("grid"), QStringList{QStringLiteral("--open")} + pictures());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    ASSERT_TRUE(batchShown());
    // Edit, Watermark… (the second item from the end).
    const LiveDesktop::Answer chosen = desktop.helper(
        {QStringLiteral("menu"), window->window, QStringLiteral("1"), QStringLiteral("Up"), QStringLiteral("Up"),
         QStringLiteral("Return")});
    ASSERT_EQ(chosen.status, 0) << chosen.err.toStdString();

    // The middle of the stage column shows the picture; its left edge is the mat around it. The
    // frame is read again: the window may have grown to the work area since it first mapped.
    const std::optional<LiveDesktop::Frame> placed = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(placed);
    const QPoint picture(placed->frame.left() + (placed->frame.width() - 300) / 2, placed->frame.center().y() - 40);
    const QPoint mat(placed->frame.left() + 40, picture.y());
    const QPoint across(picture.x() + 300, picture.y());
    int shown = -1;
    // The menu closes before the editor opens, and the grid behind shows the pictures at both
    // points: the editor is on screen once the mat shows none of them and one picture spans 300
    // pixels across the stage (a tile of the grid is narrower).
    ASSERT_TRUE(waitFor(
        [&] {
            shown = pictureOf(colourAt(desktop, picture));
            return shown >= 0 && pictureOf(colourAt(desktop, across)) == shown && pictureOf(colourAt(desktop, mat)) < 0;
        },
        20000))
        << "the editor's stage never showed a picture on its mat";

    // The editor opens with the keys: Right steps at once, to another picture.
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    const int opened = shown;
    ASSERT_TRUE(waitFor(
        [&] {
            shown = pictureOf(colourAt(desktop, picture));
            return shown >= 0 && shown != opened;
        },
        10000))
        << "Right as the editor opened did not step from picture " << opened;

    // Tab takes the keyboard off the stage; a click on the mat brings it back.
    ASSERT_TRUE(type(window->window, {QStringLiteral("Tab")}));
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), QString::number(mat.x()), QString::number(mat.y())}).status, 0);
    // The frame read right after the click may still be mid-repaint: wait until it shows a picture.
    ASSERT_TRUE(waitFor([&] { return (shown = pictureOf(colourAt(desktop, picture))) >= 0; }, 10000))
        << "the stage showed no picture after the click on the mat";
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    const int next = (shown + 1) % 3;
    EXPECT_TRUE(waitFor([&] { return pictureOf(colourAt(desktop, picture)) == next; }, 10000))
        << "Right after the click did not step from picture " << shown << " to the next";
}

// A click on a tile opens the crop stage; the arrows step through the pictures there; after the
// open panel is cancelled the stage still holds the keyboard: letters go nowhere (the search field
// would take them and filter the batch to "0 of 6 match") and the picture stays on screen. Each
// step is typed once the window shows the last one done, as a user sees it before going on.
TEST_F(KeyboardLiveTest, AfterTheOpenPanelIsCancelledOverTheCropStageTheStageKeepsTheKeys)
{
    std::optional<LiveDesktop::Frame> window;
    ASSERT_TRUE(cropTheFirstOfSixInTheGrid(window));
    ASSERT_TRUE(stageShows(*window, 0)) << "the crop stage does not show the first photograph";

    ASSERT_TRUE(type(window->window, {QStringLiteral("Right"), QStringLiteral("Right")}));
    ASSERT_TRUE(stageShows(*window, 2)) << "Right, Right did not step to the third photograph";
    ASSERT_TRUE(cancelPanel(window->window, {QStringLiteral("ctrl+o")}));
    // The stage is drawn again where the panel stood; the strip as the letters find it.
    ASSERT_TRUE(stageShows(*window, 2)) << "the stage does not show the third photograph after the panel";
    const QImage before = topStrip(*window, QStringLiteral("before"));
    ASSERT_FALSE(before.isNull()) << "the top strip never held still";
    ASSERT_TRUE(type(window->window, {QStringLiteral("q"), QStringLiteral("z"), QStringLiteral("x")}));

    // The third photograph is still the one on the stage.
    EXPECT_TRUE(stageShows(*window, 2)) << "the stage does not show the third photograph";
    // The search field is as it was: empty, and nothing else of the strip changed either.
    EXPECT_EQ(topStrip(*window, QStringLiteral("after")), before)
        << "the letters reached the top strip (see " << desktop.path(QStringLiteral("after.png")).toStdString() << ")";
    // And the arrows still step: Right shows the fourth.
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    EXPECT_TRUE(stageShows(*window, 3));
}

// A click on a tile opens its crop and makes it the grid's keyboard cursor, as any click on a
// tile does: with the crop closed, the arrows go on from it and Space shows the picture they
// reach in Quick Look.
TEST_F(KeyboardLiveTest, AfterACropOpenedByAClickTheArrowsGoOnFromThatPicture)
{
    std::optional<LiveDesktop::Frame> window;
    ASSERT_TRUE(cropTheFirstOfSixInTheGrid(window));
    ASSERT_TRUE(stageShows(*window, 0)) << "the crop stage does not show the first photograph";
    // Escape applies the crop and closes it; the menu bar loses its Crop menu.
    const QString cropping = desktop.helper({QStringLiteral("bar"), window->window}).out;
    ASSERT_TRUE(type(window->window, {QStringLiteral("Escape")}));
    const QString closed = QString::number(cropping.toInt() - 1);
    ASSERT_TRUE(waitFor([&] { return desktop.helper({QStringLiteral("bar"), window->window}).out == closed; }, 10000))
        << "Escape did not close the crop";
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("photo-2.jpg")));
}

// A menu opened and closed with Escape over an open picture takes that Escape alone: the keyboard
// is the stage's again at once (an arrow steps to the next picture, not along the menu bar's
// titles), and the next Escape closes the stage. The crop stage has closed once the menu bar has
// lost its Crop menu; the split preview once Space shows Quick Look on the batch (over an open
// picture it shows none).
TEST_F(KeyboardLiveTest, AMenuClosedWithEscapeOverTheCropStageTakesThatEscapeOnly)
{
    std::optional<LiveDesktop::Frame> window;
    ASSERT_TRUE(cropTheFirstOfSixInTheGrid(window));
    const QString cropping = desktop.helper({QStringLiteral("bar"), window->window}).out;
    const LiveDesktop::Answer menu =
        desktop.helper({QStringLiteral("menu"), window->window, QStringLiteral("0"), QStringLiteral("Escape")});
    ASSERT_EQ(menu.status, 0) << menu.err.toStdString();
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    EXPECT_TRUE(waitFor([&] { return LivePhotos::shows(stageMiddle(*window).value_or(QColor()), LivePhotos::colours[1]); },
                        10000))
        << "Right after the menu did not reach the crop stage";
    ASSERT_TRUE(type(window->window, {QStringLiteral("Escape")}));
    const QString closed = QString::number(cropping.toInt() - 1);
    EXPECT_TRUE(waitFor([&] { return desktop.helper({QStringLiteral("bar"), window->window}).out == closed; }, 10000))
        << "one Escape after the menu's did not close the crop stage";
}

TEST_F(KeyboardLiveTest, AMenuClosedWithEscapeOverTheSplitPreviewTakesThatEscapeOnly)
{
    const std::optional<LiveDesktop::Frame> window =
        start(QStringLiteral("grid"), QStringList{QStringLiteral("--open")} + photographs(3));
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    // Compressed, so that it has an After to compare: a picture still in the run is passed over
    // by Before / After's key for the first one done.
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    const QString second = LivePhotos::hex(LivePhotos::colours[1]);
    const LiveDesktop::Answer tile = desktop.helper({QStringLiteral("find"), window->window, second, QStringLiteral("2000")});
    ASSERT_EQ(tile.status, 0) << "the second photograph's tile never showed";
    // Picked with Ctrl, shown by Before / After's key.
    const QStringList at = tile.out.split(QLatin1Char(' '));
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, at[0], at[1], QStringLiteral("ctrl")}).status, 0);
    ASSERT_TRUE(type(window->window, {QStringLiteral("ctrl+backslash")}));
    // The preview fills the stage with it: more than any tile holds.
    ASSERT_EQ(desktop.helper({QStringLiteral("find"), window->window, second, QStringLiteral("250000")}).status, 0)
        << "the split preview never showed the second photograph";

    const LiveDesktop::Answer menu =
        desktop.helper({QStringLiteral("menu"), window->window, QStringLiteral("2"), QStringLiteral("Escape")});
    ASSERT_EQ(menu.status, 0) << menu.err.toStdString();
    ASSERT_TRUE(type(window->window, {QStringLiteral("Escape")}));
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("photo-2.jpg")));
}

// The menu bar from the keys alone: F10 opens the first menu, Alt and a title's letter open that
// title's, a lone Alt then Down the first; Escape closes each, leaving no menu open.
TEST_F(KeyboardLiveTest, F10AndTheAltLettersOpenTheMenusAndEscapeClosesThem)
{
    const std::optional<LiveDesktop::Frame> window =
        start(QStringLiteral("grid"), QStringList{QStringLiteral("--open")} + pictures());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    ASSERT_TRUE(batchShown());
    const std::optional<LiveDesktop::Frame> placed = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(placed);
    // A menu is open when a pop-up as wide as one hangs under the menu bar at `left` (tips are
    // narrower and lower).
    const auto menuAt = [&](int left) {
        for (const QString& line : desktop.helper({QStringLiteral("popups")}).out.split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char(' '));
            if (f.size() == 5 && f[3].toInt() >= 200 && std::abs(f[1].toInt() - left) <= 15
                && f[2].toInt() < placed->frame.top() + 80)
                return true;
        }
        return false;
    };
    const auto noMenu = [&] {
        for (const QString& line : desktop.helper({QStringLiteral("popups")}).out.split(QLatin1Char('\n')))
            if (const QStringList f = line.split(QLatin1Char(' ')); f.size() == 5 && f[3].toInt() >= 200)
                return false;
        return true;
    };
    // File's menu opens under its title at the window's left, Edit's about 35 further on.
    const int file = placed->frame.left();
    struct Case
    {
        const char* name;
        QStringList keys;
        int left;
    };
    const Case cases[] = {
        {"F10", {QStringLiteral("F10")}, file + 7},
        {"Alt+F", {QStringLiteral("alt+f")}, file + 7},
        {"Alt+E", {QStringLiteral("alt+e")}, file + 42},
        {"a lone Alt, then Down", {QStringLiteral("alt"), QStringLiteral("Down")}, file + 7},
        {"a lone Alt, Right, Down", {QStringLiteral("alt"), QStringLiteral("Right"), QStringLiteral("Down")}, file + 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(type(placed->window, c.keys));
        EXPECT_TRUE(waitFor([&] { return menuAt(c.left); }, 10000))
            << "no menu opened; pop-ups: " << desktop.helper({QStringLiteral("popups")}).out.toStdString();
        ASSERT_TRUE(type(placed->window, {QStringLiteral("Escape")}));
        EXPECT_TRUE(waitFor(noMenu, 10000)) << "Escape left a menu open";
    }
    // The keys are the batch's again: an arrow moves the grid's cursor, Space shows it.
    ASSERT_TRUE(type(placed->window, {QStringLiteral("Right")}));
    EXPECT_TRUE(quickLookShows(placed->window, QStringLiteral("focus-1.jpg")));
}

// The titles' Alt letters are underlined only while the keys are on the menus, as on the
// desktop's own programs: the bar at rest shows none, Alt held down shows them (nothing else of
// the strip changes: no title is lit before the release), and once a lone Alt has put the keys on
// the bar, Escape hands them back and the bar is as it was at rest.
TEST_F(KeyboardLiveTest, TheAltLettersShowOnlyWhileTheKeysAreOnTheMenuBar)
{
    const std::optional<LiveDesktop::Frame> window =
        start(QStringLiteral("grid"), QStringList{QStringLiteral("--open")} + pictures());
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return desktop.staged() == 3; }, 60000)) << desktop.staged();
    ASSERT_TRUE(batchShown());
    const QImage rest = topStrip(*window, QStringLiteral("rest"));
    ASSERT_FALSE(rest.isNull()) << "the top strip never held still";

    ASSERT_TRUE(type(window->window, {QStringLiteral("down:alt")}));
    const QImage held = topStrip(*window, QStringLiteral("held"));
    ASSERT_TRUE(type(window->window, {QStringLiteral("up:alt")}));
    EXPECT_NE(held, rest) << "no letter shown while Alt was held (see "
                          << desktop.path(QStringLiteral("held.png")).toStdString() << ")";
    // Only thin marks under the titles: every changed pixel lies in the menu bar's lower half,
    // under the words.
    for (int y = 0; y < held.height() && !held.isNull() && held.size() == rest.size(); ++y)
        for (int x = 0; x < held.width(); ++x)
            if (held.pixel(x, y) != rest.pixel(x, y)) {
                ASSERT_GE(y, 10) << "changed above the words' foot at " << x << "," << y;
                ASSERT_LT(y, 30) << "changed below the menu bar at " << x << "," << y;
            }

    ASSERT_TRUE(type(window->window, {QStringLiteral("Escape")}));
    EXPECT_EQ(topStrip(*window, QStringLiteral("after")), rest)
        << "the bar kept its marks after Escape (see " << desktop.path(QStringLiteral("after.png")).toStdString() << ")";
}

// Settings opened from the keys and closed with Ctrl+W: the keys the user types next, without
// a click, go where they were before (the grid), not into the search field.
TEST_F(KeyboardLiveTest, AfterSettingsClosesWithCtrlWTheLettersTypedMissTheSearchField)
{
    std::optional<LiveDesktop::Frame> window;
    ASSERT_TRUE(cropTheFirstOfSixInTheGrid(window));
    const QString cropping = desktop.helper({QStringLiteral("bar"), window->window}).out;
    ASSERT_TRUE(type(window->window, {QStringLiteral("Escape")})); // the crop closes, the grid has the keys
    // Closed: its menu has left the bar. A strip that merely holds still can still be the crop's,
    // when the window has not yet come to the Escape.
    const QString closed = QString::number(cropping.toInt() - 1);
    ASSERT_TRUE(waitFor([&] { return desktop.helper({QStringLiteral("bar"), window->window}).out == closed; }, 10000))
        << "Escape did not close the crop";
    const QImage before = topStrip(*window, QStringLiteral("before"));
    ASSERT_FALSE(before.isNull()) << "the top strip never held still";
    ASSERT_TRUE(type(window->window, {QStringLiteral("ctrl+comma")}));
    const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings \u2014 Tessary"));
    ASSERT_TRUE(settings) << "Settings never came up";
    ASSERT_TRUE(type(settings->window, {QStringLiteral("ctrl+w")}));
    ASSERT_EQ(desktop.helper({QStringLiteral("gone"), settings->window}).status, 0) << "Ctrl+W left Settings open";
    // Typed as soon as the window manager gives the main window the keyboard back, unasked.
    const LiveDesktop::Answer typed = desktop.helper(
        {QStringLiteral("keysto"), window->window, QStringLiteral("q"), QStringLiteral("z"), QStringLiteral("x")});
    ASSERT_EQ(typed.status, 0) << typed.err.toStdString();
    EXPECT_EQ(topStrip(*window, QStringLiteral("after")), before)
        << "the letters reached the top strip (see " << desktop.path(QStringLiteral("after.png")).toStdString() << ")";
    // And the grid has them: Right, then Space shows the picture the cursor reached.
    ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
    EXPECT_TRUE(quickLookShows(window->window, QStringLiteral("photo-2.jpg")));
}


// The settings rail's recipe as the window stores it, read from the preferences file; none until
// it has been written.
std::optional<QJsonObject> storedRecipe(LiveDesktop& desktop)
{
    QFile file(desktop.path(QStringLiteral("config/tessary/preferences.json")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonValue data = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("lastRecipe"));
    const QByteArray text = QByteArray::fromBase64(data.toObject().value(QStringLiteral("$data")).toString().toLatin1());
    const QJsonDocument recipe = QJsonDocument::fromJson(text);
    if (!recipe.isObject())
        return std::nullopt;
    return recipe.object();
}

// The rows of `a` and `b` (alike in size) that differ.
QList<int> rowsApart(const QImage& a, const QImage& b)
{
    QList<int> rows;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                rows.append(y);
                break;
            }
    return rows;
}

// A fresh start, its rail on Web. The quality knob clicked by XTest as a user clicks it, then
// Right and Left typed: after Right the rail reads otherwise both on the slider's row and, far
// above it, in the preset menu (Custom); after Left it reads again exactly as after the click,
// the preset named once more, and the recipe the window stores holds Web's 0.75 itself. Then the
// long edge's knob below it the same way, back to 2560 px.
TEST_F(KeyboardLiveTest, AClickOnARailKnobThenRightAndLeftNamesThePresetAgain)
{
    const std::optional<LiveDesktop::Frame> started = start(QStringLiteral("grid"));
    ASSERT_TRUE(started);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(window);
    const QStringList rect = desktop.helper({QStringLiteral("client"), window->window}).out.split(QLatin1Char(' '));
    ASSERT_EQ(rect.size(), 4);
    const QRect own(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
    // The 300-wide rail and its rule, from the top of the window's own area down.
    const QRect rail(own.right() - 301, own.top(), 302, own.height());
    const auto shot = [&](const QString& name) { return desktop.steadyGrab(rail, desktop.path(name + QStringLiteral(".png"))); };
    const auto stored = [&](const char* key) { return storedRecipe(desktop).value_or(QJsonObject()).value(QLatin1String(key)).toDouble(); };

    struct Knob
    {
        const char* name;
        const char* key; // in the stored recipe
        double preset, right;
    };
    QImage fresh = shot(QStringLiteral("rail-fresh"));
    int below = 0;     // the long edge's knob is found under the quality's
    int presetEnd = 0; // the preset group stands more than 150 above the quality's knob
    for (const Knob& k : {Knob{"quality", "quality", 0.75, 0.76}, Knob{"long-edge", "maxLongEdge", 2560, 2570}}) {
        SCOPED_TRACE(k.name);
        const QString name = QString::fromLatin1(k.name);
        QRect knob = railKnob(fresh.copy(0, below, fresh.width(), fresh.height() - below), 0).translated(0, below);
        ASSERT_FALSE(knob.isEmpty()) << "no slider knob on the rail (see rail-fresh.png)";
        below = knob.y() + 40;
        if (!presetEnd)
            presetEnd = knob.y() - 150;
        const QPoint at = rail.topLeft() + knob.center();
        ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, QString::number(at.x()), QString::number(at.y())}).status, 0);
        const QImage clicked = shot(QStringLiteral("rail-clicked-") + name);
        ASSERT_FALSE(clicked.isNull());
        // The click gives the slider the keys (its ring) and leaves the preset named.
        const QList<int> ringed = rowsApart(fresh, clicked);
        ASSERT_FALSE(ringed.isEmpty()) << "the click did not give the slider the keys";
        EXPECT_GT(ringed.first(), presetEnd) << "the click changed the preset's name";

        ASSERT_TRUE(type(window->window, {QStringLiteral("Right")}));
        ASSERT_TRUE(waitFor([&] { return stored(k.key) == k.right; }, 10000)) << "Right stored " << stored(k.key);
        const QImage right = shot(QStringLiteral("rail-right-") + name);
        const QList<int> changed = rowsApart(clicked, right);
        ASSERT_FALSE(changed.isEmpty());
        EXPECT_LT(changed.first(), presetEnd) << "the preset menu still names the preset after Right (see rail-right-"
                                        << k.name << ".png)";

        ASSERT_TRUE(type(window->window, {QStringLiteral("Left")}));
        ASSERT_TRUE(waitFor([&] { return stored(k.key) == k.preset; }, 10000)) << "Left stored " << stored(k.key);
        QImage left;
        EXPECT_TRUE(waitFor([&] { left = shot(QStringLiteral("rail-left-") + name); return left == clicked; }, 10000))
            << "the rail reads otherwise after Right and Left, from row " << rowsApart(clicked, left).value(0)
            << " (see rail-left-" << k.name << ".png)";
        fresh = left;
    }
}

}
