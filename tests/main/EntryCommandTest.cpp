// The `tessary` entry point run as the built program: its options, `--open` with and without a
// running instance on a private session bus, what library chatter reaches the terminal, and the
// desktop file that starts it.

#include "BrevixCore/FinderService/FinderService.h"
#include "BrevixCore/FinderService/FinderServiceBus.h"
#include "Platform/Files/NativeNames.h"

#include "support/PictureFixtures.h"
#include "support/PrivateSessionBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

struct EntryOutcome
{
    int status = -1;
    QString out;
    QString err;
};

class EntryCommandTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // Runs the program, serving this thread's events meanwhile so that a bus service registered
    // here can answer it. No user bus: only the one given, if any. A null value in `extra` unsets
    // the variable.
    EntryOutcome tessary(const QStringList& arguments, const QMap<QString, QString>& extra = {},
                    const QString& program = TESSARY_BINARY)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "TESSARY_DEBUG", "QT_LOGGING_RULES"})
            environment.remove(name);
        environment.insert("HOME", dir.filePath("home"));
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            it.value().isNull() ? environment.remove(it.key()) : environment.insert(it.key(), it.value());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        QDeadlineTimer deadline(60000);
        while (!process.waitForFinished(10) && process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tessary did not finish";
            return {};
        }
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString picture(const QString& name)
    {
        return PictureFixtures::write(dir.filePath(name), PictureFixtures::png(PictureFixtures::quadrants(16, 16)));
    }
};

TEST_F(EntryCommandTest, HelpAndVersionAnswerOnStandardOutputAndUnknownWordsAreIgnored)
{
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"--bogus", "-h", "photo.jpg"}}) {
        const EntryOutcome run = tessary(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.contains("tessary --open FILE...")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("each is ignored and named in one line")) << run.out.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    const EntryOutcome run = tessary({"--version", "-x"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("Tessary ") && run.out.count('\n') == 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

// A folder left out before another option: the program says which option needs its folder, ends
// with the usage status, and neither makes a folder of the option's name nor runs the other mode.
TEST_F(EntryCommandTest, AModeWithAnOptionForItsFolderSaysTheFolderIsMissing)
{
    const struct {
        QStringList arguments;
        const char* option;
        const char* word;
    } cases[] = {
        {{"--snapshot", "--dump-menu"}, "--snapshot", "--dump-menu"},
        {{"--selftest", "--bundle-report"}, "--selftest", "--bundle-report"},
        {{"--snapshot", "-h"}, "--snapshot", "-h"},
        {{"--selftest", "-h"}, "--selftest", "-h"},
    };
    for (const auto& c : cases) {
        const EntryOutcome run = tessary(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.err, QString::fromUtf8("tessary: option %1 needs a folder, not the option \u201C%2\u201D (for a "
                                             "folder of that name, write ./%2)\n"
                                             "Try 'tessary --help' for more information.\n")
                               .arg(c.option, c.word));
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(c.word))) << "a folder named " << c.word << " was made";
    }
    // Without a folder at the end the mode is passed over: the next rule (here the usage) runs.
    const EntryOutcome passedOver = tessary({"--help", "--selftest"});
    EXPECT_EQ(passedOver.status, 0);
    EXPECT_TRUE(passedOver.out.contains("tessary --open FILE...")) << passedOver.out.toStdString();
}

// The executable alone runs the command line, the usage text and the version: it loads no widget
// or network library, and needs no window module. Every other mode loads the module beside it and,
// when it is not there, says so in one line and fails.
TEST_F(EntryCommandTest, TheCommandLineNeedsNoWindowModuleAndTheOtherModesNameItWhenMissing)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("alone"));
    const QString alone = dir.filePath("alone/tessary");
    ASSERT_TRUE(QFile::copy(TESSARY_BINARY, alone));

    const EntryOutcome loaded = tessary({"--version"}, {{"LD_TRACE_LOADED_OBJECTS", "1"}}, alone);
    EXPECT_EQ(loaded.status, 0);
    EXPECT_TRUE(loaded.out.contains("libQt6Core.so")) << loaded.out.toStdString();
    for (const char* library : {"libQt6Widgets.so", "libQt6Network.so"})
        EXPECT_FALSE(loaded.out.contains(library)) << library;

    EntryOutcome run = tessary({"--version"}, {}, alone);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.startsWith("Tessary ")) << run.out.toStdString();
    run = tessary({"--help"}, {}, alone);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("tessary --open FILE...")) << run.out.toStdString();
    run = tessary({"compress", "--preset", "web", "--output-dir", dir.filePath("out"), picture("photo.png")}, {}, alone);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("out/photo-web.jpg"))) << run.out.toStdString();

    const QString missing = "Tessary's window couldn't be started: its module couldn't be loaded ("
        + QDir(dir.path()).canonicalPath() + "/alone/tessary-window.so: ";
    for (const QStringList& arguments : {QStringList{}, QStringList{"--bundle-report"}, QStringList{"--dump-menu"},
                                         QStringList{"--selftest", dir.filePath("pictures")}}) {
        run = tessary(arguments, {}, alone);
        EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(missing) && run.err.endsWith(").\n") && run.err.count('\n') == 1)
            << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

// The menu dump prints the real menus of an empty batch, on preferences of its own; the
// design-contract check without a mockup in the current folder says so in one line and fails, and
// does not start the application in its place. Both pass the toolkit gate first, which a
// "--snapshot" anywhere asks for.
TEST_F(EntryCommandTest, TheMenuDumpPrintsTheMenusAndTheDesignCheckWantsAMockup)
{
    EntryOutcome run = tessary({"--dump-menu", "--selftest", dir.filePath("pictures"), "--snapshot"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("File\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\n  Save All  [Ctrl+S]  (disabled)\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("[Ctrl+Alt+0]")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\n    Order Added")) << run.out.toStdString();
    // Whatever the dump builds, it builds on preferences of its own.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("config/tessary")));
    run = tessary({"--spec-diff", "--spec-facts"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "spec-diff: no mockup at " + QDir(dir.path()).canonicalPath() + "/design/brevix-mockup.html\n");
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
}

TEST_F(EntryCommandTest, OpenHandsTheFilesToTheRunningInstance)
{
    PrivateSessionBus bus;
    if (const QString failure = bus.start(); !failure.isEmpty())
        GTEST_SKIP() << failure.toStdString();
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), "entry-test");
    FinderService::resetForTesting();
    QList<QStringList> calls;
    FinderService::setHandler([&](const QStringList& paths) { calls.append(paths); });
    FinderServiceBus service;
    ASSERT_TRUE(service.registerOn(connection));
    const QString photo = picture("photo.png");
    const QString notes = PictureFixtures::write(dir.filePath("notes.txt"), "not a picture");
    const QMap<QString, QString> onBus{{"DBUS_SESSION_BUS_ADDRESS", bus.address()}};

    EntryOutcome run = tessary({"--open", "photo.png", notes}, onBus);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(calls, QList<QStringList>{{QDir(dir.path()).canonicalPath() + "/photo.png"}});

    run = tessary({"--open", notes}, onBus);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tessary --open: No images in the selection.\n");
    EXPECT_EQ(calls.size(), 1);

    // A name that is not UTF-8 reaches the instance as its own bytes. The shell passes it, since
    // QProcess passes only text.
    const QByteArray raw = QFile::encodeName(QDir(dir.path()).canonicalPath()) + "/b\xFF\xFE.png";
    QFile(QDir(dir.path()).filePath("photo.png")).copy(QFile::decodeName(QFile::encodeName(dir.path()) + "/staging.png"));
    ASSERT_EQ(::rename((QFile::encodeName(dir.path()) + "/staging.png").constData(), raw.constData()), 0);
    run = tessary({"-c", "exec \"$0\" --open b*.png", TESSARY_BINARY}, onBus, "/bin/sh");
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.last().size(), 1);
    EXPECT_EQ(NativeNames::encode(calls.last().value(0)), raw);
    ::unlink(raw.constData()); // QTemporaryDir cannot reach names that are not UTF-8

    connection.unregisterService(FinderServiceBus::serviceName);
    connection.unregisterObject(FinderServiceBus::objectPath);
    QDBusConnection::disconnectFromBus("entry-test");
    FinderService::resetForTesting();
}

// Qt's notes for developers (here the one about a missing runtime folder, which the graphical side
// of Qt gives when a self test's recipe needs fonts) stay off the terminal unless asked for.
TEST_F(EntryCommandTest, LibraryChatterIsQuietUnlessAskedFor)
{
    const QStringList arguments{"--selftest", dir.filePath("missing")};
    QMap<QString, QString> chatty{{"XDG_RUNTIME_DIR", QString()}, {"SELFTEST_RECIPE", dir.filePath("recipe.json")}};
    EntryOutcome run = tessary(arguments, chatty);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.startsWith("cannot read ")) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    chatty.insert("TESSARY_DEBUG", "1");
    run = tessary(arguments, chatty);
    EXPECT_TRUE(run.err.contains("tessary [qt ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("XDG_RUNTIME_DIR")) << run.err.toStdString();
}

TEST(DesktopFile, PassesTheDesktopEntryCheckAndOpensNoFolders)
{
    const QString path = QStringLiteral(TESSARY_SOURCE_DIR "/packaging/org.tessary.Tessary.desktop");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("inode/directory")) << "Tessary would become a folder opener";
    EXPECT_TRUE(text.contains("Exec=tessary --open %F"));

    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    if (validate.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
    QProcess check;
    check.start(validate, {path});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString() << check.readAllStandardError().toStdString();
    EXPECT_TRUE(check.readAllStandardOutput().isEmpty()) << "no hints either";
}

}
