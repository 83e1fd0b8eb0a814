// The real `tessary` in the tray of a desktop of the test's own (LiveDesktop.h): a tray host and a
// notification server stand in for the desktop's on its session bus, and a watched folder gets
// pictures from outside while the main window is closed, or open behind another program's window
// or in front.

#include "LiveDesktop.h"

#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"
#include "Platform/Defaults/DefaultsStore.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// What the stand-ins heard, read by the test while they answer on their own thread: the test's
// own thread is often blocked in the live helper, and the application asks the tray host
// synchronously while it starts.
struct Heard {
    QMutex lock;
    QStringList items;     // tray items registered
    QStringList summaries; // notifications posted
    QStringList bodies;

    template <typename Read> auto read(Read read)
    {
        QMutexLocker guard(&lock);
        return read();
    }
};

// The desktop's tray host: a status-notifier watcher with a host registered.
class TrayWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    explicit TrayWatcher(Heard& heard) : m_heard(heard) {}
    bool hostRegistered() const { return true; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return m_heard.read([this] { return m_heard.items; }); }

public slots:
    void RegisterStatusNotifierItem(const QString& service)
    {
        m_heard.read([&] { m_heard.items.append(service); });
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString&);
    void StatusNotifierItemUnregistered(const QString&);
    void StatusNotifierHostRegistered();

private:
    Heard& m_heard;
};

// The desktop's notification server.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit NotificationServer(Heard& heard) : m_heard(heard) {}

public slots:
    QStringList GetCapabilities() { return {"actions", "body-markup"}; }
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap&, int)
    {
        return m_heard.read([&] {
            m_heard.summaries.append(summary);
            m_heard.bodies.append(body);
            return uint(m_heard.summaries.size());
        });
    }

private:
    Heard& m_heard;
};

class LiveTrayTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(5000);
        }
        serving.quit();
        serving.wait();
    }

    // Puts the stand-ins on the desktop's bus, answering on a thread of their own.
    void standIn(bool withTray = true, bool withServer = true)
    {
        tray.moveToThread(&serving);
        server.moveToThread(&serving);
        serving.start();
        QDBusConnection connection = desktop.bus().connect(QStringLiteral("live-tray-stand-ins"));
        if (withTray) {
            ASSERT_TRUE(connection.registerObject("/StatusNotifierWatcher", &tray,
                                                  QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                                      | QDBusConnection::ExportAllSignals));
            ASSERT_TRUE(connection.registerService("org.kde.StatusNotifierWatcher"));
        }
        if (withServer)
            serveNotifications();
    }
    void serveNotifications()
    {
        QDBusConnection connection = desktop.bus().connect(QStringLiteral("live-tray-stand-ins"));
        ASSERT_TRUE(connection.registerObject("/org/freedesktop/Notifications", &server,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection.registerService("org.freedesktop.Notifications"));
    }

    // Installed, so that the desktop can attribute the notifications, with one watch folder whose
    // files are taken as they come.
    void installWithAWatchFolder()
    {
        QDir().mkpath(desktop.path("data/applications"));
        QFile entry(desktop.path("data/applications/org.tessary.Tessary.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Tessary\nExec=tessary\nIcon=tessary\n");
        entry.close();
        folder.id = QUuid::createUuid();
        folder.folder = desktop.path("Photos/Inbox");
        folder.destination = desktop.path("Photos/Small");
        folder.waitUntilStable = false;
        QDir().mkpath(folder.folder);
        QDir().mkpath(folder.destination);
        FileDefaultsStore preferences(desktop.path("config/tessary/preferences.json"));
        DefaultsWatchFolderStore(preferences).save({folder});
        preferences.flush();
    }

    // A photo the default settings make smaller, written beside the folder (never inside it: the
    // watch takes a picture the moment it is there whole).
    QString photoBeside(const QString& name, int seed)
    {
        QImage picture(480, 320, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 37 + y * 11 + seed) % 256, (x * y) % 256, (x + y * 53) % 256));
        return PictureFixtures::write(desktop.path(name), PictureFixtures::jpeg(picture, 100));
    }

    // Such a photo, moved in whole.
    void bringIn(const QString& name, int seed)
    {
        ASSERT_TRUE(QFile::rename(photoBeside(name, seed), folder.folder + "/" + name));
    }

    // The desktop with its stand-ins, Tessary installed and watching a folder, running with its
    // window up and its tray icon registered; the window, or none when something did not start.
    std::optional<LiveDesktop::Frame> startWatching(QSize screen = QSize(1400, 900), int textPercent = 100)
    {
        if (const QString failure = desktop.start(screen); !failure.isEmpty()) {
            ADD_FAILURE() << failure.toStdString();
            return std::nullopt;
        }
        standIn();
        installWithAWatchFolder();
        if (textPercent != 100) {
            FileDefaultsStore preferences(desktop.path("config/tessary/preferences.json"));
            preferences.setInteger(QStringLiteral("textScalePercent"), textPercent);
            preferences.flush();
        }
        desktop.launch(tessary);
        std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
        if (!window || !waitFor([&] { return !heard.read([&] { return heard.items; }).isEmpty(); })) {
            ADD_FAILURE() << (window ? "the tray icon never registered" : "the window never came up");
            return std::nullopt;
        }
        return window;
    }

    // Clicks the tray icon, whose pop-up opens at `at` (the tray tells no icon position on this bus).
    bool clickIcon(QPoint at)
    {
        if (desktop.helper({"pointer", QString::number(at.x()), QString::number(at.y())}).status != 0)
            return false;
        QDBusConnection bus = desktop.bus().connect(QStringLiteral("live-tray-click"));
        const QString item = heard.read([&] { return heard.items.first(); });
        const QDBusMessage clicked = QDBusMessage::createMethodCall(item.section('/', 0, 0), "/StatusNotifierItem",
                                                                    "org.kde.StatusNotifierItem", "Activate")
                                     << at.x() << at.y();
        return bus.call(clicked, QDBus::Block, 10000).type() != QDBusMessage::ErrorMessage;
    }

    // The pop-up on screen that is `width` wide, the panel's with its 1-pixel edge.
    std::optional<QRect> popUpOfWidth(int width)
    {
        for (const QString& line : desktop.helper({"popups"}).out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList f = line.split(' ');
            if (f.size() == 5 && f[3].toInt() == width)
                return QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
        }
        return std::nullopt;
    }

    // The pop-up's foot, along its bottom under the list: its buttons on screen, as drawn, and
    // its Pause, the middle one, taking a real click (it stores the pause).
    void expectFootInView(const QRect& popUp)
    {
        const QPoint pause(popUp.center().x(), popUp.bottom() - 1 - 12 - 10);
        const QImage shown = desktop.steadyGrab(popUp, desktop.path("popup.png"));
        ASSERT_FALSE(shown.isNull());
        // The button's fill ("controlRest") differs from the panel's under it.
        const QPoint inside = pause - popUp.topLeft();
        EXPECT_NE(shown.pixel(inside), shown.pixel(inside.x(), popUp.height() - 4)) << "no button at the foot";
        ASSERT_EQ(desktop.helper({"clickinpopup", QString::number(pause.x()), QString::number(pause.y())}).status, 0);
        const QString stored = desktop.path("config/tessary/preferences.json");
        EXPECT_TRUE(waitFor([&] { return FileDefaultsStore(stored).boolValue(QStringLiteral("automaticPaused")); }))
            << "Pause did not pause";
    }

    int historyEntries()
    {
        FileDefaultsStore preferences(desktop.path("config/tessary/preferences.json"));
        return int(SessionHistory::Store::load(preferences).size());
    }

    LiveDesktop desktop;
    Heard heard;
    TrayWatcher tray{heard};
    NotificationServer server{heard};
    QThread serving;
    QProcess tessary;
    WatchFolder folder;
};

// The Notify calls on the desktop's bus, as dbus-monitor shows them.
class NotifyCalls
{
public:
    ~NotifyCalls()
    {
        m_monitor.kill();
        m_monitor.waitForFinished(5000);
    }
    bool start(PrivateSessionBus& bus)
    {
        m_bus = &bus;
        m_monitor.start("dbus-monitor", {"--address", bus.address(),
                                         "type='method_call',interface='org.freedesktop.Notifications',member='Notify'",
                                         "type='signal',interface='org.tessary.LiveMark'"});
        return m_monitor.waitForStarted(5000) && mark();
    }
    // Every call made before now has been seen: a signal of the test's own, sent after them, has
    // come through the monitor.
    bool mark()
    {
        const int mark = ++m_marks;
        QDBusConnection connection = m_bus->connect(QStringLiteral("live-mark"));
        QDBusMessage signal = QDBusMessage::createSignal("/", "org.tessary.LiveMark", "Mark");
        signal << mark;
        return waitFor([&] {
            connection.send(signal);
            read();
            return m_seenMarks >= mark;
        });
    }
    int count()
    {
        read();
        return m_calls;
    }

private:
    void read()
    {
        m_monitor.waitForReadyRead(10);
        while (m_monitor.canReadLine()) {
            const QString line = QString::fromUtf8(m_monitor.readLine());
            if (line.contains("member=Notify"))
                ++m_calls;
            else if (line.contains("member=Mark"))
                m_expectMark = true;
            else if (m_expectMark && line.trimmed().startsWith("int32 ")) {
                m_seenMarks = std::max(m_seenMarks, line.trimmed().mid(6).toInt());
                m_expectMark = false;
            }
        }
    }

    PrivateSessionBus* m_bus = nullptr;
    QProcess m_monitor;
    int m_calls = 0;
    int m_marks = 0;
    int m_seenMarks = 0;
    bool m_expectMark = false;
};

// "Only when I'm in another app" (the default): with the main window closed and Tessary in the
// tray, no window of it has the focus, so a watched folder's run is notified.
TEST_F(LiveTrayTest, WithTheMainWindowClosedToTheTrayAWatchedFolderRunIsNotified)
{
    const std::optional<LiveDesktop::Frame> window = startWatching();
    ASSERT_TRUE(window);

    // Closed by its own key, as a user closes it: the run goes on in the tray.
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+w")}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("gone"), window->window}).status, 0);
    EXPECT_FALSE(tessary.waitForFinished(300)) << "closing the window ended the run";

    bringIn("photo.jpg", 0);
    // The folder's notification comes once it has been quiet for its few seconds.
    ASSERT_TRUE(waitFor([&] { return !heard.read([&] { return heard.summaries; }).isEmpty(); }, 30000))
        << "no notification; outputs: "
        << QDir(folder.destination).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_EQ(heard.read([&] { return heard.summaries; }), QStringList{"1 image compressed"});
    EXPECT_TRUE(heard.read([&] { return heard.bodies.value(0); }).startsWith("Photos / Inbox"));
    EXPECT_EQ(QDir(folder.destination).entryList(QDir::Files).size(), 1);
}

// The tray's pop-up, opened from an icon at the foot of the screen (a tray on a bottom panel, with
// its pointer there), grows upwards when work begins and stays whole on screen.
TEST_F(LiveTrayTest, TheTrayPopUpGrowsUpwardsFromAnIconAtTheFootAndStaysOnScreen)
{
    const std::optional<LiveDesktop::Frame> window = startWatching();
    ASSERT_TRUE(window);

    const QPoint icon(window->area.left() + 200, window->area.bottom() - 3);
    ASSERT_TRUE(clickIcon(icon));
    const auto popUp = [&] { return popUpOfWidth(322); };
    std::optional<QRect> idle;
    ASSERT_TRUE(waitFor([&] { return (idle = popUp()).has_value(); })) << "the pop-up never opened";
    EXPECT_EQ(idle->bottom() + 1, icon.y()) << "not above the icon";
    EXPECT_TRUE(window->area.contains(*idle));

    // Work begins: the compressing block comes in.
    for (int i = 0; i < 3; ++i)
        bringIn(QString("large%1.jpg").arg(i), 40 + i);
    std::optional<QRect> working;
    ASSERT_TRUE(waitFor([&] {
        working = popUp();
        return working && working->height() > idle->height();
    }, 30000)) << "the pop-up never grew";
    EXPECT_EQ(working->bottom() + 1, icon.y()) << "it grew downwards";
    EXPECT_TRUE(window->area.contains(*working));
}

// At twice the text on a 1280 x 720 screen, with four results listed, the pop-up is twice as wide,
// so that its words stay whole, and taller than the room over the icon: it is held to that room,
// whole inside the work area and not over the icon (the tray tells no icon position on this bus:
// the pointer's place stands for it), its foot on screen, and a real click on its Pause pauses.
TEST_F(LiveTrayTest, AtTwiceTheTextOnAShortScreenThePopUpIsHeldOverTheIconWithItsFootInView)
{
    const std::optional<LiveDesktop::Frame> window = startWatching(QSize(1280, 720), 200);
    ASSERT_TRUE(window);
    for (int i = 0; i < 4; ++i)
        bringIn(QString("shot%1.jpg").arg(i), 60 + i);
    ASSERT_TRUE(waitFor([&] { return QDir(folder.destination).entryList(QDir::Files).size() == 4; }, 30000));

    const QPoint icon(window->area.left() + 200, window->area.bottom() - 3);
    ASSERT_TRUE(clickIcon(icon));
    std::optional<QRect> popUp;
    ASSERT_TRUE(waitFor([&] { return (popUp = popUpOfWidth(2 * 320 + 2)).has_value(); }))
        << "no pop-up twice as wide: " << desktop.helper({"popups"}).out.toStdString();
    EXPECT_TRUE(window->area.contains(*popUp)) << popUp->y() << " " << popUp->height();
    EXPECT_EQ(popUp->bottom() + 1, icon.y()) << "over the icon, or not up to it";
    EXPECT_EQ(popUp->height(), icon.y() - window->area.top()) << "not the room over the icon";
    expectFootInView(*popUp);
}

// In a tray that embeds its icon at the top right (whose place the toolkit knows), at twice the
// text on a 1280 x 720 screen: the pop-up opens under the icon, held to the room below it, whole
// inside the work area, and a real click on its Settings opens Settings.
TEST_F(LiveTrayTest, AtTwiceTheTextTheEmbeddedTraysPopUpIsHeldUnderTheIconWithItsFootInView)
{
    if (const QString failure = desktop.start(QSize(1280, 720)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    standIn(false, true);
    QProcess embedding;
    desktop.start(embedding, QStringLiteral(TESSARY_LIVE_HELPER), {QStringLiteral("tray")});
    const auto line = [&embedding](int withinMs) {
        return waitFor([&] { return embedding.canReadLine() || embedding.waitForReadyRead(100); }, withinMs)
                   ? QString::fromUtf8(embedding.readLine()).trimmed()
                   : QString();
    };
    ASSERT_EQ(line(10000), "ready");
    installWithAWatchFolder();
    FileDefaultsStore preferences(desktop.path("config/tessary/preferences.json"));
    preferences.setInteger(QStringLiteral("textScalePercent"), 200);
    preferences.flush();
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"), true);
    ASSERT_TRUE(window) << "the window never came up";
    const QString docked = line(20000);
    ASSERT_TRUE(docked.startsWith("docked ")) << "the icon never docked";
    for (int i = 0; i < 4; ++i)
        bringIn(QString("shot%1.jpg").arg(i), 60 + i);
    ASSERT_TRUE(waitFor([&] { return QDir(folder.destination).entryList(QDir::Files).size() == 4; }, 30000));
    const QStringList place = desktop.helper({"client", docked.section(' ', 1)}).out.split(' ');
    ASSERT_EQ(place.size(), 4);
    const QRect icon(place[0].toInt(), place[1].toInt(), place[2].toInt(), place[3].toInt());

    ASSERT_EQ(desktop.helper({QStringLiteral("trayclick"), QStringLiteral("1")}).status, 0);
    std::optional<QRect> popUp;
    ASSERT_TRUE(waitFor([&] { return (popUp = popUpOfWidth(2 * 320 + 2)).has_value(); }))
        << "no pop-up twice as wide: " << desktop.helper({"popups"}).out.toStdString();
    EXPECT_TRUE(window->area.contains(*popUp)) << popUp->y() << " " << popUp->height();
    EXPECT_FALSE(popUp->intersects(icon)) << "over the icon";
    EXPECT_EQ(popUp->top(), icon.bottom() + 1) << "not under the icon";
    EXPECT_EQ(popUp->bottom(), window->area.bottom()) << "not held to the room under the icon";
    // Settings, the foot's last button, opens Settings.
    ASSERT_EQ(desktop.helper({"clickinpopup", QString::number(popUp->right() - 1 - 12 - 40),
                              QString::number(popUp->bottom() - 1 - 12 - 10)}).status, 0);
    EXPECT_TRUE(desktop.window(QStringLiteral("Settings — Tessary"), true)) << "Settings never opened";
    embedding.kill();
    embedding.waitForFinished(5000);
}

// The main window open: a run is notified while another program's window has the focus or the
// window is minimised, and not while Tessary's own window has the focus. Each run is one call of
// the notification server.
TEST_F(LiveTrayTest, WithTheMainWindowOpenARunIsNotifiedOnlyWhileNoWindowOfTessaryHasTheFocus)
{
    const std::optional<LiveDesktop::Frame> window = startWatching();
    ASSERT_TRUE(window);
    NotifyCalls calls;
    ASSERT_TRUE(calls.start(desktop.bus())) << "dbus-monitor did not start";

    // Looked at: the run is recorded and nothing is posted.
    ASSERT_EQ(desktop.helper({QStringLiteral("activate"), window->window}).status, 0);
    bringIn("looked-at.jpg", 1);
    ASSERT_TRUE(waitFor([&] { return historyEntries() == 1; }, 30000)) << "the first run was never recorded";
    ASSERT_TRUE(calls.mark());
    EXPECT_EQ(calls.count(), 0) << "notified while Tessary had the focus";

    // Another program in front, Tessary's window still open behind it: three pictures, one run,
    // one notification.
    QProcess other;
    desktop.startHelper(other, {QStringLiteral("other"), QStringLiteral("Another Program")});
    ASSERT_TRUE(waitFor([&] { return other.canReadLine() || other.state() == QProcess::NotRunning; }, 30000));
    ASSERT_TRUE(other.canReadLine()) << other.readAllStandardError().toStdString();
    for (int i = 0; i < 3; ++i)
        bringIn(QString("away%1.jpg").arg(i), 10 + i);
    ASSERT_TRUE(waitFor([&] { return calls.count() >= 1; }, 30000)) << "no Notify while another program had the focus";
    ASSERT_TRUE(waitFor([&] { return historyEntries() == 2; }, 30000));
    ASSERT_TRUE(calls.mark());
    EXPECT_EQ(calls.count(), 1);
    EXPECT_EQ(heard.read([&] { return heard.summaries; }), QStringList{"3 images compressed"});
    EXPECT_EQ(QDir(folder.destination).entryList(QDir::Files).size(), 4);

    // Tessary in front again, the other program gone: nothing more.
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(5000));
    ASSERT_EQ(desktop.helper({QStringLiteral("activate"), window->window}).status, 0);
    bringIn("back.jpg", 20);
    ASSERT_TRUE(waitFor([&] { return historyEntries() == 3; }, 30000));
    ASSERT_TRUE(calls.mark());
    EXPECT_EQ(calls.count(), 1);

    // Minimised, with no other window to take the focus: away.
    ASSERT_EQ(desktop.helper({QStringLiteral("minimise"), window->window}).status, 0);
    bringIn("minimised.jpg", 30);
    ASSERT_TRUE(waitFor([&] { return calls.count() >= 2; }, 30000)) << "no Notify while Tessary was minimised";
    ASSERT_TRUE(waitFor([&] { return historyEntries() == 4; }, 30000));
    ASSERT_TRUE(calls.mark());
    EXPECT_EQ(calls.count(), 2);
}

// A user's own steps: no tray (the Activity window instead), the desktop's notification server
// started after Tessary (it answers a test Notify call), Settings › Automatic "Tell me when it
// runs" and Settings › Notifications "Only when I'm in another app" turned off and on again
// through the Settings window, another program's window in front, five photographs copied into the
// watched folder: one notification. Then each other combination of the notification settings,
// changed through the window the same way, with the other program in front again: a run is
// notified exactly once while "Tell me when it runs" is on, and never when it is off.
TEST_F(LiveTrayTest, AServerStartedAfterTessaryHearsEachRunUnderEveryNotificationSetting)
{
    ASSERT_TRUE(desktop.start(QSize(1400, 900)).isEmpty());
    standIn(false, false);
    installWithAWatchFolder();
    NotifyCalls calls;
    ASSERT_TRUE(calls.start(desktop.bus())) << "dbus-monitor did not start";
    desktop.launch(tessary);
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);

    serveNotifications();
    QDBusConnection caller = desktop.bus().connect(QStringLiteral("live-tray-test-call"));
    const QDBusMessage test = caller.call(
        QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", "Notify")
            << QString("test") << uint(0) << QString() << QString("test") << QString() << QStringList()
            << QVariantMap() << int(-1),
        QDBus::Block, 10000);
    ASSERT_EQ(test.type(), QDBusMessage::ReplyMessage) << "the server does not answer";
    ASSERT_TRUE(calls.mark());
    int expected = calls.count();

    const QString preferences = desktop.path("config/tessary/preferences.json");
    const auto stored = [&](const char* key) {
        return FileDefaultsStore(preferences).value(QString::fromLatin1(key));
    };
    // Settings stays open from here on, behind the other program once that is in front; each
    // change types its keys into it, one key at a time as a user does, and waits until the
    // switch's key is stored as `value`.
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+comma")}).status, 0);
    const std::optional<LiveDesktop::Frame> settings = desktop.window(QStringLiteral("Settings — Tessary"), true);
    ASSERT_TRUE(settings) << "Settings never opened";
    const auto inSettings = [&](const QStringList& keys, const char* key, bool value) {
        for (const QString& typed : keys)
            ASSERT_EQ(desktop.helper({QStringLiteral("keys"), settings->window, typed}).status, 0);
        ASSERT_TRUE(waitFor([&] { return stored(key) == QVariant(value); }, 10000))
            << key << " is " << stored(key).toString().toStdString() << " after " << keys.join(' ').toStdString();
    };
    // The pane list, Automatic, and back round to its last control, the "Tell me when it runs"
    // switch: off, and on again.
    inSettings({"Tab", "Down", "Down", "Down", "shift+Tab", "space"}, "notifyOnWatchRun", false);
    inSettings({"space"}, "notifyOnWatchRun", true);
    // On round to the pane list, Notifications, "Only when I'm in another app": off, and on again.
    inSettings({"Tab", "Up", "Tab", "Tab", "space"}, "notifyOnlyWhenAway", false);
    inSettings({"space"}, "notifyOnlyWhenAway", true);
    ASSERT_FALSE(HasFatalFailure());

    QProcess other;
    desktop.startHelper(other, {QStringLiteral("other"), QStringLiteral("Another Program")});
    ASSERT_TRUE(waitFor([&] { return other.canReadLine() || other.state() == QProcess::NotRunning; }, 30000));
    ASSERT_TRUE(other.canReadLine()) << other.readAllStandardError().toStdString();
    const QString otherWindow = QString::fromUtf8(other.readLine()).trimmed();
    for (int i = 0; i < 5; ++i) {
        const QString name = QString("photo%1.jpg").arg(i);
        ASSERT_TRUE(QFile::copy(photoBeside(name, 10 + i), folder.folder + "/" + name));
    }
    ASSERT_TRUE(waitFor([&] { return calls.count() > expected; }, 60000)) << "no Notify in 60 s";
    ASSERT_TRUE(waitFor([&] { return historyEntries() == 1; }, 30000));
    ASSERT_TRUE(calls.mark());
    EXPECT_EQ(calls.count(), ++expected);
    EXPECT_EQ(heard.read([&] { return heard.summaries.last(); }), "5 images compressed")
        << "outputs: " << QDir(folder.destination).entryList(QDir::Files).join(", ").toStdString();

    // Each further combination, set through the window, with the other program in front again.
    const struct {
        const char* what;
        QStringList keys;
        const char* key;
        bool value;
        bool notified;
    } settingsInTurn[] = {
        {"also while looking", {"space"}, "notifyOnlyWhenAway", false, true},
        {"with a sound", {"Tab", "space"}, "playSound", true, true},
        {"only when away, with a sound", {"shift+Tab", "space"}, "notifyOnlyWhenAway", true, true},
        {"not told at all", {"shift+Tab", "shift+Tab", "Down", "shift+Tab", "space"},
         "notifyOnWatchRun", false, false},
    };
    int run = 1;
    for (const auto& step : settingsInTurn) {
        SCOPED_TRACE(step.what);
        inSettings(step.keys, step.key, step.value);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(desktop.helper({QStringLiteral("activate"), otherWindow}).status, 0);
        bringIn(QString("run%1.jpg").arg(run), 40 + run);
        ++run;
        ASSERT_TRUE(waitFor([&] { return historyEntries() == run; }, 30000)) << "the run was never recorded";
        if (step.notified)
            ASSERT_TRUE(waitFor([&] { return calls.count() > expected; }, 30000)) << "no Notify";
        ASSERT_TRUE(calls.mark());
        expected += step.notified ? 1 : 0;
        EXPECT_EQ(calls.count(), expected);
    }
    other.closeWriteChannel();
    other.waitForFinished(5000);
}

}

#include "LiveTrayTest.moc"
