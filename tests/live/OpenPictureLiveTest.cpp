// The stage of one open picture in the real window, used as a person uses it: rows clicked and
// keys typed by XTest, what the stage shows read back from the X server's pixels, the crop bar's
// pop-ups read back as the windows the server maps.

#include "LiveColours.h"
#include "LiveDesktop.h"
#include "LivePhotos.h"
#include "LiveRailKnob.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QImage>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace {

// The failure block's dot: the "danger" colour of the dark palette.
const QString dangerRed = QStringLiteral("ff453a");

class OpenPictureLiveTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    // A desktop of `screen`, Tessary in the list layout on `files` (made by `pictures` once the
    // desktop's folders are there), its window once it fills the work area and the run has ended.
    std::optional<LiveDesktop::Frame> startInTheList(QSize screen, const std::function<QStringList()>& pictures)
    {
        if (const QString failure = desktop.start(screen); !failure.isEmpty()) {
            ADD_FAILURE() << failure.toStdString();
            return std::nullopt;
        }
        desktop.setPreferences(R"({"layout": "list"})");
        desktop.launch(tessary, QStringList{QStringLiteral("--open")} + pictures());
        EXPECT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
        return desktop.window(QStringLiteral("Tessary"), true);
    }

    QStringList photographs(int count) { return LivePhotos::write(desktop.pictures(), count); }
    // `count` photographs with a JPEG cut short (as a copy that broke off) among them at `at`.
    QStringList photographsWithABrokenOne(int count, int at)
    {
        QStringList files = photographs(count);
        const QString cut = desktop.pictures() + QStringLiteral("/cut-short.jpg");
        QFile whole(files[0]);
        if (whole.open(QIODevice::ReadOnly))
            PictureFixtures::write(cut, whole.read(whole.size() / 3));
        files.insert(at, cut);
        return files;
    }

    // How many pixels of the window are near `hex` now, and where their middle is.
    struct Found
    {
        QPoint at;
        long count = -1;
    };
    Found find(const LiveDesktop::Frame& window, const QString& hex, long atLeast = 0)
    {
        const LiveDesktop::Answer answer = desktop.helper({QStringLiteral("find"), window.window, hex, QString::number(atLeast)});
        const QStringList fields = answer.out.split(QLatin1Char(' '));
        if (fields.size() != 3)
            return {};
        return {QPoint(fields[0].toInt(), fields[1].toInt()), answer.status == 0 ? fields[2].toLong() : -1};
    }

    bool type(const LiveDesktop::Frame& window, const QStringList& combos)
    {
        const LiveDesktop::Answer typed = desktop.helper(QStringList{QStringLiteral("keys"), window.window} + combos);
        EXPECT_EQ(typed.status, 0) << typed.err.toStdString();
        return typed.status == 0;
    }

    // The window's own area (without the frame), in root coordinates.
    QRect client(const LiveDesktop::Frame& window)
    {
        const QStringList fields = desktop.helper({QStringLiteral("client"), window.window}).out.split(QLatin1Char(' '));
        return fields.size() == 4 ? QRect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt())
                                  : QRect();
    }

    QImage grab(const QRect& area, const QString& name)
    {
        const QString file = desktop.path(name + QStringLiteral(".png"));
        const LiveDesktop::Answer grabbed =
            desktop.helper({QStringLiteral("grab"), QString::number(area.x()), QString::number(area.y()),
                            QString::number(area.width()), QString::number(area.height()), file});
        return grabbed.status == 0 ? QImage(file) : QImage();
    }

    // `area` once two grabs in a row are alike (what fades in has come).
    QImage settled(const QRect& area, const QString& name)
    {
        QImage previous = grab(area, name), now;
        waitFor([&] { now = grab(area, name); const bool same = !now.isNull() && now == previous; previous = now; return same; }, 10000);
        return now;
    }

    // Clicks at `at` and waits for a pop-up at least `minimumWidth` wide; its root rectangle.
    QRect popUp(QPoint at, int minimumWidth)
    {
        const LiveDesktop::Answer opened = desktop.helper(
            {QStringLiteral("popup"), QString::number(at.x()), QString::number(at.y()), QString::number(minimumWidth)});
        EXPECT_EQ(opened.status, 0) << opened.err.toStdString();
        const QStringList fields = opened.out.split(QLatin1Char(' '));
        return fields.size() == 4 ? QRect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt())
                                  : QRect();
    }

    bool openCrop(const LiveDesktop::Frame& window, QPoint thumbnail);
    // Opens the first row's crop by a click on its thumbnail; where the crop bar's Apply rests.
    std::optional<QPoint> cropTheFirstRow(const LiveDesktop::Frame& window);
    // The strip along the window's foot is 44 high at 100 %, taller at larger text sizes.
    std::optional<QPoint> applyButton(const LiveDesktop::Frame& window, bool shown = true, int strip = 44,
                                      long* greens = nullptr);
    void turnPanelAndGuideMenuStayOnScreen(QSize screen);
    // A 1280 x 720 screen, twice the text, the `layout` and the scheme `look`, three photographs
    // opened and their run ended: the main window, or none (the failure reported).
    std::optional<LiveDesktop::Frame> startAtTwiceTheTextIn1280By720(const QString& layout, const QString& look)
    {
        if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty()) {
            ADD_FAILURE() << failure.toStdString();
            return std::nullopt;
        }
        desktop.setPreferences(QStringLiteral(R"({"layout": "%1", "textScalePercent": 200, "appearance": "%2"})")
                                   .arg(layout, look)
                                   .toUtf8());
        desktop.launch(tessary, QStringList{QStringLiteral("--open")} + photographs(3));
        if (!waitFor([&] { return desktop.runsEnded(1); }, 60000)) {
            ADD_FAILURE() << "the window never ended its run";
            return std::nullopt;
        }
        return desktop.window(QStringLiteral("Tessary"), true);
    }
    void cropAtTwiceTheTextIn1280By720(const QString& look);
    void ticksAndFolderPanelAtTwiceTheTextIn1280By720(const QString& look);

    LiveDesktop desktop;
    QProcess tessary;
};

// An open picture's stage speaks only of that picture: the broken file of the batch has its block
// over its own stage, never over a good picture's.
TEST_F(OpenPictureLiveTest, TheStageOfAGoodPictureShowsNoOtherFilesFailureBlock)
{
    const std::optional<LiveDesktop::Frame> window =
        startInTheList(QSize(1600, 1000), [this] { return photographsWithABrokenOne(3, 2); });
    ASSERT_TRUE(window);

    // The first row picked (a click beside its thumbnail), opened by Before / After's key.
    const Found row = find(*window, LivePhotos::hex(LivePhotos::colours[0]), 100);
    ASSERT_GT(row.count, 0) << "the first photograph's row never showed";
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, QString::number(row.at.x() + 200),
                              QString::number(row.at.y())}).status, 0);
    ASSERT_TRUE(type(*window, {QStringLiteral("ctrl+backslash")}));
    ASSERT_GT(find(*window, LivePhotos::hex(LivePhotos::colours[0]), 250000).count, 0)
        << "the split preview never showed the first photograph";
    // Its own stage: no block with a red dot over it (a block's dot is about a hundred pixels).
    EXPECT_LT(find(*window, dangerRed).count, 20) << "a failure block stands over the good picture";

    // Two steps on, the broken file's stage has its block.
    ASSERT_TRUE(type(*window, {QStringLiteral("Right"), QStringLiteral("Right")}));
    EXPECT_GT(find(*window, dangerRed, 60).count, 0) << "the broken file's own stage shows no failure block";
    // One more, the last photograph: no block again.
    ASSERT_TRUE(type(*window, {QStringLiteral("Right")}));
    ASSERT_GT(find(*window, LivePhotos::hex(LivePhotos::colours[2]), 250000).count, 0)
        << "the split preview never showed the last photograph";
    EXPECT_LT(find(*window, dangerRed).count, 20) << "the broken file's block stayed over the next picture";
}

// A picture too wide for WebP in the list, with a good one: a real click on its red mark opens the
// mark's panel, which says the failure's reason and its remedy in full, wrapped onto several
// lines, as the stage's block does (not the one line "It couldn't be compressed.").
TEST_F(OpenPictureLiveTest, AFailedRowsMarkOpensAPanelWithTheReasonAndItsRemedy)
{
    if (const QString failure = desktop.start(QSize(1600, 1000)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    const QByteArray recipe = R"({"format": "webp", "maxLongEdge": 0})";
    desktop.setPreferences(QStringLiteral(R"({"layout": "list", "startingPreset": "last", "lastRecipe": {"$data": "%1"}})")
                               .arg(QString::fromLatin1(recipe.toBase64()))
                               .toUtf8());
    QStringList files = photographs(1);
    QImage wide(17000, 4, QImage::Format_RGB32);
    wide.fill(QColor(90, 140, 60));
    files.append(PictureFixtures::write(desktop.pictures() + QStringLiteral("/panorama.png"), PictureFixtures::png(wide)));
    desktop.launch(tessary, QStringList{QStringLiteral("--open")} + files);
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(window);

    // The one red thing of the list: the failed row's mark.
    const Found mark = find(*window, dangerRed, 30);
    ASSERT_GT(mark.count, 0) << "no failed mark in the list";
    // (Found in the framed window's own coordinates.)
    const QRect panel = popUp(window->frame.topLeft() + mark.at, 200);
    ASSERT_FALSE(panel.isEmpty()) << "the mark's panel never opened";
    const QImage shown = grab(panel, QStringLiteral("failed-panel"));
    ASSERT_FALSE(shown.isNull());
    // 236 wide with its edge; the reason and remedy take four lines at this size, where the one
    // sentence of old took one (12 + 18 + 12).
    EXPECT_GE(panel.width(), 236);
    EXPECT_GE(panel.height(), 12 + 4 * 17 + 12) << "the panel holds one line: the reason is not in it";
}

// A click on the first row's thumbnail (at `thumbnail`) opens its crop: true once the menu bar has
// its Crop menu.
bool OpenPictureLiveTest::openCrop(const LiveDesktop::Frame& window, QPoint thumbnail)
{
    const QString menus = desktop.helper({QStringLiteral("bar"), window.window}).out;
    if (desktop.helper({QStringLiteral("click"), window.window, QString::number(thumbnail.x()),
                        QString::number(thumbnail.y())}).status != 0)
        return false;
    const QString cropping = QString::number(menus.toInt() + 1);
    const bool opened =
        waitFor([&] { return desktop.helper({QStringLiteral("bar"), window.window}).out == cropping; }, 20000);
    EXPECT_TRUE(opened) << "the crop stage never opened";
    return opened;
}

std::optional<QPoint> OpenPictureLiveTest::cropTheFirstRow(const LiveDesktop::Frame& window)
{
    const Found thumbnail = find(window, LivePhotos::hex(LivePhotos::colours[0]), 100);
    if (thumbnail.count <= 0) {
        ADD_FAILURE() << "the first photograph's row never showed";
        return std::nullopt;
    }
    if (!openCrop(window, thumbnail.at))
        return std::nullopt;
    const std::optional<QPoint> apply = applyButton(window);
    EXPECT_TRUE(apply) << "no crop bar along the window's foot";
    return apply;
}

// The crop bar's Apply, found by its green in the strip along the window's foot once the strip
// holds still (two reads alike: the bar fades in, and the strip may move it meanwhile); none when
// the strip holds still without it.
std::optional<QPoint> OpenPictureLiveTest::applyButton(const LiveDesktop::Frame& window, bool shown, int stripHeight,
                                                       long* greens)
{
    const QRect own = client(window);
    if (!own.isValid())
        return std::nullopt;
    const QRect foot(own.left(), own.bottom() + 1 - stripHeight, own.width() - 301, stripHeight);
    std::optional<QPoint> apply;
    QImage previous;
    waitFor(
        [&] {
            const QImage strip = grab(foot, QStringLiteral("foot"));
            const bool settled = !strip.isNull() && strip == previous;
            previous = strip;
            if (!settled)
                return false;
            long sumX = 0, sumY = 0, count = 0;
            for (int y = 0; y < strip.height(); ++y)
                for (int x = 0; x < strip.width(); ++x)
                    if (LivePhotos::shows(strip.pixelColor(x, y), LiveColours::confirmGreen)) {
                        sumX += x;
                        sumY += y;
                        ++count;
                    }
            apply = count < 300 ? std::nullopt
                                : std::optional<QPoint>(foot.topLeft() + QPoint(int(sumX / count), int(sumY / count)));
            if (greens)
                *greens = count;
            return apply.has_value() == shown;
        },
        10000);
    return apply;
}

// The crop bar lies along the window's foot in the list layout: its turn panel and its guide menu
// open above it, inside the screen's work area, the panel's beak on its lower edge touching the
// control.
void OpenPictureLiveTest::turnPanelAndGuideMenuStayOnScreen(QSize screen)
{
    const std::optional<LiveDesktop::Frame> window = startInTheList(screen, [this] { return photographs(3); });
    ASSERT_TRUE(window);
    const Found thumbnail = find(*window, LivePhotos::hex(LivePhotos::colours[0]), 100);
    ASSERT_GT(thumbnail.count, 0) << "the first photograph's row never showed";
    ASSERT_TRUE(openCrop(*window, thumbnail.at));

    // The turn control lies 136 left of Apply (guide menu, apply-to-all, two rules and their gaps
    // between), the guide menu 38 right of the turn control.
    std::optional<QPoint> apply = applyButton(*window);
    ASSERT_TRUE(apply) << "no crop bar along the window's foot";
    QPoint turn = *apply - QPoint(136, 0);
    int barTop = apply->y() - 16;

    const QRect panel = popUp(turn, 200);
    ASSERT_TRUE(panel.isValid());
    EXPECT_TRUE(window->area.contains(panel)) << "the turn panel at " << panel.x() << "," << panel.y() << " "
                                              << panel.width() << "x" << panel.height() << " leaves the work area";
    EXPECT_LE(panel.bottom(), barTop) << "the turn panel does not stand above the bar";
    // Its beak's tip on the control's top edge.
    EXPECT_GE(panel.bottom(), barTop - 2) << "the turn panel stands apart from its control";
    EXPECT_TRUE(panel.left() < turn.x() && turn.x() < panel.right()) << "the turn panel is not over its control";
    grab(panel, QStringLiteral("panel"));
    ASSERT_TRUE(type(*window, {QStringLiteral("Escape")}));

    apply = applyButton(*window);
    ASSERT_TRUE(apply);
    turn = *apply - QPoint(136, 0);
    barTop = apply->y() - 16;
    const QRect menu = popUp(turn + QPoint(38, 0), 80);
    ASSERT_TRUE(menu.isValid());
    EXPECT_TRUE(window->area.contains(menu)) << "the guide menu leaves the work area";
    EXPECT_LE(menu.bottom(), barTop) << "the guide menu does not open above the bar";
    ASSERT_TRUE(type(*window, {QStringLiteral("Escape")}));
}

TEST_F(OpenPictureLiveTest, TheCropBarsPopUpsOpenAboveItInsideA1280By720Screen)
{
    turnPanelAndGuideMenuStayOnScreen(QSize(1280, 720));
}

TEST_F(OpenPictureLiveTest, TheCropBarsPopUpsOpenAboveItInsideA1600By1000Screen)
{
    turnPanelAndGuideMenuStayOnScreen(QSize(1600, 1000));
}

// A click on the crop bar's control made the moment the bar starts to show (as it fades in)
// reaches the control: the turn control's panel opens on that one click.
TEST_F(OpenPictureLiveTest, AClickOnTheCropBarAsItFadesInReachesItsControl)
{
    const std::optional<LiveDesktop::Frame> window = startInTheList(QSize(1600, 1000), [this] { return photographs(3); });
    ASSERT_TRUE(window);
    const Found thumbnail = find(*window, LivePhotos::hex(LivePhotos::colours[0]), 100);
    ASSERT_GT(thumbnail.count, 0) << "the first photograph's row never showed";
    // Where the bar's Apply and turn control rest, from a crop opened and closed again.
    ASSERT_TRUE(openCrop(*window, thumbnail.at));
    const std::optional<QPoint> apply = applyButton(*window);
    ASSERT_TRUE(apply) << "no crop bar along the window's foot";
    const QPoint turn = *apply - QPoint(136, 0);
    ASSERT_TRUE(type(*window, {QStringLiteral("Escape")}));
    ASSERT_FALSE(applyButton(*window, false)) << "the crop bar stayed after Escape";

    // Opened again, the turn control is clicked as soon as Apply's green starts to show.
    QProcess quick;
    desktop.startHelper(quick, {QStringLiteral("clickonchange"), QString::number(apply->x()), QString::number(apply->y()),
                                QString::number(turn.x()), QString::number(turn.y())});
    ASSERT_TRUE(waitFor([&] { return quick.canReadLine() || quick.state() == QProcess::NotRunning; }, 20000));
    ASSERT_EQ(quick.readLine().trimmed(), "ready") << quick.readAllStandardError().toStdString();
    ASSERT_TRUE(openCrop(*window, thumbnail.at));
    ASSERT_TRUE(waitFor([&] { return quick.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(quick.exitCode(), 0) << quick.readAllStandardError().toStdString();
    const auto panelShows = [&] {
        for (const QString& line : desktop.helper({QStringLiteral("popups")}).out.split(QLatin1Char('\n')))
            if (const QStringList fields = line.split(QLatin1Char(' ')); fields.size() == 5 && fields[3].toInt() >= 200)
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor(panelShows, 10000))
        << "the click made as the bar came in (Apply then " << quick.readAll().trimmed().toStdString()
        << ") never reached the turn control";
    ASSERT_TRUE(type(*window, {QStringLiteral("Escape")}));
}

// The straighten knob clicked at level, then Right pressed three times after a pause, as a user
// does: the click leaves the angle level (it gives the knob the keys), and the three steps stay,
// also after the key run has ended and the angle has come back from the model.
TEST_F(OpenPictureLiveTest, AKeyRunAfterAClickOnTheStraightenKnobKeepsEveryStep)
{
    const std::optional<LiveDesktop::Frame> window = startInTheList(QSize(1600, 1000), [this] { return photographs(3); });
    ASSERT_TRUE(window);
    const std::optional<QPoint> apply = cropTheFirstRow(*window);
    ASSERT_TRUE(apply);
    const QRect panel = popUp(*apply - QPoint(136, 0), 200);
    ASSERT_TRUE(panel.isValid()) << "the turn panel never opened";

    // The panel as it rests; the knob is the white disc on the straighten row (its lower half).
    const auto steady = [&](const QString& name) {
        return desktop.steadyGrab(panel, desktop.path(name + QStringLiteral(".png")));
    };
    const QImage level = steady(QStringLiteral("level"));
    long sumX = 0, sumY = 0, count = 0;
    for (int y = level.height() / 2; y < level.height(); ++y)
        for (int x = 0; x < level.width(); ++x)
            if (level.pixelColor(x, y) == QColor(Qt::white)) {
                sumX += x;
                sumY += y;
                ++count;
            }
    ASSERT_GT(count, 50) << "no knob on the straighten row";
    // The readout: the row's last 60 points.
    const auto readout = [&](const QImage& image) {
        return image.copy(image.width() - 60, int(sumY / count) - 10, 48, 20);
    };
    const QPoint knob = panel.topLeft() + QPoint(int(sumX / count), int(sumY / count));
    ASSERT_EQ(desktop.helper({QStringLiteral("clickinpopup"), QString::number(knob.x()), QString::number(knob.y())}).status, 0);
    EXPECT_EQ(readout(steady(QStringLiteral("clicked"))), readout(level)) << "the click moved the angle off level";

    ASSERT_TRUE(type(*window, {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right")}));
    const QImage stepped = steady(QStringLiteral("stepped"));
    EXPECT_NE(readout(stepped), readout(level)) << "the three steps left the angle level (see "
                                                << desktop.path(QStringLiteral("stepped.png")).toStdString() << ")";
    // The key run ends 0.9 s after the last press and the model hands its angle back: the readout
    // stays as stepped (watched for three seconds).
    EXPECT_FALSE(waitFor([&] { return readout(grab(panel, QStringLiteral("settled"))) != readout(stepped); }, 3000))
        << "the angle moved after the key run ended (see " << desktop.path(QStringLiteral("settled.png")).toStdString()
        << ")";
    ASSERT_TRUE(type(*window, {QStringLiteral("Escape")}));
}

// Stepping on from the crop over a picture that cannot be read keeps the crop open: Right from
// the first photograph goes over the broken file to the second photograph, still cropping.
TEST_F(OpenPictureLiveTest, RightInTheCropGoesOverAnUnreadablePictureAndKeepsTheCrop)
{
    const std::optional<LiveDesktop::Frame> window =
        startInTheList(QSize(1600, 1000), [this] { return photographsWithABrokenOne(2, 1); });
    ASSERT_TRUE(window);
    const Found thumbnail = find(*window, LivePhotos::hex(LivePhotos::colours[0]), 100);
    ASSERT_GT(thumbnail.count, 0) << "the first photograph's row never showed";
    ASSERT_TRUE(openCrop(*window, thumbnail.at));
    const QString cropping = desktop.helper({QStringLiteral("bar"), window->window}).out;
    ASSERT_GT(find(*window, LivePhotos::hex(LivePhotos::colours[0]), 200000).count, 0)
        << "the crop stage never showed the first photograph";

    ASSERT_TRUE(type(*window, {QStringLiteral("Right")}));
    EXPECT_GT(find(*window, LivePhotos::hex(LivePhotos::colours[1]), 200000).count, 0)
        << "Right never brought the second photograph to the crop stage";
    EXPECT_EQ(desktop.helper({QStringLiteral("bar"), window->window}).out, cropping) << "the crop closed";
    EXPECT_LT(find(*window, dangerRed).count, 20) << "a failure block stands over the crop";
    ASSERT_TRUE(type(*window, {QStringLiteral("Escape")}));
}

// Twice the text in a 1280 x 720 screen, as a user sets it, in the scheme `look`: the rail's
// quality slider, then the list with a picture ticked, then its crop with the turn panel open,
// each grabbed as the screen shows it. The rail's slider knob grows with the words (28 across,
// not 14) and a click on its grown edge leaves it where it was. The crop bar's glyphs and circles
// grow with the text (Apply's green disc is 48 across, not 32, in the taller strip), and the turn
// panel, wider for its grown words, opens above the bar inside the work area; its straighten knob
// grows with the words and is held by a click on its edge.
void OpenPictureLiveTest::cropAtTwiceTheTextIn1280By720(const QString& look)
{
    const std::optional<LiveDesktop::Frame> window = startAtTwiceTheTextIn1280By720(QStringLiteral("list"), look);
    ASSERT_TRUE(window);
    const QRect own = client(*window);
    EXPECT_TRUE(window->area.contains(window->frame)) << "the window leaves the work area";

    // The rail takes the window's right third and more at twice the text.
    const int rail = own.width() * 3 / 5;
    const QString railShot = desktop.path(QStringLiteral("rail-200-") + look + QStringLiteral(".png"));
    const QRect slider = railKnob(desktop.steadyGrab(own, railShot), rail);
    ASSERT_FALSE(slider.isEmpty()) << "no slider knob on the rail (see " << railShot.toStdString() << ")";
    EXPECT_GE(slider.width(), 22) << "the rail's slider knob kept its 14 points beside twice the text";
    const QPoint railEdge = own.topLeft() + slider.center() + QPoint(10, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, QString::number(railEdge.x()),
                              QString::number(railEdge.y())}).status, 0);
    const QString clickedShot = desktop.path(QStringLiteral("rail-clicked-200-") + look + QStringLiteral(".png"));
    const QRect held = railKnob(desktop.steadyGrab(own, clickedShot), rail);
    EXPECT_NEAR(held.center().x(), slider.center().x(), 1)
        << "a click on the rail's grown knob's edge moved it (see " << clickedShot.toStdString() << ")";
    EXPECT_NEAR(held.y(), slider.y(), 4) << "the knob found after the click is another slider's";

    const Found thumbnail = find(*window, LivePhotos::hex(LivePhotos::colours[0]), 100);
    ASSERT_GT(thumbnail.count, 0) << "the first photograph's row never showed";
    // A click beside the thumbnail picks the row: the selection bar fades into the deck.
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, QString::number(thumbnail.at.x() + 300),
                              QString::number(thumbnail.at.y())}).status, 0);
    EXPECT_FALSE(settled(own, QStringLiteral("list-selected-200-") + look).isNull());

    ASSERT_TRUE(openCrop(*window, thumbnail.at));
    long greens = 0;
    const std::optional<QPoint> apply = applyButton(*window, true, 60, &greens);
    ASSERT_TRUE(apply) << "no crop bar along the window's foot";
    // A 48-point disc is about 1800 pixels (a 32-point one about 800), less its white tick.
    EXPECT_GT(greens, 1400) << "Apply's circle kept its 32 points beside twice the text";
    EXPECT_FALSE(settled(own, QStringLiteral("crop-200-") + look).isNull());
    // The turn control: Apply's half, a rule with its gaps, apply-to-all, another rule with its
    // gaps and the guide menu before it, every circle 48.
    const QPoint turn = *apply - QPoint(24 + 17 + 48 + 17 + 48 + 6 + 24, 0);
    const QRect panel = popUp(turn, 300);
    ASSERT_TRUE(panel.isValid()) << "the turn panel never opened";
    EXPECT_TRUE(window->area.contains(panel)) << "the turn panel at " << panel.x() << "," << panel.y() << " "
                                              << panel.width() << "x" << panel.height() << " leaves the work area";
    EXPECT_GT(panel.width(), 400) << "the turn panel kept its 340 beside twice the text";
    EXPECT_LE(panel.bottom(), apply->y() - 24 + 1) << "the turn panel does not stand above the bar";
    EXPECT_TRUE(panel.left() < turn.x() && turn.x() < panel.right()) << "the turn panel is not over its control";
    EXPECT_FALSE(grab(window->area, QStringLiteral("turn-panel-200-") + look).isNull());

    // The straighten knob grows with the words (28 across, not 14): the white disc on the panel's
    // lower half, and a click 10 points right of its centre, on its grown edge, leaves it there.
    const auto knobOf = [](const QImage& image) {
        QRect disc;
        for (int y = image.height() / 2; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(Qt::white))
                    disc |= QRect(x, y, 1, 1);
        return disc;
    };
    const QRect knob = knobOf(desktop.steadyGrab(panel, desktop.path(QStringLiteral("knob-200-") + look + QStringLiteral(".png"))));
    EXPECT_GE(knob.width(), 22) << "the straighten knob kept its 14 points beside twice the text";
    const QPoint edge = panel.topLeft() + knob.center() + QPoint(10, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("clickinpopup"), QString::number(edge.x()), QString::number(edge.y())}).status, 0);
    const QRect after = knobOf(desktop.steadyGrab(panel, desktop.path(QStringLiteral("knob-clicked-200-") + look + QStringLiteral(".png"))));
    EXPECT_NEAR(after.center().x(), knob.center().x(), 1) << "a click on the grown knob's edge moved it";
    ASSERT_TRUE(type(*window, {QStringLiteral("Escape")}));
}

TEST_F(OpenPictureLiveTest, AtTwiceTheTextInA1280By720ScreenTheRailsSliderTheCropBarAndTurnPanelGrowInTheDarkScheme)
{
    cropAtTwiceTheTextIn1280By720(QStringLiteral("dark"));
}

TEST_F(OpenPictureLiveTest, AtTwiceTheTextInA1280By720ScreenTheRailsSliderTheCropBarAndTurnPanelGrowInTheLightScheme)
{
    cropAtTwiceTheTextIn1280By720(QStringLiteral("light"));
}

// Twice the text in a 1280 x 720 screen, in the scheme `look`: the grid with every picture picked
// by Ctrl+A, which puts the grid in select mode, shows each tile's round tick grown with the words
// (48 across, about 1800 green pixels each less its white tick; a 24-point one is about 450), and
// Ctrl+S with no fixed folder opens the folder panel, whole inside the work area, its places'
// icons grown with its words (looked at in the grab).
void OpenPictureLiveTest::ticksAndFolderPanelAtTwiceTheTextIn1280By720(const QString& look)
{
    const std::optional<LiveDesktop::Frame> window = startAtTwiceTheTextIn1280By720(QStringLiteral("grid"), look);
    ASSERT_TRUE(window);
    const QString tickGreen = QStringLiteral("34c759");
    ASSERT_TRUE(type(*window, {QStringLiteral("ctrl+a")}));
    EXPECT_TRUE(waitFor([&] { return find(*window, tickGreen).count > 3 * 1200; }, 10000))
        << "the grid's ticks kept their 24 points beside twice the text: " << find(*window, tickGreen).count
        << " green pixels";
    EXPECT_FALSE(settled(client(*window), QStringLiteral("grid-picked-200-") + look).isNull());

    ASSERT_TRUE(type(*window, {QStringLiteral("ctrl+s")}));
    const LiveDesktop::Answer panel = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(panel.status, 0) << "no folder panel came up: " << panel.err.toStdString();
    const QStringList fields = desktop.helper({QStringLiteral("client"), panel.out}).out.split(QLatin1Char(' '));
    ASSERT_EQ(fields.size(), 4);
    const QRect frame(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt());
    EXPECT_TRUE(window->area.contains(frame)) << "the folder panel leaves the work area";
    EXPECT_FALSE(settled(frame, QStringLiteral("folder-panel-200-") + look).isNull());
    // Escape into the panel itself: the main window under a modal panel cannot take the keys.
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), panel.out, QStringLiteral("Escape")}).status, 0);
    EXPECT_EQ(desktop.helper({QStringLiteral("gone"), panel.out}).status, 0) << "Escape left the folder panel open";
}

TEST_F(OpenPictureLiveTest, AtTwiceTheTextInA1280By720ScreenTheGridsTicksAndTheFolderPanelGrowInTheDarkScheme)
{
    ticksAndFolderPanelAtTwiceTheTextIn1280By720(QStringLiteral("dark"));
}

TEST_F(OpenPictureLiveTest, AtTwiceTheTextInA1280By720ScreenTheGridsTicksAndTheFolderPanelGrowInTheLightScheme)
{
    ticksAndFolderPanelAtTwiceTheTextIn1280By720(QStringLiteral("light"));
}

}
