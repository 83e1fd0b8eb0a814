// Where the real `tessary` opens Settings, the quit question and the crash offer on a desktop of
// the test's own (LiveDesktop.h): over the main window, as the updater's windows open, their frames
// read back from openbox. The main window is moved off the screen's middle first (the crash offer,
// which comes a moment after the start, finds it filling a work area a panel has pushed aside),
// and at twice the text size Settings, larger, is held whole inside the work area.

#include "LiveDesktop.h"
#include "LivePhotos.h"
#include "LivePlacement.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using LivePlacement::text;

struct Case
{
    QSize screen;
    const char* textSize; // stored "textScalePercent", none: never set
};

std::string nameOf(const ::testing::TestParamInfo<Case>& info)
{
    return QStringLiteral("%1x%2_text_%3")
        .arg(info.param.screen.width())
        .arg(info.param.screen.height())
        .arg(info.param.textSize ? QString::fromLatin1(info.param.textSize) : QStringLiteral("unset"))
        .toStdString();
}

class LiveCentredOverMainTest : public ::testing::TestWithParam<Case>
{
protected:
    void TearDown() override
    {
        for (QProcess* process : {&tessary, &panel}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // The desktop, Tessary's preferences with the case's text size (and `more`, JSON members);
    // false when the desktop could not start.
    bool prepare(const QString& more = {})
    {
        if (const QString failure = desktop.start(GetParam().screen); !failure.isEmpty()) {
            ADD_FAILURE() << failure.toStdString();
            return false;
        }
        QStringList members;
        if (GetParam().textSize)
            members << QStringLiteral(R"("textScalePercent": %1)").arg(QLatin1String(GetParam().textSize));
        if (!more.isEmpty())
            members << more;
        desktop.setPreferences(QStringLiteral("{%1}").arg(members.join(QStringLiteral(", "))).toUtf8());
        return true;
    }

    void launch(const QStringList& arguments = {})
    {
        QProcessEnvironment state;
        state.insert(QStringLiteral("XDG_STATE_HOME"), desktop.path(QStringLiteral("state")));
        desktop.launch(tessary, arguments, state);
    }

    // The main window once its frame fills the work area, as it opens.
    std::optional<LiveDesktop::Frame> mainWindowFilling()
    {
        std::optional<LiveDesktop::Frame> main;
        if (!waitFor([&] {
                main = desktop.window(QStringLiteral("Tessary"), true);
                return main && main->frame == main->area;
            })) {
            ADD_FAILURE() << "the main window never filled the work area";
            return std::nullopt;
        }
        return main;
    }

    // The main window made smaller, as a user may leave it, with its frame's top left at `corner`
    // (0: the work area's top left, 1: its bottom right), so that over it is not the middle of the
    // screen; its frame then. The size leaves the least width larger text asks of it.
    std::optional<LiveDesktop::Frame> moveMainWindow(const LiveDesktop::Frame& main, int corner)
    {
        const QRect area = main.area;
        const QSize smaller(std::min(area.width(), 1420), std::min(area.height(), 620));
        const QPoint at = corner == 0 ? area.topLeft()
                                      : QPoint(area.right() + 1 - smaller.width(), area.bottom() + 1 - smaller.height());
        std::optional<LiveDesktop::Frame> moved = desktop.moveWindow(main.window, QRect(at, smaller));
        if (!moved)
            ADD_FAILURE() << "the main window could not be moved";
        return moved;
    }

    // `shown` as the window manager framed it: centred over the main window's frame `main`, held
    // whole inside the work area.
    void expectCentredOver(const std::optional<LiveDesktop::Frame>& shown, const LiveDesktop::Frame& main,
                           const char* what)
    {
        ASSERT_TRUE(shown) << "no " << what << " came up";
        EXPECT_TRUE(LivePlacement::centredOn(shown->frame, main.frame, shown->area))
            << "the " << what << " opened at " << text(shown->frame) << ", not "
            << text(LivePlacement::centredOver(shown->frame.size(), main.frame, shown->area))
            << ": centred over the main window's frame " << text(main.frame) << " in the work area "
            << text(shown->area);
    }

    // The modal question that `keys`, typed into the main window, bring up, as framed.
    std::optional<LiveDesktop::Frame> question(const LiveDesktop::Frame& main, const QString& keys)
    {
        if (desktop.helper({QStringLiteral("keys"), main.window, keys}).status != 0)
            return std::nullopt;
        const LiveDesktop::Answer dialog = desktop.helper({QStringLiteral("dialog")});
        return dialog.status == 0 ? desktop.framed(dialog.out) : std::nullopt;
    }

    // `keys` typed into `window`, which then goes.
    bool close(const LiveDesktop::Frame& window, const QString& keys)
    {
        return desktop.helper({QStringLiteral("keys"), window.window, keys}).status == 0
            && desktop.helper({QStringLiteral("gone"), window.window}).status == 0;
    }

    LiveDesktop desktop;
    QProcess tessary;
    QProcess panel;
};

// Settings, opened by its key, over the main window at its top left; closed, the main window
// moved to the work area's bottom right and Settings opened again: over it there, not where it
// was nor at the screen's edge.
TEST_P(LiveCentredOverMainTest, SettingsOpensCentredOverTheMainWindowEachTime)
{
    ASSERT_TRUE(prepare());
    launch();
    std::optional<LiveDesktop::Frame> main = mainWindowFilling();
    ASSERT_TRUE(main);
    for (const int corner : {0, 1}) {
        SCOPED_TRACE(corner);
        main = moveMainWindow(*main, corner);
        ASSERT_TRUE(main);
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+comma")}).status, 0);
        const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"));
        expectCentredOver(settings, *main, "Settings window");
        ASSERT_TRUE(settings);
        ASSERT_TRUE(close(*settings, QStringLiteral("ctrl+w")));
    }
}

// Ctrl+Q with a compressed copy unsaved asks; the question opens over the main window wherever
// it is, and Escape (Cancel) keeps the run.
TEST_P(LiveCentredOverMainTest, TheQuitQuestionOpensCentredOverTheMainWindow)
{
    ASSERT_TRUE(prepare());
    launch(QStringList{QStringLiteral("--open")} + LivePhotos::write(desktop.pictures(), 1));
    std::optional<LiveDesktop::Frame> main = mainWindowFilling();
    ASSERT_TRUE(main);
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    for (const int corner : {0, 1}) {
        SCOPED_TRACE(corner);
        main = moveMainWindow(*main, corner);
        ASSERT_TRUE(main);
        const std::optional<LiveDesktop::Frame> asked = question(*main, QStringLiteral("ctrl+q"));
        expectCentredOver(asked, *main, "quit question");
        ASSERT_TRUE(asked);
        ASSERT_TRUE(close(*asked, QStringLiteral("Escape")));
    }
    EXPECT_EQ(tessary.state(), QProcess::Running);
}

// A report of an earlier run: the offer comes a moment after the main window, which fills the work
// area a panel along the screen's left edge leaves it, off the screen's middle; the offer opens
// over the main window, not over the screen. Escape ("Don’t Send") answers it.
TEST_P(LiveCentredOverMainTest, TheCrashOfferOpensCentredOverTheMainWindow)
{
    ASSERT_TRUE(prepare());
    ASSERT_FALSE(desktop.startPanel(panel, GetParam().screen.width() / 4).isEmpty()) << "no panel came up";
    const QString pending = desktop.path(QStringLiteral("state/tessary/Crash reports/pending"));
    ASSERT_TRUE(QDir().mkpath(pending));
    QFile report(pending + QStringLiteral("/Tessary-2026-01-01-120000.txt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("Tessary 0.1.0\nSIGSEGV\n");
    report.close();
    launch();
    const std::optional<LiveDesktop::Frame> main = mainWindowFilling();
    ASSERT_TRUE(main);
    ASSERT_GT(main->frame.left(), 0) << "the panel did not push the main window aside";
    const LiveDesktop::Answer dialog = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(dialog.status, 0) << "no crash offer came up: " << dialog.err.toStdString();
    const std::optional<LiveDesktop::Frame> offer = desktop.framed(dialog.out);
    expectCentredOver(offer, *main, "crash offer");
    ASSERT_TRUE(offer);
    ASSERT_TRUE(close(*offer, QStringLiteral("Escape")));
    EXPECT_TRUE(waitFor([&] { return QDir(pending).isEmpty(); })) << "Don’t Send leaves no report";
}

// The text sizes: as a fresh start has it, twice as large, and stored out of range (read as the
// largest offered, 200 %).
INSTANTIATE_TEST_SUITE_P(ScreensAndTextSizes, LiveCentredOverMainTest,
                         ::testing::Values(Case{QSize(1280, 720), nullptr}, Case{QSize(1600, 1000), nullptr},
                                           Case{QSize(1280, 720), "200"}, Case{QSize(1600, 1000), "200"},
                                           Case{QSize(1600, 1000), "900"}),
                         nameOf);

}
