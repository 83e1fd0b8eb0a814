// Where the real `tessary` opens its other windows on a desktop of the test's own (LiveDesktop.h):
// Settings, History and About, opened by their keys and menu as a user does, their frames read back
// from the window manager; and the main window, fitted to the work area by its real frame.

#include "LiveDesktop.h"

#include "support/WaitFor.h"

#include <gtest/gtest.h>

namespace {

class LiveSecondaryWindowsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    // The window titled `title` once its frame is centred in the work area (to a pixel or two of
    // rounding), or the last frame seen.
    std::optional<LiveDesktop::Frame> centredWindow(const QString& title)
    {
        std::optional<LiveDesktop::Frame> last;
        waitFor(
            [&] {
                last = desktop.window(title);
                if (!last)
                    return false;
                const QPoint off = last->frame.center() - last->area.center();
                return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
            },
            10000);
        return last;
    }

    static std::string described(const LiveDesktop::Frame& window)
    {
        const QRect f = window.frame;
        const QRect a = window.area;
        return QStringLiteral("frame %1,%2 %3x%4 in area %5,%6 %7x%8")
            .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
            .arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height())
            .toStdString();
    }

    LiveDesktop desktop;
    QProcess tessary;
};

TEST_F(LiveSecondaryWindowsTest, OtherWindowsOpenCentredInTheWorkAreaAndTheMainWindowFillsIt)
{
    if (const QString failure = desktop.start(QSize(1600, 1000)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(main);

    // Once its real frame is known, the main window's frame is the work area, edge to edge.
    std::optional<LiveDesktop::Frame> fitted;
    waitFor(
        [&] {
            fitted = desktop.window(QStringLiteral("Tessary"));
            return fitted && fitted->frame == fitted->area;
        },
        10000);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->frame, fitted->area) << described(*fitted);

    const struct
    {
        const char* keys;
        const char* title;
    } opened[] = {
        {"ctrl+comma", "Settings — Tessary"},
        {"ctrl+y", "History — Tessary"},
    };
    for (const auto& window : opened) {
        SCOPED_TRACE(window.title);
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QString::fromLatin1(window.keys)}).status, 0);
        const std::optional<LiveDesktop::Frame> shown = centredWindow(QString::fromUtf8(window.title));
        ASSERT_TRUE(shown) << "never opened";
        EXPECT_TRUE(shown->area.contains(shown->frame)) << described(*shown);
        const QPoint off = shown->frame.center() - shown->area.center();
        EXPECT_LE(std::abs(off.x()), 2) << described(*shown);
        EXPECT_LE(std::abs(off.y()), 2) << described(*shown);
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), shown->window, QStringLiteral("ctrl+w")}).status, 0);
        ASSERT_EQ(desktop.helper({QStringLiteral("gone"), shown->window}).status, 0);
    }

    // About, from the last item of the menu bar's last menu; Escape closes it.
    ASSERT_EQ(desktop.helper({QStringLiteral("lastmenu"), main->window}).status, 0);
    const std::optional<LiveDesktop::Frame> about = centredWindow(QStringLiteral("About Tessary"));
    ASSERT_TRUE(about) << "Help's last item did not open the About window";
    EXPECT_TRUE(about->area.contains(about->frame)) << described(*about);
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), about->window, QStringLiteral("Escape")}).status, 0);
    EXPECT_EQ(desktop.helper({QStringLiteral("gone"), about->window}).status, 0) << "Escape left About open";
    EXPECT_EQ(tessary.state(), QProcess::Running);
}

}

namespace {

// At twice the text size Settings, opened by its key, is wider than at 100 % (its pane list holds
// "Files & destination" whole) and taller, yet lies whole inside the work area of a small screen
// and of a larger one.
TEST(LiveSettingsTextSize, AtTwiceTheTextSizeSettingsOpensLargerAndWholeInsideTheWorkArea)
{
    for (const QSize screen : {QSize(1280, 720), QSize(1600, 1000)}) {
        SCOPED_TRACE(screen.width());
        LiveDesktop desktop;
        if (const QString failure = desktop.start(screen); !failure.isEmpty())
            FAIL() << failure.toStdString();
        desktop.setPreferences(R"({"textScalePercent": 200})");
        QProcess tessary;
        desktop.launch(tessary);
        const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
        ASSERT_TRUE(main);
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+comma")}).status, 0);
        const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"), true);
        ASSERT_TRUE(settings) << "never opened";
        const QRect frame = settings->frame;
        EXPECT_TRUE(settings->area.contains(frame))
            << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        // 760 x 580 at 100 %: wider by the list, and taller up to the room the screen leaves.
        EXPECT_GT(frame.width(), 800);
        EXPECT_GT(frame.height(), std::min(900, settings->area.height() - 80));
        tessary.kill();
        tessary.waitForFinished(5000);
    }
}

}

namespace {

// A text size stored out of range or as text is read as the nearest size offered (or 100 % for
// words): the window opens as usual, and Settings shows how large its text came out.
TEST(LiveSettingsTextSize, AStoredTextSizeOutOfRangeOrAsTextIsClampedAndTheWindowStillOpens)
{
    const struct
    {
        const char* stored;
        bool doubled; // read as 200 %
    } cases[] = {{"900", true}, {"\"large\"", false}, {"-40", false}, {"\"200\"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        LiveDesktop desktop;
        if (const QString failure = desktop.start(QSize(1600, 1000)); !failure.isEmpty())
            FAIL() << failure.toStdString();
        desktop.setPreferences(QByteArray("{\"textScalePercent\": ") + c.stored + "}");
        QProcess tessary;
        desktop.launch(tessary);
        const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
        ASSERT_TRUE(main) << "the window did not open";
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+comma")}).status, 0);
        const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"), true);
        ASSERT_TRUE(settings) << "Settings never opened";
        // 760 wide at 100 %, more than 800 at 200 % (as above).
        EXPECT_EQ(settings->frame.width() > 800, c.doubled) << settings->frame.width();
        EXPECT_EQ(tessary.state(), QProcess::Running);
        tessary.kill();
        tessary.waitForFinished(5000);
    }
}

}
