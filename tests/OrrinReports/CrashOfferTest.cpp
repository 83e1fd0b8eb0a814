// The offer at the next start: which reports it finds, the question, and what each answer does
// with the reports and the mail. Alerts, mail program, file manager and links are recorded.

#include "OrrinReports/CrashFolder.h"
#include "OrrinReports/CrashMail.h"
#include "OrrinReports/CrashOffer.h"

#include "support/CrashCatcherScope.h"

#include "CrashChildRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives the preset `answer` at once instead of showing a window, and keeps both texts of each
// question. The default is dontSend, so a test that expects a mail or a revealed file has to set
// `answer` first.
struct RecordingAlerts : CrashAlerts {
    CrashAnswer answer = CrashAnswer::dontSend;
    QStringList questions;
    QStringList lines;
    CrashAnswer askToSend(const QString& question, const QString& whereReportsGo) override
    {
        questions.append(question);
        lines.append(whereReportsGo);
        return answer;
    }
};

// Calls `finished` before compose() returns, so whatever the offer does after a failed mail is
// already done when offerIfNeeded() comes back. With `composes` set to false it plays a system
// without a mail program.
struct RecordingMail : MailComposer {
    bool composes = true;
    QList<MailDraft> drafts;
    void compose(const MailDraft& draft, std::function<void(bool)> finished) override
    {
        drafts.append(draft);
        finished(composes);
    }
};

// Keeps one inner list per call, so a test can tell one call with two paths from two calls with
// one path each.
struct RecordingRevealer : FileRevealer {
    QList<QStringList> revealed;
    void reveal(const QStringList& paths) override { revealed.append(paths); }
};

// The file is closed, and so written out, when the function returns. The ASSERT leaves only this
// helper: the calling test goes on, though marked as failed.
void writeReportFile(const QString& path, const QByteArray& bytes = "report")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList namesIn(const QString& folder)
{
    // Lists hidden entries as well, and with QDir::System also broken links, so a comparison with
    // the result catches leftovers a plain listing would miss. Sorting by name gives the expected
    // lists a fixed order.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A temporary folder for each test, with recorders in place of the desktop. The members depend on
// their order: `folder` is made from `work`, and `pending` and `sent` from `folder`, so each must
// be declared after what it uses.
class CrashOfferTest : public ::testing::Test
{
protected:
    CrashCatcherScope scope;
    QTemporaryDir work;
    QString folder = work.filePath(QStringLiteral("Crash reports"));
    QString pending = CrashFolder::pendingFolder(folder);
    QString sent = CrashFolder::sentFolder(folder);
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    std::shared_ptr<RecordingMail> mail = std::make_shared<RecordingMail>();
    std::shared_ptr<RecordingRevealer> revealer = std::make_shared<RecordingRevealer>();
    QList<QUrl> opened;

    // Makes the crash folder along with "pending" inside it. "sent" is left out on purpose of the
    // tests, which check whether an answer creates it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(pending)); }

    // Each call stands for one start of the application over the same folder, and all offers write
    // to the same recorders. The openUrl callback holds `this`, so an offer must not outlive the
    // fixture.
    std::unique_ptr<CrashOffer> makeOffer(const QString& address = QString())
    {
        CrashOfferServices services;
        services.alerts = alerts;
        services.mail = mail;
        services.revealer = revealer;
        services.openUrl = [this](const QUrl& url) { opened.append(url); };
        services.version = QStringLiteral("2.1");
        return std::make_unique<CrashOffer>(QStringLiteral("Tessary"), address, QStringLiteral("tessary"), folder, services);
    }
};

TEST_F(CrashOfferTest, NothingPendingAsksNothing)
{
    auto offer = makeOffer();
    EXPECT_TRUE(offer->pending().isEmpty());
    offer->offerIfNeeded();
    EXPECT_TRUE(alerts->questions.isEmpty());
    // Having nothing to ask is not the same as having been answered.
    EXPECT_FALSE(offer->answered());
}

TEST_F(CrashOfferTest, OnlyReportsAreOfferedAndDontSendDeletesThemLeavingSentAlone)
{
    // Four kinds of entry that must not be taken for reports, or must not be touched, are set
    // around the one real report: a hidden file, a folder and a link with fitting names, and a
    // report already in "sent".
    writeReportFile(pending + "/.x");
    writeReportFile(pending + "/Crash report 2025-01-31 09.15.00.txt");
    ASSERT_TRUE(QDir().mkpath(pending + "/Crash report folder"));
    writeReportFile(work.filePath("elsewhere.txt"));
    ASSERT_TRUE(QFile::link(work.filePath("elsewhere.txt"), pending + "/Crash report link.txt"));
    ASSERT_TRUE(QDir().mkpath(sent));
    writeReportFile(sent + "/Crash report earlier.txt");

    auto offer = makeOffer();
    EXPECT_EQ(offer->pending(), QStringList{pending + "/Crash report 2025-01-31 09.15.00.txt"});
    // Written after pending() was read above, yet missing from the folder listing below: the
    // answer covers what is there when the question is put, not only what was found first.
    writeReportFile(pending + "/Crash report 2025-01-31 09.20.00.txt"); // arrived after the start

    offer->offerIfNeeded();
    EXPECT_EQ(alerts->questions, QStringList{"Tessary quit unexpectedly. Send report?"});
    EXPECT_TRUE(offer->answered());
    EXPECT_TRUE(offer->pending().isEmpty());
    // Don't Send removed both regular report files and nothing else. The link itself is still
    // there, and so is the file it points to.
    EXPECT_EQ(namesIn(pending), (QStringList{".x", "Crash report folder", "Crash report link.txt"}));
    EXPECT_TRUE(QFile::exists(work.filePath("elsewhere.txt")));
    EXPECT_EQ(namesIn(sent), QStringList{"Crash report earlier.txt"});
    EXPECT_TRUE(mail->drafts.isEmpty());
}

// The application ended while the question was open (a log-out): no answer, so the reports stay
// for the next start, which asks again.
TEST_F(CrashOfferTest, AQuestionLeftUnansweredKeepsTheReportsForTheNextStart)
{
    writeReportFile(pending + "/Crash report 2025-01-31 09.15.00.txt");
    alerts->answer = CrashAnswer::none;
    // The offer is a temporary that is gone at the end of the statement, so the second call
    // further down acts as a fresh start with only the folder in common.
    makeOffer()->offerIfNeeded();
    EXPECT_EQ(alerts->questions.size(), 1);
    EXPECT_EQ(namesIn(pending), QStringList{"Crash report 2025-01-31 09.15.00.txt"});
    // Without an answer nothing is moved, so "sent" is not even created.
    EXPECT_FALSE(QFileInfo::exists(sent));
    EXPECT_TRUE(mail->drafts.isEmpty());

    alerts->answer = CrashAnswer::dontSend;
    makeOffer()->offerIfNeeded();
    EXPECT_EQ(alerts->questions.size(), 2) << "the next start asks again";
    EXPECT_TRUE(namesIn(pending).isEmpty());
}

TEST_F(CrashOfferTest, SendEmptiesSentThenMailsThePendingReportsAttachedFromThere)
{
    writeReportFile(pending + "/Crash report 2025-01-31 09.15.00.txt");
    writeReportFile(pending + "/Crash report 2025-02-01 10.00.00.txt");
    ASSERT_TRUE(QDir().mkpath(sent));
    writeReportFile(sent + "/Crash report earlier.txt");
    alerts->answer = CrashAnswer::send;

    auto offer = makeOffer(QStringLiteral("support@example.org"));
    offer->offerIfNeeded();

    // The attachments are expected in the order of their names, which for these dated names is
    // also the order of time.
    const QStringList inSent{sent + "/Crash report 2025-01-31 09.15.00.txt", sent + "/Crash report 2025-02-01 10.00.00.txt"};
    // "Crash report earlier.txt" is gone: "sent" holds only the reports of the latest sending, and
    // a mail never picks up older ones.
    EXPECT_EQ(namesIn(sent), (QStringList{"Crash report 2025-01-31 09.15.00.txt", "Crash report 2025-02-01 10.00.00.txt"}));
    EXPECT_TRUE(namesIn(pending).isEmpty());
    ASSERT_EQ(mail->drafts.size(), 1);
    const MailDraft& draft = mail->drafts.first();
    EXPECT_EQ(draft.recipient, "support@example.org");
    EXPECT_EQ(draft.subject, "Tessary 2.1 crash report");
    EXPECT_EQ(draft.body, "Tessary quit unexpectedly. The report is attached.\n\nWhat were you doing when it happened?\n\n");
    EXPECT_EQ(draft.attachments, inSent);
    // The mail program took the draft, so neither of the two fallbacks may run as well.
    EXPECT_TRUE(revealer->revealed.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(alerts->lines, QStringList{"Reports go by e-mail to support@example.org; your mail program opens with them attached."});
}

TEST_F(CrashOfferTest, WithoutAMailProgramTheReportsAreShownAndAMailtoLinkOpened)
{
    writeReportFile(pending + "/Crash report 2025-01-31 09.15.00.txt");
    alerts->answer = CrashAnswer::send;
    mail->composes = false;

    auto offer = makeOffer(QStringLiteral("support@example.org"));
    offer->offerIfNeeded();

    // The path shown is the one in "sent": the reports are moved there even when no mail can be
    // composed.
    EXPECT_EQ(revealer->revealed, QList<QStringList>{{sent + "/Crash report 2025-01-31 09.15.00.txt"}});
    ASSERT_EQ(opened.size(), 1);
    // Compared fully encoded, so that spaces (%20) and line feeds (%0A) are visible in the
    // expected text. The link carries no attachment, which is why its body asks the user to add
    // the file shown.
    EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded),
              "mailto:support@example.org?subject=Tessary%202.1%20crash%20report"
              "&body=Please%20attach%20the%20crash%20report%20shown%20in%20the%20file%20manager.%0A%0A");
}

// A mail never starts without a recipient: with no address, or one that is no plain address,
// the offer says the reports will be shown, and "Send…" shows them, with neither a mail nor a
// "mailto:" link.
TEST_F(CrashOfferTest, WithoutAnAddressTheOfferSaysSoAndSendShowsTheReports)
{
    // Five values that must all count as no address: a null string, blanks only, two addresses in
    // one, an address with an extra mail field behind it, and a word without "@".
    for (const QString& address : {QString(), QStringLiteral("  "), QStringLiteral("a@b.org, c@d.org"),
                                   QStringLiteral("a@b.org?cc=c@d.org"), QStringLiteral("nobody")}) {
        // The recorders belong to the fixture and live through the whole loop, so they are emptied
        // for each address.
        alerts->lines.clear();
        mail->drafts.clear();
        revealer->revealed.clear();
        opened.clear();
        // The same file name serves each round, because the round before moved its report out of
        // "pending" and Send empties "sent" before filling it.
        writeReportFile(pending + "/Crash report 2025-01-31 09.15.00.txt");
        alerts->answer = CrashAnswer::send;
        auto offer = makeOffer(address);
        offer->offerIfNeeded();
        EXPECT_EQ(alerts->lines, QStringList{"This build has no address for reports: Send… shows them in the file manager instead."})
            << address.toStdString();
        EXPECT_TRUE(mail->drafts.isEmpty()) << address.toStdString();
        EXPECT_TRUE(opened.isEmpty()) << address.toStdString();
        EXPECT_EQ(revealer->revealed, QList<QStringList>{{sent + "/Crash report 2025-01-31 09.15.00.txt"}}) << address.toStdString();
    }
}

// A build that names no address, after a real crash of a child: the next start offers the
// child's report with the line that says it will be shown, and "Send…" shows it without a mail.
TEST_F(CrashOfferTest, AChildsCrashIsOfferedAndWithoutAnAddressShownNotMailed)
{
    // The child really dies by a signal and leaves its report in `folder`. No test code moves it
    // to "pending", so the size check below also shows that a start files it.
    ASSERT_TRUE(runChild(folder, QStringLiteral("raise-segv")).bySignal);
    alerts->answer = CrashAnswer::send;
    auto offer = makeOffer();
    ASSERT_EQ(offer->pending().size(), 1);
    // Worked out before the question is put, since sending moves the file and leaves pending()
    // without it. The file name is taken from the offer because it depends on when the child
    // crashed.
    const QString report = CrashFolder::sentFolder(folder) + QLatin1Char('/') + QFileInfo(offer->pending().first()).fileName();
    offer->offerIfNeeded();
    EXPECT_EQ(alerts->questions, QStringList{"Tessary quit unexpectedly. Send report?"});
    EXPECT_EQ(alerts->lines, QStringList{"This build has no address for reports: Send… shows them in the file manager instead."});
    EXPECT_TRUE(mail->drafts.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(revealer->revealed, QList<QStringList>{{report}});
}

TEST_F(CrashOfferTest, LinksNamedSentOrPendingAreNotFollowed)
{
    const QString outside = work.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    writeReportFile(outside + "/Crash report of someone else.txt");
    // With "sent" pointing at `outside`, emptying it through the link would delete the other file
    // there, and moving reports into it would put them outside the crash folder.
    ASSERT_TRUE(QFile::link(outside, sent));
    writeReportFile(pending + "/Crash report 2025-01-31 09.15.00.txt");
    alerts->answer = CrashAnswer::send;

    auto offer = makeOffer();
    offer->offerIfNeeded();
    EXPECT_EQ(namesIn(outside), QStringList{"Crash report of someone else.txt"});
    // The link has been replaced by a real folder that holds the report, while the listing above
    // shows its target unchanged.
    EXPECT_FALSE(QFileInfo(sent).isSymLink());
    EXPECT_EQ(namesIn(sent), QStringList{"Crash report 2025-01-31 09.15.00.txt"});

    // "pending" as a link: what it points at is not ours to offer or delete.
    ASSERT_TRUE(QDir(pending).removeRecursively());
    // The target holds a file whose name starts like a report's, so an empty result can only come
    // from refusing the link.
    ASSERT_TRUE(QFile::link(outside, pending));
    EXPECT_TRUE(CrashOffer::collectPending(folder).isEmpty());
}

TEST(CrashOfferFolder, LiesInTheUsersStateFolder)
{
    // qgetenv() returns an empty array both for an unset variable and for an empty one, so whether
    // it was set is kept apart to restore the environment exactly.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/home/someone/state");
    EXPECT_EQ(CrashOffer::defaultDirectory("tessary"), "/home/someone/state/tessary/Crash reports");
    // The XDG rules call for an absolute path, so a relative value counts as unset and the default
    // below the home folder is used.
    qputenv("XDG_STATE_HOME", "relative/is/ignored");
    EXPECT_EQ(CrashOffer::defaultDirectory("tessary"), QDir::homePath() + "/.local/state/tessary/Crash reports");
    if (wasSet)
        qputenv("XDG_STATE_HOME", saved);
    else
        qunsetenv("XDG_STATE_HOME");
}

// The question is dressed, then run by the application's own runner (which places it over the
// main window), and answered through it.
TEST(WidgetCrashAlerts, TheQuestionIsDressedAndRunByTheRunnerGiven)
{
    QStringList steps;
    // Both callbacks add to `steps`, so the order is checked along with the fact that each ran
    // once.
    WidgetCrashAlerts alerts([&](QMessageBox&) { steps << "dressed"; },
                             [&](QDialog& alert) {
                                 steps << "run";
                                 // The runner is handed a plain QDialog. The cast holds because
                                 // the alert given to it is the message box that was dressed just
                                 // before.
                                 auto& box = static_cast<QMessageBox&>(alert);
                                 EXPECT_EQ(box.text(), "Tessary quit unexpectedly. Send report?");
                                 // Clicked without opening an event loop: askToSend() has to take
                                 // its answer from the box once the runner returns.
                                 box.escapeButton()->click();
                             });
    EXPECT_EQ(alerts.askToSend("Tessary quit unexpectedly. Send report?", "Reports go here."), CrashAnswer::dontSend);
    EXPECT_EQ(steps, (QStringList{"dressed", "run"}));
}

TEST(WidgetCrashAlerts, SendIsTheDefaultEscapeDoesNotSendAndAClosedWindowIsNoAnswer)
{
    // Return and Escape must give different answers, so each key gets a box of its own and no
    // earlier click can colour the result.
    for (const auto& [key, sends] : {std::pair{Qt::Key_Return, CrashAnswer::send}, std::pair{Qt::Key_Escape, CrashAnswer::dontSend}}) {
        // The caller owns the box that makeBox() returns.
        std::unique_ptr<QMessageBox> box(WidgetCrashAlerts::makeBox("Tessary quit unexpectedly. Send report?", "Reports go here."));
        EXPECT_EQ(box->informativeText(), "Reports go here.");
        const QList<QAbstractButton*> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(box->defaultButton()->text(), "Send…");
        EXPECT_EQ(box->escapeButton()->text(), "Don’t Send");
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        box->show();
        // The key goes to the box and not to a button, so this tests which buttons are set as
        // default and escape.
        QTest::keyClick(box.get(), key);
        EXPECT_EQ(WidgetCrashAlerts::answer(*box), sends);
    }
    std::unique_ptr<QMessageBox> closed(WidgetCrashAlerts::makeBox("Tessary quit unexpectedly. Send report?", "Reports go here."));
    closed->show();
    closed->close(); // its close button, or the application closing its windows as it ends
    // This must not come out as dontSend, which would delete the reports. With none they stay for
    // the next start.
    EXPECT_EQ(WidgetCrashAlerts::answer(*closed), CrashAnswer::none);
    std::unique_ptr<QMessageBox> ended(WidgetCrashAlerts::makeBox("Tessary quit unexpectedly. Send report?", "Reports go here."));
    ended->show();
    // The result code is Rejected, but no button was pressed, so the code alone must not be read
    // as Don't Send.
    ended->done(QDialog::Rejected); // taken down without a button
    EXPECT_EQ(WidgetCrashAlerts::answer(*ended), CrashAnswer::none);
}

}
