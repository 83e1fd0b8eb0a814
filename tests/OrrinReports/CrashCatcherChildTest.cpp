// The catcher in a process that really dies: the report it leaves and the signal the process ends
// by. Each child runs without a core file and with the sanitizers' own handlers off, so that the
// catcher is the one that sees the signal.

#include "OrrinReports/CrashFolder.h"

#include "BinaryTools.h"
#include "CrashChildRun.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Checks one whole report, from its first line to its last frame; `modules` are the image lines
// expected after the program's own.
void expectReport(const QByteArray& report, const QString& signalName, const QStringList& modules = {})
{
    const QStringList lines = QString::fromUtf8(report).split(QLatin1Char('\n'));
    const qsizetype images = 1 + modules.size();
    ASSERT_GE(lines.size(), 8 + images) << report.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Tessary "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Linux "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Started 2025-01-31T09:15:00Z"));
    static const QRegularExpression image(QStringLiteral("^Image tessary_crash_child at 0x[1-9a-f][0-9a-f]* Build ID [0-9a-f]{16,}$"));
    EXPECT_TRUE(image.match(lines[3]).hasMatch()) << lines[3].toStdString();
    for (qsizetype i = 0; i < modules.size(); ++i)
        EXPECT_TRUE(QRegularExpression(modules[i]).match(lines[4 + i]).hasMatch()) << lines[4 + i].toStdString();
    const qsizetype crashed = 3 + images;
    EXPECT_EQ(lines[crashed], QStringLiteral("Crashed with ") + signalName);
    EXPECT_EQ(lines[crashed + 1], QString());
    EXPECT_EQ(lines[crashed + 2], QStringLiteral("Backtrace:"));
    EXPECT_EQ(lines.last(), QString()); // ended by a line feed
    const QStringList frames = lines.mid(crashed + 3, lines.size() - crashed - 4);
    EXPECT_GE(frames.size(), 1);
    EXPECT_LE(frames.size(), 128);
    for (const QString& frame : frames)
        EXPECT_FALSE(frame.isEmpty());
}

TEST(CrashCatcherChild, ADyingProcessLeavesOneReportAndStillEndsByItsSignal)
{
    const struct {
        const char* how;
        int signal;
        const char* name;
    } cases[] = {
        {"raise-segv", SIGSEGV, "SIGSEGV (bad memory access)"},
        {"null-write", SIGSEGV, "SIGSEGV (bad memory access)"},
        {"abort", SIGABRT, "SIGABRT (abort)"},
        // Two threads at once: one writes, the other waits and writes nothing.
        {"two-threads", SIGSEGV, "SIGSEGV (bad memory access)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("Crash reports"));
        const ChildEnd end = runChild(folder, QString::fromLatin1(c.how));
        EXPECT_TRUE(end.bySignal);
        EXPECT_EQ(end.signal, c.signal);
        const QByteArray report = readFile(CrashFolder::reportFile(folder));
        expectReport(report, QString::fromLatin1(c.name));
        EXPECT_EQ(report.count("Crashed with "), 1);
    }
}

// A module of ours that carries no build ID still gets its line, which says so.
TEST(CrashCatcherChild, AModuleWithoutABuildIdIsListedAsMissingOne)
{
    QTemporaryDir work;
    const QString module = QStringLiteral(TESSARY_CRASH_CHILD_MODULE);
    ASSERT_FALSE(readelfNotes(module).contains("Build ID")) << "the module was linked with a build ID";
    const ChildEnd end = runChild(work.path(), QStringLiteral("raise-segv"), {module});
    EXPECT_TRUE(end.bySignal);
    expectReport(readFile(CrashFolder::reportFile(work.path())), QStringLiteral("SIGSEGV (bad memory access)"),
                 {QStringLiteral("^Image tessary-without-build-id\\.so at 0x[1-9a-f][0-9a-f]* Build ID missing$")});
}

TEST(CrashCatcherChild, AReportThatCouldNotBeFiledIsKeptAndTheNextOneWrittenAfterIt)
{
    QTemporaryDir work;
    const QString folder = work.path();
    QFile blocker(CrashFolder::pendingFolder(folder)); // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QFile earlier(CrashFolder::reportFile(folder));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the report before\n");
    earlier.close();

    const ChildEnd end = runChild(folder, QStringLiteral("raise-segv"));
    EXPECT_TRUE(end.bySignal);
    const QByteArray report = readFile(CrashFolder::reportFile(folder));
    ASSERT_TRUE(report.startsWith("the report before\n")) << report.toStdString();
    expectReport(report.mid(18), QStringLiteral("SIGSEGV (bad memory access)"));
}

}
