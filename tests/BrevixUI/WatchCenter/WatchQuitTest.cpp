// The built program with a watch folder, ended by a signal while a folder's notification is still
// waiting for its quiet time: what the user was promised still reaches the desktop and the history.
#include "BrevixCore/History/SessionHistory.h"
#include "BrevixCore/WatchFolders/WatchFolderStore.h"
#include "BrevixCore/WatchFolders/WatchWatermarks.h"
#include "Platform/Defaults/DefaultsKeys.h"
#include "Platform/Defaults/FileDefaultsStore.h"

#include "support/PictureFixtures.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// Stands in for the desktop's notification server; with `fails`, it answers every Notify with an
// error, and with `silent` never answers it at all.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList summaries;
    QStringList bodies;
    bool fails = false;
    bool silent = false;
    QList<QDBusMessage> unanswered;

public slots:
    QStringList GetCapabilities() { return {"actions", "body-markup"}; }
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap&, int)
    {
        summaries.append(summary);
        bodies.append(body);
        if (fails)
            sendErrorReply(QDBusError::Failed, "no notifications today");
        if (silent) {
            setDelayedReply(true);
            unanswered.append(message());
        }
        return uint(summaries.size());
    }
};

class WatchQuitTest : public ::testing::Test {
protected:
    PrivateSessionBus bus;
    QDBusConnection server{QString()};
    FakeNotificationServer notifications;
    QTemporaryDir temp;
    WatchFolder folder;
    QProcess tessary;

    void SetUp() override
    {
        if (const QString why = bus.start(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        server = bus.connect("watch-quit-server");
        ASSERT_TRUE(server.registerObject("/org/freedesktop/Notifications", &notifications,
                                          QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService("org.freedesktop.Notifications"));

        // Installed, so that the desktop can attribute its notifications.
        QDir().mkpath(path("data/applications"));
        QFile entry(path("data/applications/org.tessary.Tessary.desktop"));
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Tessary\nExec=tessary\nIcon=tessary\n");
        entry.close();

        folder.id = QUuid::createUuid();
        folder.folder = path("Photos/Inbox");
        folder.destination = path("Photos/Small");
        folder.waitUntilStable = false;
        QDir().mkpath(folder.folder);
        QDir().mkpath(folder.destination);
        FileDefaultsStore preferences(preferencesPath());
        DefaultsWatchFolderStore(preferences).save({folder});
        // The offscreen window counts as active: notify all the same.
        preferences.setBool(DefaultsKeys::notifyOnlyWhenAway, false);
        preferences.flush();
    }

    void TearDown() override
    {
        if (tessary.state() != QProcess::NotRunning) {
            tessary.kill();
            tessary.waitForFinished(10000);
        }
    }

    QString path(const QString& name) const { return temp.filePath(name); }
    QString preferencesPath() const { return path("config/tessary/preferences.json"); }

    void launch()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_DATA_DIRS"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("HOME", path("home"));
        environment.insert("XDG_CONFIG_HOME", path("config"));
        environment.insert("XDG_DATA_HOME", path("data"));
        environment.insert("XDG_DATA_DIRS", path("no-system-data"));
        environment.insert("XDG_CACHE_HOME", path("cache"));
        environment.insert("TMPDIR", path("tmp"));
        QDir().mkpath(path("tmp"));
        tessary.setProcessEnvironment(environment);
        tessary.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tessary.start(TESSARY_BINARY, {});
        ASSERT_TRUE(tessary.waitForStarted(10000));
        // Up once it offers itself on the bus; the launch task then starts the watch.
        ASSERT_TRUE(waitFor([&] { return server.interface()->isServiceRegistered("org.tessary.Tessary").value(); },
                            60000));
    }

    QStringList outputs() const { return QDir(folder.destination).entryList(QDir::Files); }

    void copyPicture(const QString& name, quint32 seed, int side = 200)
    {
        QImage noise(side, side, QImage::Format_RGB32);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                noise.setPixel(x, y, qRgb((x * 37 + y * 11 + int(seed)) % 256, (x * y) % 256, (x + y * 53) % 256));
        // Written beside and moved in whole: without waiting for files to settle, a picture
        // seen half-written would be a new version again once complete.
        QDir().mkpath(path("src"));
        QFile file(path("src/") + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PictureFixtures::jpeg(noise, 100));
        file.close();
        ASSERT_TRUE(QFile::rename(file.fileName(), folder.folder + "/" + name));
    }

    // Lets the event loop run for `ms`: the test's own server answers meanwhile.
    static void runFor(int ms)
    {
        QDeadlineTimer deadline(ms);
        waitFor([&] { return deadline.hasExpired(); }, ms + 1000);
    }
};

TEST_F(WatchQuitTest, SigtermSoonAfterARunStillNotifiesAndRecordsTheHistory)
{
    launch();
    copyPicture("photo.jpg", 1);
    ASSERT_TRUE(waitFor([&] { return !outputs().isEmpty(); }, 60000));
    runFor(1000); // well inside the folder's quiet time: nothing is posted yet
    EXPECT_TRUE(notifications.summaries.isEmpty());

    ::kill(pid_t(tessary.processId()), SIGTERM);
    // The test's server must keep answering while the program ends.
    ASSERT_TRUE(waitFor([&] { return tessary.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessary.exitCode(), 0);

    EXPECT_EQ(notifications.summaries, QStringList{"1 image compressed"});
    EXPECT_TRUE(notifications.bodies.value(0).startsWith("Photos / Inbox"));
    FileDefaultsStore preferences(preferencesPath());
    const QList<SessionHistory::Entry> history = SessionHistory::Store::load(preferences);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].files, 1);
    EXPECT_EQ(history[0].destination, "Small");
}

// A notification server that takes each Notify call and never answers it: nothing waits on it.
// The watched folder goes on while the call hangs, every run is in the history, and SIGTERM ends
// the program at once (the way out gives the notifications at most a second).
TEST_F(WatchQuitTest, ANotificationServerThatNeverAnswersHoldsNothingUp)
{
    notifications.silent = true;
    launch();
    copyPicture("photo.jpg", 5);
    ASSERT_TRUE(waitFor([&] { return outputs().size() == 1; }, 60000));
    ASSERT_TRUE(waitFor([&] { return notifications.summaries.size() == 1; }, 30000)) << "never notified";
    copyPicture("second.jpg", 6);
    ASSERT_TRUE(waitFor([&] { return outputs().size() == 2; }, 60000)) << "the run stopped behind the call";
    ASSERT_TRUE(waitFor([&] { return notifications.summaries.size() == 2; }, 30000));
    QElapsedTimer ending;
    ending.start();
    ::kill(pid_t(tessary.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return tessary.state() == QProcess::NotRunning; }, 30000));
    EXPECT_LT(ending.elapsed(), 10000);
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessary.exitCode(), 0);
    EXPECT_TRUE(notifications.unanswered.size() == 2);
    FileDefaultsStore preferences(preferencesPath());
    EXPECT_EQ(SessionHistory::total(SessionHistory::Store::load(preferences)).files, 2);
}

// Ended by SIGTERM with three pictures in hand and a notification server that answers with errors:
// the run stops after the picture in progress, every output it wrote is in the history, and the
// next start does the rest, each picture once.
// No notification server on the bus: the run goes on and the history is written all the same.
TEST_F(WatchQuitTest, WithoutANotificationServerTheHistoryIsStillWritten)
{
    ASSERT_TRUE(server.unregisterService("org.freedesktop.Notifications"));
    launch();
    copyPicture("photo.jpg", 3);
    ASSERT_TRUE(waitFor([&] { return !outputs().isEmpty(); }, 60000));
    ::kill(pid_t(tessary.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return tessary.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tessary.exitCode(), 0);
    FileDefaultsStore preferences(preferencesPath());
    const QList<SessionHistory::Entry> history = SessionHistory::Store::load(preferences);
    ASSERT_EQ(history.size(), 1);
    EXPECT_EQ(history[0].files, 1);
}

TEST_F(WatchQuitTest, SigtermWithThreeFilesInHandLeavesTheRestForTheNextStartAndEveryOutputInTheHistory)
{
    notifications.fails = true;
    launch();
    for (int i = 0; i < 3; ++i)
        copyPicture(QString("photo%1.jpg").arg(i), quint32(10 + i), 1600);
    ASSERT_TRUE(waitFor([&] { return !outputs().isEmpty(); }, 60000));
    ::kill(pid_t(tessary.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return tessary.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(tessary.exitStatus(), QProcess::NormalExit);
    const auto historyFiles = [&] {
        FileDefaultsStore preferences(preferencesPath());
        int files = 0;
        for (const SessionHistory::Entry& entry : SessionHistory::Store::load(preferences))
            files += entry.files;
        return files;
    };
    const qsizetype written = outputs().size();
    EXPECT_EQ(historyFiles(), written) << outputs().join(", ").toStdString();
    EXPECT_FALSE(notifications.summaries.isEmpty()) << "the notification was never offered";

    launch();
    ASSERT_TRUE(waitFor([&] { return outputs().size() >= 3; }, 60000)) << outputs().join(", ").toStdString();
    runFor(1500); // a second copy of one would appear beside the first meanwhile
    ::kill(pid_t(tessary.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return tessary.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(outputs().size(), 3) << outputs().join(", ").toStdString() << " (" << written << " at the first end)";
    EXPECT_EQ(historyFiles(), 3);
}

// Killed with two outputs written and done, before the folder's quiet time would have put them in
// the history: the next start records them (one entry, with their sizes), does the two pictures
// not begun, and records those in an entry of their own; no picture is done or counted twice.
TEST_F(WatchQuitTest, KilledWithTwoOutputsWrittenTheNextStartRecordsThemInTheHistory)
{
    launch();
    // Large enough that the kill finds the third one being encoded.
    for (int i = 0; i < 4; ++i)
        copyPicture(QString("photo%1.jpg").arg(i), quint32(i), 1600);
    // Two outputs on disk, and the two pictures known as done there, so the next start will not
    // do them again.
    const auto doneOnDisk = [&] {
        FileDefaultsStore preferences(preferencesPath());
        return WatchWatermarks(preferences).done(folder.id).size();
    };
    ASSERT_TRUE(waitFor([&] { return outputs().size() >= 2 && doneOnDisk() >= 2; }, 60000));
    ::kill(pid_t(tessary.processId()), SIGKILL);
    ASSERT_TRUE(tessary.waitForFinished(10000));
    const QStringList written = outputs();
    ASSERT_EQ(written.size(), 2) << written.join(", ").toStdString() << ": the third was done before the kill";
    qint64 original = 0;
    qint64 result = 0;
    for (const QString& output : written) {
        result += QFileInfo(folder.destination + "/" + output).size();
        original += QFileInfo(folder.folder + "/" + QString(output).replace("-web.jpg", ".jpg")).size();
    }
    const auto history = [&] {
        FileDefaultsStore preferences(preferencesPath());
        return SessionHistory::Store::load(preferences);
    };
    const auto historyFiles = [&] {
        qint64 files = 0;
        for (const SessionHistory::Entry& entry : history())
            files += entry.files;
        return files;
    };

    launch();
    ASSERT_TRUE(waitFor([&] { return historyFiles() >= 2; }, 60000)) << "the killed run's outputs are in no entry";
    const QList<SessionHistory::Entry> atStart = history();
    ASSERT_EQ(atStart.size(), 1);
    EXPECT_EQ(atStart[0].files, 2);
    EXPECT_EQ(atStart[0].originalBytes, original);
    EXPECT_EQ(atStart[0].resultBytes, result);
    EXPECT_EQ(atStart[0].destination, "Small");

    ASSERT_TRUE(waitFor([&] { return outputs().size() >= 4; }, 60000)) << outputs().join(", ").toStdString();
    // A second copy of one would appear under a new name beside the first; give it the time a
    // folder's quiet drain takes to show up.
    runFor(1500);
    ::kill(pid_t(tessary.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return tessary.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(outputs().size(), 4) << outputs().join(", ").toStdString();
    const QList<SessionHistory::Entry> atEnd = history();
    ASSERT_EQ(atEnd.size(), 2);
    EXPECT_EQ(atEnd[0].files, 2) << "the restart's own pictures";
    EXPECT_EQ(atEnd[1], atStart[0]);
}

// "Move it to a Done folder", sixty photographs moved in at once, the program killed each time
// the output folder holds 8, 16, ... 48 files and started again: every picture is compressed
// once, every original is in "Done", and the history counts every output on disk once, with its
// size. An original moved into "Done" just before a kill is never handed over again, so its
// count must already be on disk.
TEST_F(WatchQuitTest, MovingToDoneAndKilledAgainAndAgainEveryOutputIsInTheHistoryOnce)
{
    constexpr int count = 60;
    folder.afterwards = WatchFolder::Afterwards::moveToDone;
    {
        FileDefaultsStore preferences(preferencesPath());
        DefaultsWatchFolderStore(preferences).save({folder});
        preferences.flush();
    }
    launch();
    for (int i = 0; i < count; ++i)
        copyPicture(QString("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0')), quint32(100 + i), 480);
    const auto done = [&] { return QDir(folder.folder + "/Done").entryList(QDir::Files).size(); };
    for (int reached = 8; reached < count; reached += 8) {
        ASSERT_TRUE(waitFor([&] { return outputs().size() >= reached; }, 60000)) << outputs().size() << " of " << reached;
        if (outputs().size() >= count)
            break;
        ::kill(pid_t(tessary.processId()), SIGKILL);
        ASSERT_TRUE(tessary.waitForFinished(10000));
        launch();
    }
    ASSERT_TRUE(waitFor([&] { return outputs().size() >= count && done() >= count; }, 120000))
        << outputs().size() << " outputs, " << done() << " in Done";
    runFor(1500); // a second copy of one would appear meanwhile
    ::kill(pid_t(tessary.processId()), SIGTERM);
    ASSERT_TRUE(waitFor([&] { return tessary.state() == QProcess::NotRunning; }, 30000));

    EXPECT_EQ(outputs().size(), count) << outputs().join(", ").toStdString();
    EXPECT_EQ(done(), count);
    EXPECT_TRUE(QDir(folder.folder).entryList({"*.jpg"}, QDir::Files).isEmpty());
    qint64 written = 0;
    for (const QString& output : outputs())
        written += QFileInfo(folder.destination + "/" + output).size();
    FileDefaultsStore preferences(preferencesPath());
    const SessionHistory::Total total = SessionHistory::total(SessionHistory::Store::load(preferences));
    EXPECT_EQ(total.files, count);
    EXPECT_EQ(total.resultBytes, written);
}

}

#include "WatchQuitTest.moc"
