// The application as a user starts it: `tessary` with no arguments opens the window and offers
// itself on the session bus; a second start hands its "--open" files to it, or asks it to bring up
// its window, and ends. Real processes on a private session bus, headless; and without a bus,
// through the runtime folder.

#include "BrevixCore/FinderService/FinderServiceBus.h"

#include "support/PictureFixtures.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class ApplicationModeTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    PrivateSessionBus bus;

    void SetUp() override
    {
        if (const QString failure = bus.start(); !failure.isEmpty())
            GTEST_SKIP() << failure.toStdString();
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "TESSARY_DEBUG"})
            environment.remove(name);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        environment.insert("HOME", dir.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
            environment.insert(it.key(), it.value());
        return environment;
    }
    // Replace variables of the environment above.
    QMap<QString, QString> overrides;

    // No session bus to be had, and a runtime folder of the test's own.
    QString withoutBus()
    {
        const QString runtime = dir.filePath("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        overrides = {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.filePath("no-bus")}, {"XDG_RUNTIME_DIR", runtime}};
        return runtime;
    }

    // Later starts while `first` runs (with "a.png" in the folder): their files are taken, a
    // start with none acceptable is refused with the reason, one without files raises the window;
    // each ends, and `first` goes on until it is stopped here.
    void expectLaterStartsReach(QProcess& first)
    {
        QDir(dir.path()).mkpath("sub");
        const auto [opened, openErr] = secondStart({"--open", "a.png", "sub/../a.png"});
        EXPECT_EQ(opened, 0) << openErr.toStdString();
        const auto [missing, missingErr] = secondStart({"--open", "missing.png"});
        EXPECT_EQ(missing, 1);
        EXPECT_TRUE(missingErr.contains("No images in the selection.")) << missingErr.toStdString();
        const auto [raised, raiseErr] = secondStart({});
        EXPECT_EQ(raised, 0) << raiseErr.toStdString();
        // A word the window does not know is named in one line, not refused; the toolkit's own words
        // ("-platform offscreen") are the toolkit's.
        const auto [stray, strayErr] = secondStart({"-platform", "offscreen", "--bogus"});
        EXPECT_EQ(stray, 0) << strayErr.toStdString();
        EXPECT_TRUE(strayErr.contains(QString::fromUtf8("tessary: ignored \u201C--bogus\u201D: not a word tessary knows")))
            << strayErr.toStdString();
        EXPECT_FALSE(strayErr.contains("platform")) << strayErr.toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        stop(first);
    }

    static void stop(QProcess& process)
    {
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
    }

    void launch(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(dir.path());
        process.start(TESSARY_BINARY, arguments);
    }

    // A second start: it must end by itself.
    std::pair<int, QString> secondStart(const QStringList& arguments)
    {
        QProcess process;
        launch(process, arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the second start did not end";
            return {-1, {}};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(ApplicationModeTest, OneTessaryPerSessionTakesTheFilesOfLaterStarts)
{
    QDBusConnection watcher = bus.connect("application-mode-test");
    // A preferences file spoiled by hand reads as no preferences: the start goes on with defaults.
    QDir(dir.path()).mkpath("config/tessary");
    PictureFixtures::write(dir.filePath("config/tessary/preferences.json"), "{\"appearance\": ");
    // With no Tessary running, "--open" starts one (with the file) rather than failing.
    PictureFixtures::write(dir.filePath("a.png"), PictureFixtures::png(PictureFixtures::quadrants(8, 8)));
    QProcess first;
    launch(first, {"--open", "a.png"});
    ASSERT_TRUE(first.waitForStarted(10000));
    const bool offered = waitFor([&] {
        return first.state() != QProcess::Running
            || watcher.interface()->isServiceRegistered(FinderServiceBus::serviceName).value();
    }, 30000);
    ASSERT_TRUE(offered && first.state() == QProcess::Running)
        << "the first start did not come up: " << first.readAllStandardError().toStdString();

    expectLaterStartsReach(first);
}

// Without a session bus, later starts reach the first through the runtime folder's socket, with
// the same answers.
TEST_F(ApplicationModeTest, WithoutABusLaterStartsReachTheFirstThroughTheRuntimeFolder)
{
    const QString runtime = withoutBus();
    PictureFixtures::write(dir.filePath("a.png"), PictureFixtures::png(PictureFixtures::quadrants(8, 8)));
    QProcess first;
    launch(first, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(waitFor([&] { return first.state() != QProcess::Running || QFileInfo::exists(runtime + "/org.tessary.Tessary.socket"); }, 30000));
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    expectLaterStartsReach(first);
}

// A socket path that another user owns: Tessary starts on its own and says why.
TEST_F(ApplicationModeTest, WithoutABusASocketPathAnotherUserOwnsIsRefusedAndTessaryStartsAlone)
{
    const QString socket = withoutBus() + "/org.tessary.Tessary.socket";
    PictureFixtures::write(socket, "");
    if (::chown(QFile::encodeName(socket).constData(), 54321, 54321) != 0)
        GTEST_SKIP() << "handing a file to another user needs root";
    QProcess alone;
    launch(alone, {});
    ASSERT_TRUE(alone.waitForStarted(10000));
    QByteArray err;
    const bool said = waitFor([&] {
        err += alone.readAllStandardError();
        return err.contains("this Tessary runs on its own") || alone.state() != QProcess::Running;
    }, 30000);
    EXPECT_TRUE(said);
    EXPECT_TRUE(err.contains(QFile::encodeName(socket) + " belongs to another user (54321)")) << err.toStdString();
    EXPECT_EQ(alone.state(), QProcess::Running);
    stop(alone);
}

}
