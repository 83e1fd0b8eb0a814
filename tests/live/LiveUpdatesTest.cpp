// The real `tessary` with an updater, on a desktop of the test's own (LiveDesktop.h): the live
// tests' build of it (tests/helpers/LiveUpdatesModule.cpp), whose updater reads the feed of the
// test's local HTTPS server, with a certificate made for the run, and a newer release on it
// signed with a key made for the run. Help › Check for Updates…, chosen through the menu bar, brings
// the offer; where it opens is read from openbox's real frames.

#include "LiveDesktop.h"
#include "LivePlacement.h"

#include "OrrinUpdates/TestHttpsServer.h"
#include "OrrinUpdates/UpdateController.h"
#include "OrrinUpdates/UpdateFixtures.h"
#include "Platform/Bundle/AppIdentity.h"
#include "Platform/Defaults/FileDefaultsStore.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every window of the updater's is titled so.
const QString updateTitle = QStringLiteral("Software Update — Tessary");

using LivePlacement::middleOn;
using LivePlacement::text;

// The update server, answering on a thread of its own: the test's thread is mostly blocked in the
// live helper while Tessary fetches the feed.
class ServedFeed
{
public:
    ServedFeed()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [this] { m_server = std::make_unique<TestHttpsServer>(); },
                                  Qt::BlockingQueuedConnection);
    }
    ~ServedFeed()
    {
        QMetaObject::invokeMethod(&m_context, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QString error() const { return m_server->error(); }

    // A release one build above the running one, signed with `key`, on the feed.
    void offerNewerRelease(const UpdateTesting::SigningKey& key)
    {
        QMetaObject::invokeMethod(&m_context, [this, &key] {
            const QByteArray file = QByteArray("the next release ").repeated(4000);
            const QString build = QString::number(AppIdentity::buildNumber().toInt() + 1);
            m_server->serve(QStringLiteral("/tessary.deb"), file);
            m_server->serve(QStringLiteral("/feed.xml"),
                            UpdateTesting::feed({key.release(file, build, QStringLiteral("99.0"),
                                                             m_server->url(QStringLiteral("/tessary.deb")))}));
        }, Qt::BlockingQueuedConnection);
    }

    // The release's download sends half its bytes and then nothing more, so that its progress
    // stays on screen.
    void stallDownloads()
    {
        QMetaObject::invokeMethod(&m_context, [this] {
            TestHttpsServer::Response stalled{200, {}, QByteArray("the next release ").repeated(4000)};
            stalled.sends = stalled.body.size() / 2;
            stalled.staysOpen = true;
            m_server->route(QStringLiteral("/tessary.deb"), stalled);
        }, Qt::BlockingQueuedConnection);
    }
    // The feed lists only the running build.
    void offerNothingNewer(const UpdateTesting::SigningKey& key)
    {
        QMetaObject::invokeMethod(&m_context, [this, &key] {
            const QByteArray file("this release");
            m_server->serve(QStringLiteral("/feed.xml"),
                            UpdateTesting::feed({key.release(file, AppIdentity::buildNumber(), AppIdentity::version(),
                                                             m_server->url(QStringLiteral("/same.deb")))}));
        }, Qt::BlockingQueuedConnection);
    }

    // What the application is told: the feed, the key and the server's authority.
    QProcessEnvironment environment(const UpdateTesting::SigningKey& key) const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TESSARY_LIVE_UPDATE_FEED"), m_server->url(QStringLiteral("/feed.xml")));
        environment.insert(QStringLiteral("TESSARY_LIVE_UPDATE_KEY"), QString::fromLatin1(key.publicKey.toBase64()));
        environment.insert(QStringLiteral("TESSARY_LIVE_UPDATE_AUTHORITY"), m_server->authorityFile());
        return environment;
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<TestHttpsServer> m_server;
};

class LiveUpdatesTest : public ::testing::TestWithParam<QSize>
{
protected:
    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
    }

    // Installed (the updater runs only where the desktop finds the application), checking only when
    // asked, with the feed's newer release waiting; the main window once it is framed.
    std::optional<LiveDesktop::Frame> startWithAnUpdateWaiting(QSize screen)
    {
        if (const QString failure = desktop.start(screen); !failure.isEmpty()) {
            ADD_FAILURE() << failure.toStdString();
            return std::nullopt;
        }
        if (!feed.error().isEmpty()) {
            ADD_FAILURE() << feed.error().toStdString();
            return std::nullopt;
        }
        feed.offerNewerRelease(key);
        QDir().mkpath(desktop.path("data/applications"));
        QFile entry(desktop.path("data/applications/org.tessary.Tessary.desktop"));
        EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Tessary\nExec=tessary\nIcon=tessary\n");
        entry.close();
        QDir().mkpath(desktop.path("config/tessary"));
        FileDefaultsStore preferences(desktop.path("config/tessary/preferences.json"));
        preferences.setBool(UpdateController::automaticKey, false);
        preferences.flush();
        desktop.launch(tessary, {}, feed.environment(key), QStringLiteral(TESSARY_LIVE_UPDATES_BINARY));
        return desktop.window(QStringLiteral("Tessary"), true);
    }

    // The main window, which opens filling the work area, made shorter (and narrower where the
    // screen leaves room) at the area's top left, as a user may leave it, so that over the main
    // window is not the middle of the screen as well; its frame then.
    std::optional<LiveDesktop::Frame> mainWindowOffTheMiddle()
    {
        std::optional<LiveDesktop::Frame> main = startWithAnUpdateWaiting(GetParam());
        if (!main) {
            ADD_FAILURE() << "the main window never came up";
            return std::nullopt;
        }
        // Filled by the frame the window manager drew, once it has drawn it.
        if (!waitFor([&] {
                main = desktop.window(QStringLiteral("Tessary"), true);
                return main && main->frame == main->area;
            })) {
            ADD_FAILURE() << "the main window never filled the work area";
            return std::nullopt;
        }
        const QSize smaller(std::min(main->area.width(), 1320), std::min(main->area.height(), 620));
        main = desktop.moveWindow(main->window, QRect(main->area.topLeft(), smaller));
        if (!main)
            ADD_FAILURE() << "the main window could not be moved";
        return main;
    }

    // Help › Check for Updates…: Help is the menu bar's last title; Up from no item is its last
    // (About), Up again the one above it.
    bool checkForUpdates(const LiveDesktop::Frame& main)
    {
        return desktop.helper({QStringLiteral("menu"), main.window, QStringLiteral("-1"), QStringLiteral("Up"),
                               QStringLiteral("Up"), QStringLiteral("Return")}).status == 0;
    }

    // The updater's window that comes up next, as the window manager first frames it: it opens
    // centred over the main window, whole inside the work area, where it stays (not first at a
    // corner, or by a guess at its frame, and moved after). Its frame; none when it never came.
    std::optional<LiveDesktop::Frame> expectCentredOver(const LiveDesktop::Frame& main, const char* what)
    {
        const std::optional<LiveDesktop::Frame> shown = desktop.window(updateTitle);
        if (!shown) {
            ADD_FAILURE() << "no " << what << " came up";
            return std::nullopt;
        }
        const bool centred = middleOn(shown->frame, main.frame) && shown->area.contains(shown->frame);
        EXPECT_TRUE(centred) << "the " << what << " opened at " << text(shown->frame)
                             << ", not centred over the main window's frame " << text(main.frame) << " in the work area "
                             << text(shown->area);
        return centred ? shown : std::nullopt;
    }

    // Types `key` into the updater's window, which then goes.
    bool answer(const LiveDesktop::Frame& window, const QString& key)
    {
        return desktop.helper({QStringLiteral("keys"), window.window, key}).status == 0
            && desktop.helper({QStringLiteral("gone"), window.window}).status == 0;
    }

    LiveDesktop desktop;
    ServedFeed feed;
    UpdateTesting::SigningKey key;
    QProcess tessary;
};

// Help › Check for Updates… ten times: each time the offer opens centred over the main window, as
// the application's alerts open, whole inside the work area; Escape answers it ("Remind Me
// Later") and it goes.
TEST_P(LiveUpdatesTest, TheOfferOpensCentredOverTheMainWindowEveryTime)
{
    const std::optional<LiveDesktop::Frame> main = mainWindowOffTheMiddle();
    ASSERT_TRUE(main);
    for (int time = 1; time <= 10; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(checkForUpdates(*main));
        const std::optional<LiveDesktop::Frame> offer = expectCentredOver(*main, "offer");
        ASSERT_TRUE(offer);
        ASSERT_TRUE(answer(*offer, QStringLiteral("Escape")));
    }
}

// The updater's other windows open where the offer does: the download's progress (Return on the
// offer is Download; the server then holds the download half-way) and, once the feed lists
// nothing newer, "You’re up to date."
TEST_P(LiveUpdatesTest, TheProgressAndTheUpToDateAlertOpenCentredOverTheMainWindow)
{
    const std::optional<LiveDesktop::Frame> main = mainWindowOffTheMiddle();
    ASSERT_TRUE(main);
    feed.stallDownloads();
    ASSERT_TRUE(checkForUpdates(*main));
    const std::optional<LiveDesktop::Frame> offer = expectCentredOver(*main, "offer");
    ASSERT_TRUE(offer);
    ASSERT_TRUE(answer(*offer, QStringLiteral("Return")));
    const std::optional<LiveDesktop::Frame> progress = expectCentredOver(*main, "download's progress");
    ASSERT_TRUE(progress);
    EXPECT_LT(progress->frame.height(), offer->frame.height()) << "not the progress window";
    ASSERT_TRUE(answer(*progress, QStringLiteral("Escape"))) << "Escape cancels the download";

    feed.offerNothingNewer(key);
    ASSERT_TRUE(checkForUpdates(*main));
    const std::optional<LiveDesktop::Frame> upToDate = expectCentredOver(*main, "up-to-date alert");
    ASSERT_TRUE(upToDate);
    ASSERT_TRUE(answer(*upToDate, QStringLiteral("Return")));
}

INSTANTIATE_TEST_SUITE_P(Screens, LiveUpdatesTest, ::testing::Values(QSize(1280, 720), QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}
