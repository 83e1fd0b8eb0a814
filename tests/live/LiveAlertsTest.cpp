// The real `tessary`'s alerts and small fixed windows as the window manager (openbox) handles them
// on a desktop of the test's own (LiveDesktop.h), their hints read back with xprop: the crash offer
// of the next start, About, History's clear confirmation; each kind of question minimised through
// the window manager, which comes straight back and still answers; and the tray's menu, which
// opens on every right-click of the icon in a tray that embeds it.

#include "LiveDesktop.h"
#include "LiveHistory.h"

#include "LivePhotos.h"
#include "LivePlacement.h"

#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"

#include "support/QStringPrinting.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class LiveAlertsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (QProcess* process : {&tessary, &tray}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    // What xprop reads of window ID: the window's type, what the window manager allows it and the
    // client's own Motif functions.
    struct Hints
    {
        QString type;
        QString allowed;
        long motifFunctions = -1; // none when the client set no Motif hints
    };
    Hints hintsOf(const QString& window)
    {
        const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
        if (xprop.isEmpty())
            return {};
        const LiveDesktop::Answer read = desktop.run(
            xprop, {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_WINDOW_TYPE"),
                    QStringLiteral("_NET_WM_ALLOWED_ACTIONS"), QStringLiteral("_MOTIF_WM_HINTS")});
        Hints hints;
        for (const QString& line : read.out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("_NET_WM_WINDOW_TYPE")))
                hints.type = line;
            else if (line.startsWith(QLatin1String("_NET_WM_ALLOWED_ACTIONS")))
                hints.allowed = line;
            else if (line.startsWith(QLatin1String("_MOTIF_WM_HINTS")) && line.contains(QLatin1Char('=')))
                hints.motifFunctions = line.section(QLatin1Char('='), 1).section(QLatin1Char(','), 1, 1).trimmed().toLong(nullptr, 0);
        }
        return hints;
    }

    // An alert or a fixed window: a dialog to the desktop that asks for neither minimise nor
    // maximise, and that the window manager lets neither be resized nor maximised. (openbox
    // offers every dialog and window Minimise whatever the client asks: it reads no minimise
    // from the Motif functions by design, so that one is not asserted.)
    void expectDialogHints(const QString& window, const char* what)
    {
        SCOPED_TRACE(what);
        const Hints hints = hintsOf(window);
        ASSERT_FALSE(hints.type.isEmpty()) << "xprop read nothing (is x11-utils installed?)";
        EXPECT_TRUE(hints.type.contains(QLatin1String("= _NET_WM_WINDOW_TYPE_DIALOG"))) << hints.type.toStdString();
        for (const char* action : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
            EXPECT_FALSE(hints.allowed.contains(QLatin1String(action))) << action << " in " << hints.allowed.toStdString();
        EXPECT_TRUE(hints.allowed.contains(QLatin1String("_NET_WM_ACTION_CLOSE"))) << hints.allowed.toStdString();
        // MWM_FUNC_MINIMIZE (8) and MWM_FUNC_MAXIMIZE (16) asked for by no window of these.
        ASSERT_GE(hints.motifFunctions, 0);
        EXPECT_EQ(hints.motifFunctions & (8 | 16), 0) << hints.motifFunctions;
    }

    // A report of an earlier run waiting in the crash reports' "pending"; the folder.
    QString plantCrashReport()
    {
        const QString pending = desktop.path(QStringLiteral("state/tessary/Crash reports/pending"));
        QDir().mkpath(pending);
        QFile report(pending + QStringLiteral("/Tessary-2026-01-01-120000.txt"));
        EXPECT_TRUE(report.open(QIODevice::WriteOnly));
        report.write("Tessary 0.1.0\nSIGSEGV\n");
        return pending;
    }
    // Two finished batches in the history.
    void seedHistory()
    {
        QDir().mkpath(desktop.path(QStringLiteral("config/tessary")));
        FileDefaultsStore preferences(desktop.path(QStringLiteral("config/tessary/preferences.json")));
        LiveHistory::seedTwoBatches(preferences);
        preferences.flush();
    }
    int historyEntries()
    {
        FileDefaultsStore preferences(desktop.path(QStringLiteral("config/tessary/preferences.json")));
        return int(SessionHistory::Store::load(preferences).size());
    }
    // Tessary as the tests start it: its crash reports in the test's state folder.
    void launch(const QStringList& arguments = {})
    {
        QProcessEnvironment state;
        state.insert(QStringLiteral("XDG_STATE_HOME"), desktop.path(QStringLiteral("state")));
        desktop.launch(tessary, arguments, state);
    }

    // Escape answers the crash offer "Don’t Send": it goes, and the report with it.
    void declineOffer(const QString& offer, const QString& pending)
    {
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), offer, QStringLiteral("Escape")}).status, 0);
        ASSERT_EQ(desktop.helper({QStringLiteral("gone"), offer}).status, 0);
        EXPECT_TRUE(waitFor([&] { return QDir(pending).isEmpty(); })) << "Don’t Send leaves no report";
    }

    // History's Clear, clicked where it stands (24 in from the top and right of the 520-wide
    // window's own area); the question it brings up, or nothing.
    QString askToClearHistory(const LiveDesktop::Frame& history)
    {
        const QRect frame = history.frame;
        const int border = (frame.width() - 520) / 2;
        const QPoint own(frame.left() + border, frame.bottom() - border - 560 + 1);
        const QPoint clear = own + QPoint(520 - 24 - 30, 24 + 15);
        EXPECT_EQ(desktop.helper({QStringLiteral("click"), history.window, QString::number(clear.x()),
                                  QString::number(clear.y())}).status, 0);
        const LiveDesktop::Answer question = desktop.helper({QStringLiteral("dialog")});
        return question.status == 0 ? question.out : QString();
    }

    // The question `question` minimised through the window manager (with `byState`, as a pager
    // asks), then a click on `blocked`, the window it blocks, near that window's top left corner,
    // clear of the question centred over it: the question is back on screen, the modal dialog of
    // the desktop, and `blocked` is on screen too.
    void minimiseAndClickBehind(const QString& question, const LiveDesktop::Frame& blocked, bool byState = false)
    {
        QStringList minimise{QStringLiteral("minimise"), question};
        if (byState)
            minimise << QStringLiteral("state");
        const LiveDesktop::Answer minimised = desktop.helper(minimise);
        ASSERT_EQ(minimised.status, 0) << "the window manager did not minimise the question: " << minimised.err.toStdString();
        ASSERT_EQ(desktop.helper({QStringLiteral("shown"), blocked.window}).status, 0) << "the blocked window stayed down";
        const QPoint behind = blocked.frame.topLeft() + QPoint(12, 40);
        ASSERT_EQ(desktop.helper({QStringLiteral("click"), QString::number(behind.x()), QString::number(behind.y())}).status, 0);
        ASSERT_EQ(desktop.helper({QStringLiteral("shown"), question}).status, 0) << "the question stayed minimised";
        const LiveDesktop::Answer front = desktop.helper({QStringLiteral("dialog")});
        ASSERT_EQ(front.status, 0) << front.err.toStdString();
        EXPECT_EQ(front.out, question) << "another modal dialog is on screen";
    }

    LiveDesktop desktop;
    QProcess tessary;
    QProcess tray;
};

TEST_F(LiveAlertsTest, TheCrashOfferAboutAndTheHistoryQuestionAreFixedDialogsToTheWindowManager)
{
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    const QString pending = plantCrashReport();
    seedHistory();
    launch();
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(main);

    // The offer comes a moment after the window; Escape answers "Don’t Send".
    const LiveDesktop::Answer offer = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(offer.status, 0) << "no crash offer: " << offer.err.toStdString();
    expectDialogHints(offer.out, "the crash offer");
    declineOffer(offer.out, pending);

    // About, from the last item of the menu bar's last menu.
    ASSERT_EQ(desktop.helper({QStringLiteral("lastmenu"), main->window}).status, 0);
    const std::optional<LiveDesktop::Frame> about = desktop.window(QStringLiteral("About Tessary"), true);
    ASSERT_TRUE(about);
    expectDialogHints(about->window, "About");
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), about->window, QStringLiteral("Escape")}).status, 0);

    // History's Clear asks; Return answers with the default, Cancel, and the history stays.
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+y")}).status, 0);
    const std::optional<LiveDesktop::Frame> history = desktop.window(QStringLiteral("History — Tessary"), true);
    ASSERT_TRUE(history);
    const QString question = askToClearHistory(*history);
    ASSERT_FALSE(question.isEmpty()) << "no clear question";
    expectDialogHints(question, "the clear question");
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), question, QStringLiteral("Return")}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("gone"), question}).status, 0);
    EXPECT_EQ(historyEntries(), 2) << "Return cleared the history";
    EXPECT_EQ(tessary.state(), QProcess::Running);
}

// openbox offers Minimise on every dialog whatever the client asks. A question minimised there
// (by its title bar's message or as a pager asks) comes back at once, whether it belongs to no
// window (the crash offer), to a window that goes down with it (History's clear question, modal
// to History alone) or to the Settings window (stop watching, modal to the application); a click
// on the window it blocks finds it on screen, and it answers.
TEST_F(LiveAlertsTest, AQuestionMinimisedThroughTheWindowManagerComesBackAtOnceAndStillAnswers)
{
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    const QString pending = plantCrashReport();
    seedHistory();
    WatchFolder watched;
    watched.id = QUuid::createUuid();
    watched.folder = desktop.path(QStringLiteral("Photos/Inbox"));
    watched.destination = desktop.path(QStringLiteral("Photos/Small"));
    QDir().mkpath(watched.folder);
    QDir().mkpath(watched.destination);
    {
        FileDefaultsStore preferences(desktop.path(QStringLiteral("config/tessary/preferences.json")));
        DefaultsWatchFolderStore(preferences).save({watched});
        preferences.setString(QStringLiteral("settingsPane"), QStringLiteral("watch"));
        preferences.flush();
    }
    launch();
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(main);

    {
        SCOPED_TRACE("the crash offer");
        const LiveDesktop::Answer offer = desktop.helper({QStringLiteral("dialog")});
        ASSERT_EQ(offer.status, 0) << "no crash offer: " << offer.err.toStdString();
        minimiseAndClickBehind(offer.out, *main);
        declineOffer(offer.out, pending);
    }
    {
        SCOPED_TRACE("History's clear question");
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+y")}).status, 0);
        const std::optional<LiveDesktop::Frame> history = desktop.window(QStringLiteral("History — Tessary"), true);
        ASSERT_TRUE(history);
        const QString question = askToClearHistory(*history);
        ASSERT_FALSE(question.isEmpty()) << "no clear question";
        minimiseAndClickBehind(question, *history, true);
        // Return: the default, Cancel.
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), question, QStringLiteral("Return")}).status, 0);
        ASSERT_EQ(desktop.helper({QStringLiteral("gone"), question}).status, 0);
        EXPECT_EQ(historyEntries(), 2) << "Cancel cleared the history";
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), history->window, QStringLiteral("Escape")}).status, 0);
    }
    {
        SCOPED_TRACE("the stop-watching question");
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+comma")}).status, 0);
        const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"), true);
        ASSERT_TRUE(settings);
        // The row's red Stop Watching button, the one thing in the window in the danger colour.
        const LiveDesktop::Answer stop = desktop.helper({QStringLiteral("find"), settings->window, QStringLiteral("ff7067"), QStringLiteral("20")});
        ASSERT_EQ(stop.status, 0) << stop.err.toStdString();
        const QStringList at = stop.out.split(QLatin1Char(' '));
        ASSERT_EQ(desktop.helper({QStringLiteral("click"), settings->window, at.value(0), at.value(1)}).status, 0);
        const LiveDesktop::Answer question = desktop.helper({QStringLiteral("dialog")});
        ASSERT_EQ(question.status, 0) << "no stop-watching question: " << question.err.toStdString();
        minimiseAndClickBehind(question.out, *settings);
        ASSERT_EQ(desktop.helper({QStringLiteral("keys"), question.out, QStringLiteral("Escape")}).status, 0);
        ASSERT_EQ(desktop.helper({QStringLiteral("gone"), question.out}).status, 0);
        FileDefaultsStore preferences(desktop.path(QStringLiteral("config/tessary/preferences.json")));
        EXPECT_EQ(DefaultsWatchFolderStore(preferences).load().folders.size(), 1) << "Cancel stopped the watching";
    }
    EXPECT_EQ(tessary.state(), QProcess::Running);
}

// The quit question, minimised, comes back; the main window minimised under it takes its question,
// a dialog of it, along, and both come back at once; it still answers, and "Quit Anyway" ends the
// run.
TEST_F(LiveAlertsTest, TheQuitQuestionStaysOnScreenWhenItOrTheMainWindowIsMinimised)
{
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    launch(QStringList{QStringLiteral("--open")} + LivePhotos::write(desktop.pictures(), 1));
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(main);
    ASSERT_TRUE(waitFor([&] { return desktop.runsEnded(1); }, 60000)) << "the window never ended its run";
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), main->window, QStringLiteral("ctrl+q")}).status, 0);
    const LiveDesktop::Answer question = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(question.status, 0) << "Ctrl+Q asked nothing: " << question.err.toStdString();
    minimiseAndClickBehind(question.out, *main);

    // The main window goes down with its question; the question, which blocks it, is back at once
    // and brings it back.
    ASSERT_EQ(desktop.helper({QStringLiteral("minimise"), main->window}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("shown"), question.out}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("shown"), main->window}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("dialog")}).out, question.out);
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), question.out, QStringLiteral("Return")}).status, 0);
    ASSERT_TRUE(tessary.waitForFinished(10000)) << "still running after Quit Anyway";
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessary.exitCode(), 0);
}

// The main window minimised as soon as it is up: the crash offer, which comes a moment later, is
// on screen all the same, centred over the work area, and answers.
TEST_F(LiveAlertsTest, TheCrashOfferOfAStartWhoseWindowIsMinimisedIsOnScreenAndAnswers)
{
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    const QString pending = plantCrashReport();
    launch();
    const std::optional<LiveDesktop::Frame> main = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(main);
    ASSERT_EQ(desktop.helper({QStringLiteral("minimise"), main->window}).status, 0);
    const LiveDesktop::Answer offer = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(offer.status, 0) << "no crash offer on screen: " << offer.err.toStdString();
    const std::optional<LiveDesktop::Frame> framed = desktop.framed(offer.out);
    ASSERT_TRUE(framed);
    EXPECT_TRUE(LivePlacement::centredOn(framed->frame, framed->area, framed->area))
        << LivePlacement::text(framed->frame) << " in the work area " << LivePlacement::text(framed->area);
    declineOffer(offer.out, pending);
    EXPECT_EQ(tessary.state(), QProcess::Running);
}

// A log-out (SIGTERM) while the crash offer waits for its answer ends Tessary without taking the
// unanswered question for "Don’t Send": the report is there at the next start, which asks again.
TEST_F(LiveAlertsTest, ALogOutUnderTheCrashOfferKeepsTheReportForTheNextStart)
{
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    const QString pending = plantCrashReport();
    launch();
    ASSERT_TRUE(desktop.window(QStringLiteral("Tessary"), true));
    const LiveDesktop::Answer offer = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(offer.status, 0) << "no crash offer: " << offer.err.toStdString();
    tessary.terminate();
    ASSERT_TRUE(tessary.waitForFinished(10000)) << "SIGTERM did not end the run";
    EXPECT_EQ(QDir(pending).entryList(QDir::Files), QStringList{QStringLiteral("Tessary-2026-01-01-120000.txt")})
        << "the unanswered offer deleted the report";

    launch();
    ASSERT_TRUE(desktop.window(QStringLiteral("Tessary"), true));
    const LiveDesktop::Answer again = desktop.helper({QStringLiteral("dialog")});
    ASSERT_EQ(again.status, 0) << "the next start did not offer the report: " << again.err.toStdString();
    declineOffer(again.out, pending);
}

// In a tray that embeds its icon, the menu opens on a right-click, and on the next right-click
// while it is still open (which used to close it), and on every one after.
TEST_F(LiveAlertsTest, TheTrayMenuOpensOnEveryRightClick)
{
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    desktop.start(tray, QStringLiteral(TESSARY_LIVE_HELPER), {QStringLiteral("tray")});
    ASSERT_TRUE(waitFor([&] { return tray.canReadLine() || tray.waitForReadyRead(100); }, 10000));
    ASSERT_EQ(tray.readLine().trimmed(), "ready");
    desktop.launch(tessary);
    ASSERT_TRUE(desktop.window(QStringLiteral("Tessary"), true));
    ASSERT_TRUE(waitFor([&] { return tray.canReadLine() || tray.waitForReadyRead(100); }, 20000))
        << "the icon never docked";
    EXPECT_TRUE(tray.readLine().startsWith("docked "));
    for (int click = 1; click <= 4; ++click) {
        SCOPED_TRACE(click);
        const LiveDesktop::Answer menus = desktop.helper({QStringLiteral("trayclick"), QStringLiteral("3")});
        ASSERT_EQ(menus.status, 0) << menus.err.toStdString();
        EXPECT_EQ(menus.out, "1");
    }
}

}
