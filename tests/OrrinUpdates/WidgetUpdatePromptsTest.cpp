/*
 * Tests the update windows as widgets, finding buttons by their label and comparing the text shown
 * with the callbacks received. Most tests call the prompts directly with a sample release. One
 * puts them behind an UpdateController and a NetworkTransport, and goes from the check to the file
 * in Downloads against a local HTTPS server. Closing and deleting windows takes turns of the event
 * loop, so tests process events before they count answers.
 */
#include "OrrinUpdates/WidgetUpdatePrompts.h"
#include "OrrinUpdates/UpdateProgressWindow.h"
#include "OrrinUpdates/NetworkTransport.h"
#include "OrrinUpdates/UpdateController.h"

#include "OrrinUpdates/TestHttpsServer.h"
#include "OrrinUpdates/UpdateFixtures.h"
#include "Platform/Defaults/DefaultsStore.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace UpdateTesting;

namespace {

// Matches the whole label exactly, at any depth in the window. Null when there is none, which the
// waits below use to tell that another window is still showing.
QPushButton* button(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Joins the texts with newlines, a message box's main and informative text first, so a test can
// check both with one startsWith(). The labels that follow may repeat them; compare the start or
// look for a part, not the whole.
QString allText(QWidget* window)
{
    QStringList texts;
    if (auto* box = qobject_cast<QMessageBox*>(window))
        texts << box->text() << box->informativeText();
    for (QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (QPlainTextEdit* edit : window->findChildren<QPlainTextEdit*>())
        texts << edit->toPlainText();
    return texts.join('\n');
}

// With TESSARY_UPDATE_WINDOW_SHOTS naming a folder, each window is also saved there as a PNG.
void shoot(QWidget* window, const char* name)
{
    const QString folder = qEnvironmentVariable("TESSARY_UPDATE_WINDOW_SHOTS");
    if (folder.isEmpty() || !window)
        return;
    // Gives the window time to be laid out and painted before it is grabbed. The return above
    // spares ordinary runs this wait.
    QTest::qWait(300);
    window->grab().save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
}

UpdateFeed::Release sampleRelease()
{
    UpdateFeed::Release release;
    release.title = "Tessary 1.2";
    release.build = "58";
    release.shortVersion = "1.2";
    // Markup and a bare ampersand on purpose: the notes come from a feed and must appear as typed,
    // not be rendered.
    release.notes = "<b>Bold claims</b> & <script>alert(1)</script>\nSmaller AVIF files.";
    release.date = QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);
    return release;
}

TEST(WidgetUpdatePrompts, TheOfferShowsItsNotesAsTextAndAnswersOnce)
{
    // Each row is a button to press and the one answer it must give. A null label closes the
    // window instead, which counts as "Remind Me Later".
    const std::pair<const char*, std::optional<OfferAnswer>> cases[] = {
        {"Skip This Version", OfferAnswer::skipThisVersion},
        {"Remind Me Later", OfferAnswer::remindMeLater},
        {"Download", OfferAnswer::download},
        {nullptr, OfferAnswer::remindMeLater}, // the window closed
    };
    for (const auto& [pressed, expected] : cases) {
        QList<OfferAnswer> answers;
        QDialog* window = WidgetUpdatePrompts::makeOfferWindow(sampleRelease(), "1.1", [&](OfferAnswer a) { answers.append(a); });
        // Lets closing delete the dialog, which the last check of the loop relies on.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        // The editor's plain text still has the tags only if the notes were set as text; read as
        // HTML they would be gone.
        EXPECT_TRUE(allText(window).contains("<b>Bold claims</b> & <script>alert(1)</script>"));
        EXPECT_TRUE(allText(window).contains("Tessary 1.2 is available; you have 1.1."));
        // Turns null when the dialog is deleted, so the check below never touches a dead pointer.
        QPointer<QDialog> alive(window);
        if (pressed)
            button(window, pressed)->click();
        else
            window->close();
        QCoreApplication::processEvents();
        // processEvents() leaves deferred deletions alone when no event loop is running, so they
        // are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A button may both answer and close the window; the close must not add a second answer.
        ASSERT_EQ(answers.size(), 1) << (pressed ? pressed : "closed");
        EXPECT_EQ(answers.first(), *expected);
        EXPECT_FALSE(alive);
    }
}

TEST(WidgetUpdatePrompts, SaysWhatHappenedInItsOwnWords)
{
    // One object shows all three messages in turn, so each is read from currentWindow() straight
    // after its call.
    WidgetUpdatePrompts prompts;
    prompts.upToDate("1.1");
    EXPECT_TRUE(allText(prompts.currentWindow()).startsWith("You’re up to date.\nTessary 1.1 is the newest version available."));
    shoot(prompts.currentWindow(), "up-to-date");
    prompts.checkFailed("The update server answered with status 404.");
    EXPECT_TRUE(allText(prompts.currentWindow()).startsWith("Tessary couldn’t check for updates.\nThe update server answered with status 404."));
    shoot(prompts.currentWindow(), "check-failed");
    // The true marks a file that failed verification, which selects the "deleted" wording instead
    // of that of an ordinary failed download.
    prompts.downloadFailed("Its signature does not match the file.", true);
    EXPECT_TRUE(allText(prompts.currentWindow()).startsWith("The update couldn’t be verified and was deleted."));
    shoot(prompts.currentWindow(), "deleted");
}

// The windows as a user meets them, against the local server: the offer, the progress, the
// downloaded file's window, whose "Open" hands over the verified file in Downloads.
TEST(WidgetUpdatePrompts, ACheckAgainstTheServerEndsWithTheVerifiedFileOffered)
{
    TestHttpsServer server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    QTemporaryDir dir;
    SigningKey key;
    // 16 bytes repeated 20000 times, 320000 in all, which is also the length that the feed and the
    // manifest state.
    const QByteArray payload = QByteArray("the new release ").repeated(20000);
    server.serve("/tessary_1.2_amd64.deb", payload);
    // release() signs the payload's size and SHA-256 together with a file name, by default
    // tessary_1.2_amd64.deb. The download is expected under that name below.
    server.serve("/feed.xml", feed({key.release(payload, "58", "1.2", server.url("/tessary_1.2_amd64.deb"))}));

    QStringList opened;
    QStringList revealed;
    // The first callback takes files to reveal, the second files to open. Recording the paths
    // keeps the test from starting desktop programs.
    auto windows = std::make_unique<WidgetUpdatePrompts>([&](const QString& p) { revealed << p; }, [&](const QString& p) { opened << p; });
    // Kept for looking at the windows after the move into the controller, so it is good only while
    // the controller lives.
    WidgetUpdatePrompts* prompts = windows.get();
    UpdateSettings settings;
    settings.feed = QUrl(server.url("/feed.xml"));
    settings.publicKey = key.publicKey;
    // Below the feed's build 58, so the release counts as newer and is offered.
    settings.ourBuild = "57";
    settings.ourVersion = "1.1";
    settings.stagingParent = dir.filePath("staging");
    settings.downloadsFolder = dir.filePath("Downloads");
    // The transport trusts the test server's own authority, and the callback fails the test for
    // any address outside the test host.
    auto transport = std::make_unique<NetworkTransport>(server.tlsTrustingTestAuthority(), [](const QUrl& url) {
        EXPECT_EQ(url.host(), testHost);
    });
    UpdateController controller(settings, std::move(transport), std::make_shared<MemoryDefaultsStore>(), std::move(windows));

    controller.checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return prompts->currentWindow() && button(prompts->currentWindow(), "Download"); }, 15000));
    shoot(prompts->currentWindow(), "offer");
    button(prompts->currentWindow(), "Download")->click();
    // The progress window comes in between; waiting for an "Open" button passes over it to the
    // finished one.
    ASSERT_TRUE(waitFor([&] { return prompts->currentWindow() && button(prompts->currentWindow(), "Open"); }, 15000));
    QWidget* done = prompts->currentWindow();
    EXPECT_TRUE(allText(done).startsWith("Tessary 1.2 has been downloaded.")) << allText(done).toStdString();
    shoot(done, "downloaded");
    button(done, "Show in File Manager")->click();
    const QString landed = QDir(dir.filePath("Downloads")).filePath("tessary_1.2_amd64.deb");
    EXPECT_EQ(revealed, QStringList({landed}));

    // A second time, the name is taken: " (2)", and Open hands that one over.
    controller.checkForUpdates();
    // The window from the first round may still be current here. It is the "Download" button that
    // shows the new offer has come.
    ASSERT_TRUE(waitFor([&] { return prompts->currentWindow() && button(prompts->currentWindow(), "Download"); }, 15000));
    button(prompts->currentWindow(), "Download")->click();
    ASSERT_TRUE(waitFor([&] { return prompts->currentWindow() && button(prompts->currentWindow(), "Open"); }, 15000));
    button(prompts->currentWindow(), "Open")->click();
    // The number goes before the extension, and the first file keeps its name. A single entry also
    // proves that "Show in File Manager" opened nothing in the first round.
    EXPECT_EQ(opened, QStringList({QDir(dir.filePath("Downloads")).filePath("tessary_1.2_amd64 (2).deb")}));
}

TEST(WidgetUpdatePrompts, CancelInTheProgressWindowStopsTheDownload)
{
    UpdateFeed::Release release = sampleRelease();
    WidgetUpdatePrompts prompts;
    int cancels = 0;
    prompts.showProgress(release, [&] { ++cancels; });
    auto* progress = qobject_cast<UpdateProgressWindow*>(prompts.currentWindow());
    ASSERT_TRUE(progress);
    prompts.progress(500, 1000);
    // The bar counts in the units it is given, not in percent: 500 of 1000 reads 500, not 50.
    EXPECT_EQ(progress->value(), 500);
    shoot(progress, "progress");
    button(progress, "Cancel")->click();
    EXPECT_EQ(cancels, 1);

    // Lets whatever the click left queued run, so that a second cancel from the closing window
    // would show in the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(cancels, 1);

    // Escape and the window's close button cancel too, once each.
    for (const bool escape : {true, false}) {
        prompts.showProgress(release, [&] { ++cancels; });
        QWidget* shown = prompts.currentWindow();
        shown->show();
        if (escape)
            QTest::keyClick(shown, Qt::Key_Escape);
        else
            shown->close();
        QCoreApplication::processEvents();
    }
    // One from the button, one from Escape and one from close(), which makes three.
    EXPECT_EQ(cancels, 3);

    // Closed by the controller, it is no cancel.
    prompts.showProgress(release, [&] { ++cancels; });
    prompts.closeProgress();
    QCoreApplication::processEvents();
    EXPECT_EQ(cancels, 3);
}

}
