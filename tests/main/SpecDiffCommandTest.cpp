// "tessary --spec-diff" as the built program, with the real headless browser, in a folder that
// holds the test mockup as design/brevix-mockup.html: the report, the lines of the scenes that
// produced nothing, the planted difference and the status; no browser process left behind and
// the user's preferences untouched.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString fixtures = QStringLiteral(TESSARY_SOURCE_DIR "/tests/data/specdiff");

// Processes, not yet ended, whose command line mentions `text`.
QStringList processesMentioning(const QString& text)
{
    QStringList found;
    QDirIterator proc(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (proc.hasNext()) {
        const QString folder = proc.next();
        QFile status(folder + QStringLiteral("/stat"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = status.readAll();
        const qsizetype close = stat.lastIndexOf(')');
        if (close < 0 || stat.mid(close + 2, 1) == "Z")
            continue;
        QFile commandLine(folder + QStringLiteral("/cmdline"));
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(text.toUtf8()))
            found.append(folder);
    }
    return found;
}

}

TEST(SpecDiffCommand, ComparesTheMockupInTheCurrentFolderAndLeavesNoBrowserBehind)
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "chromium is not on PATH (scripts/install-deps installs it)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString here = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(here).mkpath("design") && QDir(here).mkpath("tmp") && QDir(here).mkpath("home")
                && QDir(here).mkpath("config/tessary"));
    ASSERT_TRUE(QFile::copy(fixtures + "/brevix-mockup.html", here + "/design/brevix-mockup.html"));
    ASSERT_TRUE(QFile::copy(fixtures + "/spec-exceptions.json", here + "/design/spec-exceptions.json"));
    // The user's preferences ask for the list; the check stages the grid its contract names.
    const QString preferences = here + "/config/tessary/preferences.json";
    const QByteArray stored = R"({"layout":"list"})";
    {
        QFile file(preferences);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    const QDateTime storedAt = QFileInfo(preferences).lastModified();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_LOGGING_RULES"})
        environment.remove(name);
    environment.insert("HOME", here + "/home");
    environment.insert("XDG_CONFIG_HOME", here + "/config");
    // The browser's private profile lands in here, which is how its processes are recognised.
    environment.insert("TMPDIR", here + "/tmp");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(here);
    process.start(QStringLiteral(TESSARY_BINARY), {"--spec-diff"});
    ASSERT_TRUE(process.waitForFinished(120000)) << "the check did not end";
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1) << out.toStdString() << err.toStdString();

    const QStringList lines = out.split('\n');
    ASSERT_GE(lines.size(), 4) << out.toStdString() << err.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("spec-diff \u00B7 contract ") + here + "/design/brevix-mockup.html");
    EXPECT_EQ(lines[1], "           7 declared exception(s)");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(out.contains(QStringLiteral("\u26A0\uFE0F  scene queued: the contract produced no facts, skipped\n"
                                            "\u26A0\uFE0F  scene changed: the contract produced no facts, skipped\n")))
        << out.toStdString();
    // The one planted difference, and nothing else: geometry and the app's other tags are declared.
    EXPECT_TRUE(out.contains(QStringLiteral("TEXT: 1\n"
                                            "  [done] rail.foot.primary\n"
                                            "      contract: \"Save all images\"\n"
                                            "      app:      \"Save images\"\n"
                                            "\n"
                                            "1 finding(s) across 8 compared fact(s).\n")))
        << out.toStdString() << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("spec: scene queued produced nothing \u2014 Error: queued is not drawn yet\n")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("spec: scene changed produced nothing \u2014 no __specDump\n")))
        << err.toStdString();

    EXPECT_EQ(processesMentioning(here), QStringList());
    // Its profile and the staging folder are gone with it.
    QDirIterator leftovers(here + "/tmp", {"browser-profile-*", "spec-stage-*"}, QDir::Dirs | QDir::Hidden,
                           QDirIterator::Subdirectories);
    EXPECT_FALSE(leftovers.hasNext()) << leftovers.next().toStdString();
    QFile file(preferences);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
    EXPECT_EQ(QFileInfo(preferences).lastModified(), storedAt);
}
