// The real `tessary` in the tray of a desktop of the test's own (LiveDesktop.h): a tray host and a
// notification server stand in for the desktop's on its session bus, and a watched folder gets a
// picture from outside while the main window is closed.

#include "LiveDesktop.h"

#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "Platform/Defaults/FileDefaultsStore.h"

#include "support/PictureFixtures.h"
#include "support/WaitFor.h"

#include <QDBusConnection>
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
    void standIn()
    {
        tray.moveToThread(&serving);
        server.moveToThread(&serving);
        serving.start();
        QDBusConnection connection = desktop.bus().connect(QStringLiteral("live-tray-stand-ins"));
        ASSERT_TRUE(connection.registerObject("/StatusNotifierWatcher", &tray,
                                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                                  | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(connection.registerService("org.kde.StatusNotifierWatcher"));
        ASSERT_TRUE(connection.registerObject("/org/freedesktop/Notifications", &server,
                                              QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(connection.registerService("org.freedesktop.Notifications"));
    }

    LiveDesktop desktop;
    Heard heard;
    TrayWatcher tray{heard};
    NotificationServer server{heard};
    QThread serving;
    QProcess tessary;
};

// "Only when I'm in another app" (the default): with the main window closed and Tessary in the
// tray, no window of it has the focus, so a watched folder's run is notified.
TEST_F(LiveTrayTest, WithTheMainWindowClosedToTheTrayAWatchedFolderRunIsNotified)
{
    if (const QString failure = desktop.start(QSize(1400, 900)); !failure.isEmpty())
        FAIL() << failure.toStdString();
    standIn();

    // Installed, so that the desktop can attribute the notifications.
    QDir().mkpath(desktop.path("data/applications"));
    QFile entry(desktop.path("data/applications/org.tessary.Tessary.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Tessary\nExec=tessary\nIcon=tessary\n");
    entry.close();
    WatchFolder folder;
    folder.id = QUuid::createUuid();
    folder.folder = desktop.path("Photos/Inbox");
    folder.destination = desktop.path("Photos/Small");
    folder.waitUntilStable = false;
    QDir().mkpath(folder.folder);
    QDir().mkpath(folder.destination);
    {
        FileDefaultsStore preferences(desktop.path("config/tessary/preferences.json"));
        DefaultsWatchFolderStore(preferences).save({folder});
        preferences.flush();
    }

    desktop.launch(tessary);
    ASSERT_TRUE(tessary.waitForStarted(5000));
    const std::optional<LiveDesktop::Frame> window = desktop.window(QStringLiteral("Tessary"));
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitFor([&] { return !heard.read([&] { return heard.items; }).isEmpty(); }))
        << "the tray icon never registered";

    // Closed by its own key, as a user closes it: the run goes on in the tray.
    ASSERT_EQ(desktop.helper({QStringLiteral("keys"), window->window, QStringLiteral("ctrl+w")}).status, 0);
    ASSERT_EQ(desktop.helper({QStringLiteral("gone"), window->window}).status, 0);
    EXPECT_FALSE(tessary.waitForFinished(300)) << "closing the window ended the run";

    QImage picture(480, 320, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    const QString written = PictureFixtures::write(desktop.path("photo.jpg"), PictureFixtures::jpeg(picture, 100));
    ASSERT_TRUE(QFile::rename(written, folder.folder + "/photo.jpg"));

    // The folder's notification comes once it has been quiet for its few seconds.
    ASSERT_TRUE(waitFor([&] { return !heard.read([&] { return heard.summaries; }).isEmpty(); }, 30000))
        << "no notification; outputs: "
        << QDir(folder.destination).entryList(QDir::Files).join(", ").toStdString();
    EXPECT_EQ(heard.read([&] { return heard.summaries; }), QStringList{"1 image compressed"});
    EXPECT_TRUE(heard.read([&] { return heard.bodies.value(0); }).startsWith("Photos / Inbox"));
    EXPECT_EQ(QDir(folder.destination).entryList(QDir::Files).size(), 1);
}

}

#include "LiveTrayTest.moc"
