// The whole main window walked by Tab in the real window, as a keyboard user walks it: Tab typed
// by XTest, the window's frame read back from the X server after every press. The accent is set
// to pink, whose focus ring ink (#FF65B8 on the dark scheme) the photographs never show: every
// press must bring a ring where the frame before showed none (no Tab stop that shows nothing);
// the walk must reach every crop bar control and the rail's preset menu, and come round, within
// a bound that the number of pictures does not change. The Settings window is walked the same way,
// down its pane as it reads, and so are the other windows (the watermark editor, History, the
// Guide, What's New, About, Activity), forwards and backwards, and opened again.

#include "LiveColours.h"
#include "LiveDesktop.h"
#include "LiveTessaryTest.h"
#include "LivePhotos.h"

#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <optional>

#include <gtest/gtest.h>

namespace {


// The rail's width at the default text size, its rule included.
constexpr int railWidth = 301;

class KeyboardWalkLiveTest : public LiveTessaryTest
{
protected:
    // Tessary in `layout` on `count` photographs (the six colours over again), its window once
    // the run has ended and the window fills the work area.
    std::optional<LiveDesktop::Frame> start(const QString& layout, int count)
    {
        desktop.setPreferences(
            QStringLiteral(R"({"layout": "%1", %2})").arg(layout, QLatin1String(LiveColours::pinkAccentPreferences)).toUtf8());
        QStringList files = LivePhotos::write(desktop.pictures(), std::min(count, 6));
        for (int i = files.size(); i < count; ++i) {
            const QString copy = desktop.pictures() + QStringLiteral("/more-%1.jpg").arg(i + 1);
            QFile::copy(files[i % 6], copy);
            files << copy;
        }
        const int runs = desktop.dock().runsEnded();
        desktop.launch(tessary, QStringList{QStringLiteral("--open")} + files);
        if (!waitFor([&] { return desktop.runsEnded(runs + 1); }, 120000)) {
            ADD_FAILURE() << "the window never ended its run: " << tessary.readAllStandardError().toStdString();
            return std::nullopt;
        }
        std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"), true);
        EXPECT_TRUE(window) << "the window never came up";
        if (window) {
            const QStringList rect = desktop.helper({QStringLiteral("client"), window->window}).out.split(QLatin1Char(' '));
            if (rect.size() == 4)
                client = QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
            // The pointer rests on the title bar, over no control (a hovered control changes its look).
            desktop.helper({QStringLiteral("pointer"), QString::number(window->frame.center().x()),
                            QString::number(window->frame.top() + 4)});
        }
        return window;
    }

    // The window as the X server holds it once two reads agree (the client paints on its own time).
    QImage frame(const QString& name) { return desktop.steadyGrab(client, desktop.path(name + QStringLiteral(".png"))); }

    // Where the focus ring came to show in `after` (window coordinates): the largest connected
    // patch of ring ink (or of the white it takes round a control filled with the accent) that
    // `before` did not show there, at least 10 wide and high (ink that only moved, a link's
    // letters or a slider's fill scrolled along, makes no such patch), with how much ink it has.
    // None when no ring came.
    struct Ring
    {
        QRect box;
        int ink = 0;
    };
    static Ring ring(const QImage& before, const QImage& after)
    {
        const int w = after.width(), h = after.height();
        // The ring's ink, or the white it takes over a control filled with the accent.
        const auto ink = [](const QImage& image, int x, int y) -> int {
            if (x >= image.width() || y >= image.height())
                return 0;
            const QColor seen = image.pixelColor(x, y);
            return LivePhotos::shows(seen, LiveColours::pinkRing) ? 1 : LivePhotos::shows(seen, Qt::white) ? 2 : 0;
        };
        std::vector<char> fresh(size_t(w) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int now = ink(after, x, y);
                fresh[size_t(y) * w + x] = now != 0 && now != ink(before, x, y);
            }
        Ring best;
        std::vector<QPoint> stack;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!fresh[size_t(y) * w + x])
                    continue;
                Ring patch;
                int white = 0;
                fresh[size_t(y) * w + x] = 0;
                stack.push_back({x, y});
                while (!stack.empty()) {
                    const QPoint at = stack.back();
                    stack.pop_back();
                    patch.box = patch.box.united(QRect(at, QSize(1, 1)));
                    ++patch.ink;
                    white += ink(after, at.x(), at.y()) == 2;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = at.x() + dx, ny = at.y() + dy;
                            if (nx >= 0 && ny >= 0 && nx < w && ny < h && fresh[size_t(ny) * w + nx]) {
                                fresh[size_t(ny) * w + nx] = 0;
                                stack.push_back({nx, ny});
                            }
                        }
                }
                // White is a ring only round a control filled with the accent (a switch's knob
                // that scrolled along is white too, over no accent).
                if (white * 2 > patch.ink && !filledWithAccent(after, patch.box))
                    continue;
                if (patch.box.width() >= 10 && patch.box.height() >= 10 && patch.ink > best.ink)
                    best = patch;
            }
        return best;
    }

    // Whether a fifth of `box` in `image` is the accent's fill.
    static bool filledWithAccent(const QImage& image, const QRect& box)
    {
        int fill = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                fill += LivePhotos::shows(image.pixelColor(x, y), LiveColours::pinkFill);
        return fill * 5 >= box.width() * box.height();
    }

    static bool samePlace(const QRect& a, const QRect& b)
    {
        return std::abs(a.left() - b.left()) <= 2 && std::abs(a.top() - b.top()) <= 2
            && std::abs(a.right() - b.right()) <= 2 && std::abs(a.bottom() - b.bottom()) <= 2;
    }

    // The crop bar's Apply in window coordinates: the middle of its green, along the deck.
    static std::optional<QPoint> apply(const QImage& image)
    {
        long sumX = 0, sumY = 0, count = 0;
        for (int y = image.height() / 2; y < image.height(); ++y)
            for (int x = image.width() / 3; x < image.width() - railWidth; ++x)
                if (LivePhotos::shows(image.pixelColor(x, y), LiveColours::confirmGreen)) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
        return count < 300 ? std::nullopt : std::optional<QPoint>(QPoint(int(sumX / count), int(sumY / count)));
    }

    struct Walk
    {
        QList<Ring> rings;             // after each press
        std::optional<int> cycle;      // the presses until the ring came back to the first place
        std::optional<int> railPreset; // the press that reached the rail's preset menu
        QString failure;
    };

    // Presses `key` (Tab, or shift+Tab for Backtab) until the ring comes back to where the first
    // press put it (at most `limit` presses), reading the frame after each. A window of one stop
    // comes round at the second press, which leaves its frame as it was.
    Walk walkByTab(const LiveDesktop::Frame& window, int limit, const QString& key = QStringLiteral("Tab"))
    {
        Walk walk;
        const QString walked = key == QLatin1String("Tab") ? QStringLiteral("walk") : QStringLiteral("back");
        QImage before = frame(walked + QStringLiteral("-start"));
        for (int press = 1; press <= limit; ++press) {
            if (desktop.helper({QStringLiteral("keys"), window.window, key}).status != 0) {
                walk.failure = key + QStringLiteral(" could not be typed");
                return walk;
            }
            const QString name = walked + QStringLiteral("-%1").arg(press, 2, 10, QLatin1Char('0'));
            const QImage after = frame(name);
            const Ring now = ring(before, after);
            const QString shown = desktop.path(name + QStringLiteral(".png"));
            if (now.ink < 20 && walk.rings.size() == 1 && after == before) {
                walk.cycle = 1;
                return walk;
            }
            // No ring came: none shows, or it stayed where it was.
            if (now.ink < 20) {
                walk.failure = QStringLiteral("press %1 brought no ring anywhere new (%2)").arg(press).arg(shown);
                return walk;
            }
            // The rail's preset menu: the first ring in the rail as wide as the rail's column.
            if (!walk.railPreset && now.box.left() >= after.width() - railWidth && now.box.width() >= 200)
                walk.railPreset = press;
            if (!walk.rings.isEmpty() && samePlace(now.box, walk.rings.first().box)) {
                walk.cycle = press - 1;
                return walk;
            }
            walk.rings.append(now);
            before = after;
        }
        walk.failure = QStringLiteral("the ring never came back round within %1 presses").arg(limit);
        return walk;
    }

    // Reads the client area of `window` into `client` and rests the pointer on its title bar.
    bool follow(const LiveDesktop::Frame& window)
    {
        const QStringList rect = desktop.helper({QStringLiteral("client"), window.window}).out.split(QLatin1Char(' '));
        if (rect.size() != 4)
            return false;
        client = QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt());
        desktop.helper({QStringLiteral("pointer"), QString::number(window.frame.center().x()),
                        QString::number(window.frame.top() + 4)});
        return true;
    }

    QRect client;
};

// With a crop open: the deck's controls, the crop bar's nine in their order along the deck, the
// filmstrip, the rail down to its foot, the top strip and the crop stage itself, each with a ring.
TEST_F(KeyboardWalkLiveTest, TabWalksTheWindowWithACropOpenShowingARingAtEveryPress)
{
    const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("grid"), 6);
    ASSERT_TRUE(window);
    const LiveDesktop::Answer tile = desktop.helper(
        {QStringLiteral("find"), window->window, LivePhotos::hex(LivePhotos::colours[0]), QStringLiteral("20000")});
    const QStringList at = tile.out.split(QLatin1Char(' '));
    ASSERT_EQ(at.size(), 3) << "the first photograph's tile never showed";
    const QString menus = desktop.helper({QStringLiteral("bar"), window->window}).out;
    ASSERT_EQ(desktop.helper({QStringLiteral("click"), window->window, at[0], at[1]}).status, 0);
    const QString cropping = QString::number(menus.toInt() + 1);
    ASSERT_TRUE(waitFor([&] { return desktop.helper({QStringLiteral("bar"), window->window}).out == cropping; }, 20000))
        << "the crop stage never opened";
    const std::optional<QPoint> green = apply(frame(QStringLiteral("cropping")));
    ASSERT_TRUE(green) << "no crop bar along the deck";

    const Walk walk = walkByTab(*window, 70);
    ASSERT_TRUE(walk.failure.isEmpty()) << walk.failure.toStdString();
    ASSERT_TRUE(walk.cycle);
    EXPECT_LE(*walk.cycle, 45);
    // The bar's controls: rings along the deck's row, from Back (about 360 left of Apply) to Apply.
    QList<int> bar;
    for (const Ring& seen : walk.rings) {
        const QPoint middle = seen.box.center();
        if (std::abs(middle.y() - green->y()) <= 8 && middle.x() >= green->x() - 400 && middle.x() <= green->x() + 8)
            bar.append(middle.x());
    }
    EXPECT_EQ(bar.size(), 9) << "the crop bar's controls reached";
    EXPECT_TRUE(std::is_sorted(bar.cbegin(), bar.cend())) << "the bar is walked from left to right";
    if (!bar.isEmpty())
        EXPECT_LE(std::abs(bar.last() - green->x()), 4) << "the walk along the bar ends on Apply";
    ASSERT_TRUE(walk.railPreset) << "the walk never reached the rail's preset";
    EXPECT_LE(*walk.railPreset, 25);
}

// In the list, the rows are one stop whatever their number: with 300 pictures the walk comes
// round as soon as with 3, the rail's preset at the same press.
TEST_F(KeyboardWalkLiveTest, TabWalksTheListOfThreeHundredPicturesAsOfThree)
{
    std::optional<Walk> few;
    for (const int count : {3, 300}) {
        SCOPED_TRACE(count);
        if (count != 3) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
        const std::optional<LiveDesktop::Frame> window = start(QStringLiteral("list"), count);
        ASSERT_TRUE(window);
        const Walk walk = walkByTab(*window, 60);
        ASSERT_TRUE(walk.failure.isEmpty()) << walk.failure.toStdString();
        ASSERT_TRUE(walk.cycle && walk.railPreset);
        EXPECT_LE(*walk.cycle, 40);
        if (few) {
            EXPECT_EQ(*walk.cycle, *few->cycle);
            EXPECT_EQ(*walk.railPreset, *few->railPreset);
        }
        few = walk;
    }
}

// Settings on its Automatic pane with a watched folder: after the pane list, the pane's controls
// come as the pane reads, row by row from the top and each row from the left; the folder's row
// (made as the pane shows, after the groups under it) comes in its place, above its buttons.
TEST_F(KeyboardWalkLiveTest, TabWalksSettingsDownItsPaneAsItReads)
{
    WatchFolder watched;
    watched.id = QUuid::createUuid();
    watched.folder = desktop.path(QStringLiteral("Photos/Inbox"));
    watched.destination = desktop.path(QStringLiteral("Photos/Small"));
    QDir().mkpath(watched.folder);
    QDir().mkpath(watched.destination);
    QDir().mkpath(desktop.path(QStringLiteral("config/tessary")));
    {
        FileDefaultsStore preferences(desktop.path(QStringLiteral("config/tessary/preferences.json")));
        preferences.setBool(QStringLiteral("useSystemAccent"), false);
        preferences.setString(QStringLiteral("accent"), QStringLiteral("pink"));
        preferences.setString(QStringLiteral("settingsPane"), QStringLiteral("watch"));
        DefaultsWatchFolderStore(preferences).save({watched});
        preferences.flush();
    }
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(main) << "the window never came up";
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+comma")}).status, 0);
    const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings \u2014 Tessary"), true);
    ASSERT_TRUE(settings) << "Settings never came up";
    ASSERT_TRUE(follow(*settings));

    const Walk walk = walkByTab(*settings, 30);
    ASSERT_TRUE(walk.failure.isEmpty()) << walk.failure.toStdString();
    ASSERT_TRUE(walk.cycle);
    // The pane list, then the pane (right of the list's column, about 210 wide).
    ASSERT_GE(walk.rings.size(), 10);
    EXPECT_LT(walk.rings.first().box.right(), 220) << "the first stop is the pane list";
    QList<QPoint> pane;
    for (const Ring& seen : walk.rings.mid(1))
        pane.append(seen.box.center());
    for (qsizetype i = 1; i < pane.size(); ++i) {
        const QPoint before = pane[i - 1], now = pane[i];
        const bool sameRow = std::abs(now.y() - before.y()) <= 8;
        EXPECT_TRUE(sameRow ? now.x() > before.x() : now.y() > before.y())
            << "stop " << i + 1 << " at " << now.x() << "," << now.y() << " after " << before.x() << "," << before.y();
    }
}


// The application's other windows, each opened as a user opens it (its key or its menu item on
// the main window) and walked the same way: every press of Tab rings a control where none was
// (no stop that shows nothing), the first ring is the window's topmost (the watermark editor's
// top bar, History's Clear, the features window's tab picker), and Backtab walks the same stops
// backwards. Closed and opened again, the window shows exactly as it first did: the keys the walk
// left on a control went with it, and no control shows a ring or waits a Space away from acting.
struct SecondaryWindow
{
    const char* name;
    QStringList opening; // the live helper's command on the main window, after its name
    const char* title;   // the window walked; none: the main window (the watermark editor fills it)
    const char* closing; // the key that closes it; none: not closed here
    int stops;           // the Tab stops it has; 0: not counted
    bool viaGuide = false; // shares its window with the Guide, and its title with the main window
};

void PrintTo(const SecondaryWindow& window, std::ostream* out)
{
    *out << window.name;
}

class SecondaryWindowWalkLiveTest : public KeyboardWalkLiveTest, public ::testing::WithParamInterface<SecondaryWindow>
{
protected:
    // Tessary on three photographs with two finished batches in its history.
    std::optional<LiveDesktop::Frame> startWithHistory()
    {
        QDir().mkpath(desktop.path(QStringLiteral("config/tessary")));
        {
            FileDefaultsStore preferences(desktop.path(QStringLiteral("config/tessary/preferences.json")));
            preferences.setBool(QStringLiteral("useSystemAccent"), false);
            preferences.setString(QStringLiteral("accent"), QStringLiteral("pink"));
            SessionHistory::Entry recent;
            recent.id = QUuid::createUuid();
            // A month back: rows dated by the calendar, the same as the window opens again.
            recent.finishedAt = QDateTime::currentDateTimeUtc().addDays(-30);
            recent.files = 3;
            recent.originalBytes = 3000000;
            recent.resultBytes = 1000000;
            recent.destination = QStringLiteral("Photos");
            SessionHistory::Entry earlier = recent;
            earlier.id = QUuid::createUuid();
            earlier.finishedAt = recent.finishedAt.addDays(-1);
            SessionHistory::Store::save({recent, earlier}, preferences);
            preferences.flush();
        }
        const QStringList files = LivePhotos::write(desktop.pictures(), 3);
        const int runs = desktop.dock().runsEnded();
        desktop.launch(tessary, QStringList{QStringLiteral("--open")} + files);
        if (!waitFor([&] { return desktop.runsEnded(runs + 1); }, 120000))
            return std::nullopt;
        return desktop.window(QStringLiteral("Tessary"), true);
    }

    // Opens the window of the row from the main window; the window, once on screen.
    std::optional<LiveDesktop::Frame> open(const SecondaryWindow& row, const LiveDesktop::Frame& main)
    {
        QStringList command = row.opening;
        command.insert(1, main.window);
        if (!row.viaGuide && desktop.helper(command).status != 0)
            return std::nullopt;
        if (!row.title)
            return follow(main) && waitFor([&] { return editorShows(); }, 20000) ? std::optional<LiveDesktop::Frame>(main)
                                                                               : std::nullopt;
        if (!row.viaGuide)
            return centred(QString::fromUtf8(row.title));
        // The features window takes the main window's title on this tab: it is known by its Guide,
        // and has left it once the title says so and the frame no longer shows the Guide's page.
        if (desktop.helper({QStringLiteral("menu"), main.window, QStringLiteral("3"), QStringLiteral("Down"),
                            QStringLiteral("Return")}).status != 0)
            return std::nullopt;
        const std::optional<LiveDesktop::Frame> featuresWindow = centred(QStringLiteral("Guide \u2014 Tessary"));
        if (!featuresWindow || !follow(*featuresWindow))
            return std::nullopt;
        const QImage guidePage = frame(QStringLiteral("guide"));
        if (desktop.helper(command).status != 0)
            return std::nullopt;
        const auto shown = [&] {
            return !desktop.helper({QStringLiteral("titles")}).out.contains(QStringLiteral("Guide"))
                && frame(QStringLiteral("left-guide")) != guidePage;
        };
        if (!waitFor(shown, 20000))
            return std::nullopt;
        return featuresWindow;
    }

    // The window titled `title` once the window manager has placed it where it stays: each of
    // these is centred in the work area as it first opens, and keeps its place after. Read before,
    // its client area would be that of the first guess at its frame.
    std::optional<LiveDesktop::Frame> centred(const QString& title)
    {
        std::optional<LiveDesktop::Frame> last;
        const bool placed = waitFor(
            [&] {
                last = desktop.window(title, true);
                if (!last)
                    return false;
                const QPoint off = last->frame.center() - last->area.center();
                return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
            },
            20000);
        return placed ? last : std::nullopt;
    }

    // Whether the watermark editor fills the main window now: its Done shows the accent's fill at
    // the right of the top bar.
    bool editorShows()
    {
        const QImage image = frame(QStringLiteral("editor"));
        return filledWithAccent(image, QRect(image.width() - 80, 20, 80, 80));
    }

};

TEST_P(SecondaryWindowWalkLiveTest, TabAndBacktabWalkItInReadingOrderAndItReopensWithNoControlHoldingTheKeys)
{
    const SecondaryWindow& row = GetParam();
    const std::optional<LiveDesktop::Frame> main = startWithHistory();
    ASSERT_TRUE(main) << "the main window never came up: " << tessary.readAllStandardError().toStdString();
    std::optional<LiveDesktop::Frame> window = open(row, *main);
    ASSERT_TRUE(window) << "the window never opened";
    ASSERT_TRUE(follow(*window));
    const QImage opened = frame(QStringLiteral("opened"));

    const Walk walk = walkByTab(*window, 45);
    ASSERT_TRUE(walk.failure.isEmpty()) << walk.failure.toStdString();
    ASSERT_TRUE(walk.cycle);
    if (row.stops > 0)
        EXPECT_EQ(*walk.cycle, row.stops);
    const int top = std::min_element(walk.rings.cbegin(), walk.rings.cend(), [](const Ring& a, const Ring& b) {
                        return a.box.top() < b.box.top();
                    })->box.top();
    EXPECT_LE(walk.rings.first().box.top(), top + 2) << "the first stop is the window's topmost";

    // Closed with the keys on its first control, then opened again. (The features window comes
    // back on the Guide's row: shown again, it is a window of a new id, which the title shared
    // with the main window would not find.)
    if (!row.viaGuide) {
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QString::fromLatin1(row.closing)}).status, 0);
        if (row.title)
            ASSERT_EQ(desktop.helper({QStringLiteral("gone"), window->window}).status, 0) << "the window never closed";
        else
            ASSERT_TRUE(waitFor([&] { return !editorShows(); }, 20000)) << "the editor never closed";
        window = open(row, *main);
        ASSERT_TRUE(window) << "the window never opened again";
        ASSERT_TRUE(follow(*window));
        EXPECT_TRUE(waitFor([&] { return frame(QStringLiteral("reopened")) == opened; }, 20000))
            << "opened again, the window does not show as it first did (a ring, or the keys on a control)";
    }

    const Walk back = walkByTab(*window, 45, QStringLiteral("shift+Tab"));
    ASSERT_TRUE(back.failure.isEmpty()) << back.failure.toStdString();
    ASSERT_EQ(back.cycle, walk.cycle);
    // The same stops in the opposite order, from wherever the keys rest (History's list is a
    // stop of its own: Backtab goes from it to Clear, as Tab does round the end).
    const qsizetype count = walk.rings.size();
    const auto at = [&](const QRect& box) {
        for (qsizetype i = 0; i < count; ++i)
            if (samePlace(walk.rings[i].box, box))
                return i;
        return qsizetype(-1);
    };
    const qsizetype first = at(back.rings.first().box);
    ASSERT_GE(first, 0) << "Backtab's first press rang no stop that Tab reached";
    for (qsizetype i = 0; i < count; ++i)
        EXPECT_EQ(at(back.rings[i].box), (first - i + count) % count) << "Backtab's press " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SecondaryWindowWalkLiveTest,
    ::testing::Values(
        SecondaryWindow{"WatermarkEditor",
                        {QStringLiteral("menu"), QStringLiteral("1"), QStringLiteral("Up"), QStringLiteral("Up"),
                         QStringLiteral("Return")},
                        nullptr, "Escape", 0},
        SecondaryWindow{"History", {QStringLiteral("keys"), QStringLiteral("ctrl+y")}, "History \u2014 Tessary",
                        "ctrl+w", 2},
        SecondaryWindow{"Guide", {QStringLiteral("menu"), QStringLiteral("3"), QStringLiteral("Down"), QStringLiteral("Return")},
                        "Guide \u2014 Tessary", "ctrl+w", 2},
        SecondaryWindow{"WhatsNew",
                        {QStringLiteral("menu"), QStringLiteral("3"), QStringLiteral("Down"), QStringLiteral("Down"),
                         QStringLiteral("Down"), QStringLiteral("Return")},
                        "Tessary", nullptr, 3, true},
        SecondaryWindow{"About", {QStringLiteral("lastmenu")}, "About Tessary", "ctrl+w", 1},
        SecondaryWindow{"Activity", {QStringLiteral("menu"), QStringLiteral("2"), QStringLiteral("Up"), QStringLiteral("Return")},
                        "Activity \u2014 Tessary", "ctrl+w", 3}),
    [](const ::testing::TestParamInfo<SecondaryWindow>& info) { return std::string(info.param.name); });

}
